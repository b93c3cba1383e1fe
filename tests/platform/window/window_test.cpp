/*
 * Tests the window layer on a real SDL window, and the message presenter without one. The fixture
 * creates a 320x200 window, empties the event queue and attaches a recorder; the event tests push
 * raw SDL events, call PumpEvents and compare what arrived in events_. The placement and
 * full-screen tests change the window through the layer and read the result back. Window and event
 * handler are shared by the whole process, so the fixture takes both down after each test.
 */
#include "platform/os/message_box.h"
#include "platform/window/events.h"
#include "platform/window/message_presenter.h"
#include "platform/window/window.h"
#include "platform/window/window_sdl.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using plat::window::EventKind;
using plat::window::WindowEvent;

class MainWindowTest : public testing::Test {
protected:
    // The pump comes before SetEventHandler so that events_ starts empty: the tests compare whole
    // sequences, and a stray creation event would shift the indexes.
    void SetUp() override {
        ASSERT_TRUE(plat::window::CreateMainWindow("test", 320, 200)) << plat::window::LastError();
        plat::window::PumpEvents();  // whatever creating the window queued
        plat::window::SetEventHandler(&Record, &events_);
    }
    // The handler holds a pointer to events_, which dies with this fixture object after the test,
    // so it is detached before the window goes.
    void TearDown() override {
        plat::window::SetEventHandler(nullptr, nullptr);
        plat::window::DestroyMainWindow();
    }

    // user is the address of events_ given in SetUp; the cast must keep matching that type.
    static void Record(const WindowEvent& event, void* user) {
        static_cast<std::vector<WindowEvent>*>(user)->push_back(event);
    }

    // The event carries the main window's ID because the pump drops events of other windows. A
    // failed ASSERT_EQ here returns from this helper alone, not from the test that called it.
    static void PushWindowEvent(uint8_t kind, int32_t data1 = 0, int32_t data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(plat::window::SdlWindow());
        e.window.event = kind;
        e.window.data1 = data1;
        e.window.data2 = data2;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    static void PushKey(uint32_t type, SDL_Keycode key, uint16_t mod, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(plat::window::SdlWindow());
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    std::vector<WindowEvent> events_;
};

TEST_F(MainWindowTest, IsCreatedHiddenWithTheClientSizeAskedFor) {
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(plat::window::GetClientSize(width, height));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    EXPECT_FALSE(plat::window::IsShown());
    EXPECT_FALSE(plat::window::IsFullscreen());
    EXPECT_NE(plat::window::MainWindow(), nullptr);
    EXPECT_FALSE(plat::window::CreateMainWindow("second", 10, 10));  // there is only one
}

// Without a reachable display the window layer refuses, instead of running unseen on a screenless driver. The
// search for a display runs in a child process that ends without the leak check: started from a desktop terminal,
// SDL opens the session's D-Bus connection on the way, whose library keeps memory to the end of the process.
TEST(MainWindowDisplayDeathTest, NoUsableDisplayIsAnErrorUnlessAScreenlessDriverIsAskedFor) {
    // Two outcomes pass in the child: a window on a driver other than offscreen and dummy, found
    // in spite of the stale DISPLAY, or a refusal whose error text names
    // SDL_VIDEODRIVER=offscreen. A window on a screenless driver exits with 1. The environment
    // changes stay in the child, and _exit skips the exit handlers.
    EXPECT_EXIT(
        {
            testsupport::ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
            testsupport::ScopedEnv x11("DISPLAY", ":9999");  // stale: nothing listens there
            testsupport::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
            const bool created = plat::window::CreateMainWindow("none", 64, 64);
            const std::string driverName = created ? SDL_GetCurrentVideoDriver() : "";
            plat::window::DestroyMainWindow();
            const bool answered = created && driverName != "offscreen" && driverName != "dummy";
            const bool refused = !created && std::string(plat::window::LastError()).find(
                                                 "SDL_VIDEODRIVER=offscreen") != std::string::npos;
            std::fprintf(stderr, "%s\n", answered || refused ? "as expected" : plat::window::LastError());
            std::fflush(stderr);
            _exit(answered || refused ? 0 : 1);
        },
        testing::ExitedWithCode(0), "as expected");
    testsupport::ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    ASSERT_TRUE(plat::window::CreateMainWindow("asked", 64, 64)) << plat::window::LastError();
    plat::window::DestroyMainWindow();
}

// Full screen takes only a mode the display offers; asking for the desktop's own mode leaves full screen.
TEST_F(MainWindowTest, FullScreenTakesOnlyOfferedModesAndTheDesktopModeEndsIt) {
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    EXPECT_FALSE(plat::window::SetFullscreenMode(0, 12345, 677));
    EXPECT_FALSE(plat::window::SetFullscreenMode(-1, desktop.w, desktop.h));
    EXPECT_FALSE(plat::window::IsFullscreen());
    // The call succeeds yet the window stays windowed, so a true result does not mean that full
    // screen is on.
    EXPECT_TRUE(plat::window::SetFullscreenMode(0, desktop.w, desktop.h));
    EXPECT_FALSE(plat::window::IsFullscreen());
}

TEST_F(MainWindowTest, PlacementChangesTheWindow) {
    plat::window::Show();
    EXPECT_TRUE(plat::window::IsShown());
    plat::window::SetClientSize(400, 300);
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(plat::window::GetClientSize(width, height));
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
    ASSERT_TRUE(plat::window::GetDrawableSize(width, height));
    // The drawable size is in pixels and may exceed the client size on a high-density display,
    // hence at least 400 and not exactly.
    EXPECT_GE(width, 400);
    plat::window::SetClientSize(0, 10);  // refused
    ASSERT_TRUE(plat::window::GetClientSize(width, height));
    EXPECT_EQ(width, 400);
    // A size far beyond the screen (a hand-edited setting) is cut to the display.
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    ASSERT_EQ(SDL_GetNumVideoDisplays(), 1);
    // Both sides exceed the display, so width and height are cut separately and the 1:5 proportion
    // is not kept.
    plat::window::SetClientSize(20000, 100000);
    ASSERT_TRUE(plat::window::GetClientSize(width, height));
    EXPECT_EQ(width, display.w);
    EXPECT_EQ(height, display.h);
    EXPECT_GE(plat::window::GetDisplayIndex(), 0);
    plat::window::Hide();
    EXPECT_FALSE(plat::window::IsShown());
}

// Thirteen pushed events become twelve recorded ones: focus gained and focus lost give two each,
// Activate first, eight give one and the last three give none.
TEST_F(MainWindowTest, PumpTurnsSdlEventsIntoWindowProcedureCases) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_MOVED, 40, 50);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 360);
    PushWindowEvent(SDL_WINDOWEVENT_DISPLAY_CHANGED, 1);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    PushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, true);
    PushKey(SDL_KEYUP, SDLK_RETURN, KMOD_RALT);
    // Not for the window procedure: Enter without Alt, another key with Alt, a window event it does not handle.
    PushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE);
    PushKey(SDL_KEYDOWN, SDLK_a, KMOD_LALT);
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);

    // False although a close event was in the queue: closing is reported to the handler, and
    // stopping takes a posted quit.
    EXPECT_FALSE(plat::window::PumpEvents());

    // a and b hold x and y for Moved, and width and height for Resized; for the other kinds they
    // are 0 and are not compared.
    struct Expected {
        EventKind kind;
        bool active;
        bool minimized;
        int32_t a;
        int32_t b;
    };
    const Expected expected[] = {
        {EventKind::Activate, true, false, 0, 0},    {EventKind::FocusGained, false, false, 0, 0},
        {EventKind::Activate, false, false, 0, 0},   {EventKind::FocusLost, false, false, 0, 0},
        {EventKind::Activate, false, true, 0, 0},    {EventKind::Moved, false, false, 40, 50},
        {EventKind::Resized, false, false, 640, 360}, {EventKind::DisplayChanged, false, false, 0, 0},
        {EventKind::Close, false, false, 0, 0},      {EventKind::AltEnterDown, false, false, 0, 0},
        {EventKind::AltEnterDown, false, false, 0, 0}, {EventKind::AltEnterUp, false, false, 0, 0},
    };
    ASSERT_EQ(events_.size(), std::size(expected));
    for (std::size_t i = 0; i < events_.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events_[i].kind, expected[i].kind);
        EXPECT_EQ(events_[i].active, expected[i].active);
        EXPECT_EQ(events_[i].minimized, expected[i].minimized);
        if (expected[i].kind == EventKind::Moved) {
            EXPECT_EQ(events_[i].x, expected[i].a);
            EXPECT_EQ(events_[i].y, expected[i].b);
        }
        if (expected[i].kind == EventKind::Resized) {
            EXPECT_EQ(events_[i].width, expected[i].a);
            EXPECT_EQ(events_[i].height, expected[i].b);
        }
    }
    // Entries 9 and 10 are the first press and its repeat; 11 is the release, made with the right
    // Alt where the presses used the left.
    EXPECT_FALSE(events_[9].repeat);
    EXPECT_TRUE(events_[10].repeat);
    EXPECT_TRUE(events_[11].altDown);
}

// The quit is queued ahead of the close event. The first pump returns true at the quit without
// delivering the close; the second finds the close still queued, delivers it and returns false, so
// the quit is reported once.
TEST_F(MainWindowTest, QuitStopsThePumpAndLeavesLaterEventsQueued) {
    plat::window::PostQuit();
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(plat::window::PumpEvents());
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(plat::window::PumpEvents());
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].kind, EventKind::Close);
}

TEST_F(MainWindowTest, EventsOfOtherWindowsAreDropped) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(plat::window::SdlWindow()) + 100;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    EXPECT_FALSE(plat::window::PumpEvents());
    EXPECT_TRUE(events_.empty());
}

TEST(MessagePresenter, FallsBackToStandardErrorWithoutADisplay) {
    testsupport::ScopedEnv noX("DISPLAY", nullptr);
    testsupport::ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    plat::window::InstallMessagePresenter();
    // The capture begins after the presenter is installed and just before the message, since the
    // text is compared whole: caption, colon, space, text and a line end.
    testsupport::CaptureLog();
    plat::os::ShowMessageBox("ERROR", "Error loading files! Please reinstall the game!");
    const std::string err = testsupport::TakeCapturedErrorLog();
    plat::os::SetMessagePresenter(nullptr);
    EXPECT_EQ(err, "ERROR: Error loading files! Please reinstall the game!\n");
}

}  // namespace
