// The program's display host over the real window layer and graphics context. The window is the process's one main
// window, so the checks run in a child process of their own.
#include "app/settings/display_host.h"
#include "app/settings/main_graphics.h"
#include "app/settings/graphics_adapter.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace {

constexpr int kNoGlHere = 77;

#define HOST_CHECK(condition)                                              \
    do {                                                                   \
        if (!(condition)) {                                                \
            std::fprintf(stderr, "display host check failed: %s\n", #condition); \
            return 1;                                                      \
        }                                                                  \
    } while (false)

int CheckDisplayHost() {
    if (!plat::window::CreateMainWindow("probe", 64, 64)) {
        std::fprintf(stderr, "no GL context on this machine: %s\n", plat::window::LastError());
        return kNoGlHere;
    }
    plat::window::DestroyMainWindow();

    DisplayHost& host = GetDisplayHost();
    HOST_CHECK(GetGraphicsAdapterInfo() == nullptr);
    HOST_CHECK(host.CreateGraphicsContext(320, 240) == 0);
    HOST_CHECK(GetGraphicsContext() != nullptr);
    HOST_CHECK(GetMainWindowHandle() != nullptr);

    const GraphicsAdapterInfo* adapter = GetGraphicsAdapterInfo();
    HOST_CHECK(adapter != nullptr);
    HOST_CHECK(adapter->SupportsSampleCount(1));
    HOST_CHECK(!adapter->SupportsSampleCount(0));
    HOST_CHECK(!adapter->DedicatedVideoMemory().has_value());

    host.SetMainWindowFrame(1, false, 0, 0, 400, 300);
    HOST_CHECK(!host.FrameBufferMatches(320, 240, false));  // no frame buffer yet
    HOST_CHECK(host.ResizeFrameBuffer(320, 240, true, false));
    HOST_CHECK(host.FrameBufferMatches(320, 240, false));
    HOST_CHECK(!host.FrameBufferMatches(320, 240, true));
    HOST_CHECK(!host.FrameBufferMatches(400, 300, false));

    // A client size the placement could not work out (0) takes the window's drawable size.
    int32_t width = 0;
    int32_t height = 0;
    HOST_CHECK(host.MainWindowClientSize(width, height));
    HOST_CHECK(width > 0 && height > 0);
    HOST_CHECK(host.ResizeFrameBuffer(0, 0, true, false));
    HOST_CHECK(host.FrameBufferMatches(width, height, false));
    HOST_CHECK(host.FrameBufferMatches(0, 0, false));

    HOST_CHECK(!host.ChangeMonitorMode(0, 12345, 677));  // a mode the display does not list: type 2 falls back
    HOST_CHECK(!host.ChangeMonitorMode(-1, 640, 480));

    ReleaseGraphicsContext();
    HOST_CHECK(GetGraphicsContext() == nullptr);
    HOST_CHECK(GetMainWindowHandle() == nullptr);
    HOST_CHECK(GetGraphicsAdapterInfo() == nullptr);
    HOST_CHECK(!host.ResizeFrameBuffer(320, 240, true, false));
    return 0;
}

int g_childStatus = -1;

// Passed, or could not run for want of a GL context; the status is kept to tell the two apart.
bool PassedOrNoGl(int status) {
    g_childStatus = status;
    return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == kNoGlHere);
}

TEST(DisplayHost, CreatesTheContextAndSizesItsFrameBuffer) {
    EXPECT_EXIT(std::_Exit(CheckDisplayHost()), PassedOrNoGl, "");
    if (WIFEXITED(g_childStatus) && WEXITSTATUS(g_childStatus) == kNoGlHere) GTEST_SKIP() << "no GL context";
}

}  // namespace
