// A made-up set of monitors, and a display host that records what the display rules ask of the window, so the
// mode-list and placement rules can be tested without a screen.
#pragma once
#include "app/settings/display_host.h"
#include "platform/window/display_list.h"

#include <string>
#include <vector>

namespace testsupport {

struct FakeMonitor {
    std::string name;
    plat::window::DisplayRect bounds;
    std::vector<plat::window::DisplayMode> modes;  // offered modes, in the order the monitor lists them
    plat::window::DisplayMode desktop;             // its desktop mode
    plat::window::DisplayMode current;             // what it shows now (starts as the desktop mode)
    bool readable = true;                          // false: its current mode cannot be read
};

class FakeDisplayList final : public plat::window::DisplayList {
public:
    std::vector<FakeMonitor> monitors;

    // Adds a monitor showing its desktop mode; returns its index.
    int Add(std::string name, plat::window::DisplayRect bounds, std::vector<plat::window::DisplayMode> modes);

    int32_t Count() const override;
    std::string Name(int32_t monitor) const override;
    bool Bounds(int32_t monitor, plat::window::DisplayRect& out) const override;
    bool CurrentMode(int32_t monitor, plat::window::DisplayMode& out) const override;
    bool DesktopMode(int32_t monitor, plat::window::DisplayMode& out) const override;
    bool Mode(int32_t monitor, int32_t n, plat::window::DisplayMode& out) const override;
};

// Changes the fake monitors' modes when asked (unless refusing) and records the window's frame.
class FakeDisplayHost final : public DisplayHost {
public:
    explicit FakeDisplayHost(FakeDisplayList& displays) : displays_(displays) {}

    int32_t windowMonitor = 0;
    bool hasWindow = true;
    int32_t clientWidth = 0;  // client size reported in windowed type (0: the frame's size)
    int32_t clientHeight = 0;
    bool refuseModeChanges = false;
    int modeChanges = 0;
    int notifications = 0;
    int resizes = 0;
    int32_t frameType = -1;
    int32_t frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
    int32_t bufferWidth = 0, bufferHeight = 0;
    int32_t contextWidth = 0, contextHeight = 0;  // the size the graphics context was made with
    bool bufferFullScreen = false;

    int32_t CreateGraphicsContext(int32_t width, int32_t height) override;
    int32_t CreateModelLoader() override { return 0; }
    int32_t CreateFontLoader() override { return 0; }
    int32_t MainWindowMonitor() override { return hasWindow ? windowMonitor : -1; }
    bool MainWindowClientSize(int32_t& width, int32_t& height) override;
    void SetMainWindowFrame(int32_t displayType, bool visible, int32_t x, int32_t y, int32_t width,
                            int32_t height) override;
    void RaiseMainWindow() override {}
    void ShowMainWindow() override {}
    bool ChangeMonitorMode(int32_t monitor, int32_t width, int32_t height) override;
    bool FrameBufferMatches(int32_t width, int32_t height, bool fullScreen) override;
    bool ResizeFrameBuffer(int32_t width, int32_t height, bool verticalSync, bool fullScreen) override;
    void RecreateSizedTargets(int32_t, int32_t) override {}
    void NotifySystemWindow() override { ++notifications; }

private:
    FakeDisplayList& displays_;
};

}  // namespace testsupport
