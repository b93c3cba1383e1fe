/*
 * Answers monitor queries from a vector and turns calls on the window host into fields a test can
 * read back. The host refers to the list instead of copying it: a mode change lands in the list's
 * `current` entry, where a later CurrentMode finds it, and the list must outlive the host. The
 * desktop mode stays as Add set it. Failed lookups leave the output argument untouched.
 */
#include "support/fake_display.h"

namespace testsupport {

using plat::window::DisplayMode;
using plat::window::DisplayRect;

int FakeDisplayList::Add(std::string name, DisplayRect bounds, std::vector<DisplayMode> modes) {
    FakeMonitor monitor;
    monitor.name = std::move(name);
    monitor.bounds = bounds;
    monitor.modes = std::move(modes);
    // The desktop mode comes from the bounds, not from `modes`: bounds of 1920 x 1080 give {1920,
    // 1080, 60} even when no mode is offered.
    monitor.desktop = {bounds.width, bounds.height, 60};
    monitor.current = monitor.desktop;
    monitors.push_back(std::move(monitor));
    return static_cast<int>(monitors.size()) - 1;
}

int32_t FakeDisplayList::Count() const { return static_cast<int32_t>(monitors.size()); }

std::string FakeDisplayList::Name(int32_t monitor) const {
    if (monitor < 0 || monitor >= Count()) return {};
    return monitors[static_cast<std::size_t>(monitor)].name;
}

bool FakeDisplayList::Bounds(int32_t monitor, DisplayRect& out) const {
    if (monitor < 0 || monitor >= Count()) return false;
    out = monitors[static_cast<std::size_t>(monitor)].bounds;
    return true;
}

bool FakeDisplayList::CurrentMode(int32_t monitor, DisplayMode& out) const {
    // `readable` blocks this query alone; DesktopMode and Mode still answer for such a monitor.
    if (monitor < 0 || monitor >= Count() || !monitors[static_cast<std::size_t>(monitor)].readable) return false;
    out = monitors[static_cast<std::size_t>(monitor)].current;
    return true;
}

bool FakeDisplayList::DesktopMode(int32_t monitor, DisplayMode& out) const {
    if (monitor < 0 || monitor >= Count()) return false;
    out = monitors[static_cast<std::size_t>(monitor)].desktop;
    return true;
}

bool FakeDisplayList::Mode(int32_t monitor, int32_t n, DisplayMode& out) const {
    if (monitor < 0 || monitor >= Count()) return false;
    const auto& modes = monitors[static_cast<std::size_t>(monitor)].modes;
    if (n < 0 || static_cast<std::size_t>(n) >= modes.size()) return false;
    out = modes[static_cast<std::size_t>(n)];
    return true;
}

int32_t FakeDisplayHost::CreateGraphicsContext(int32_t width, int32_t height) {
    // The frame takes the context's size too, so MainWindowClientSize has a size to fall back on
    // before SetMainWindowFrame is called.
    frameWidth = contextWidth = width;
    frameHeight = contextHeight = height;
    return 0;
}

bool FakeDisplayHost::MainWindowClientSize(int32_t& width, int32_t& height) {
    if (!hasWindow) return false;
    // Each dimension falls back separately: clientWidth 800 and clientHeight 0 with a 1280 x 720
    // frame report 800 x 720.
    width = clientWidth != 0 ? clientWidth : frameWidth;
    height = clientHeight != 0 ? clientHeight : frameHeight;
    return true;
}

void FakeDisplayHost::SetMainWindowFrame(int32_t displayType, bool, int32_t x, int32_t y, int32_t width,
                                         int32_t height) {
    frameType = displayType;
    frameX = x;
    frameY = y;
    frameWidth = width;
    frameHeight = height;
}

bool FakeDisplayHost::ChangeMonitorMode(int32_t monitor, int32_t width, int32_t height) {
    if (refuseModeChanges || monitor < 0 || monitor >= displays_.Count()) return false;
    // Counts applied changes only. The size is not checked against the offered modes.
    ++modeChanges;
    displays_.monitors[static_cast<std::size_t>(monitor)].current = {width, height, 60};
    return true;
}

bool FakeDisplayHost::FrameBufferMatches(int32_t width, int32_t height, bool fullScreen) {
    // Compares with what the last ResizeFrameBuffer stored; before that the buffer counts as 0 x 0
    // and windowed.
    return width == bufferWidth && height == bufferHeight && fullScreen == bufferFullScreen;
}

bool FakeDisplayHost::ResizeFrameBuffer(int32_t width, int32_t height, bool, bool fullScreen) {
    ++resizes;
    bufferWidth = width;
    bufferHeight = height;
    bufferFullScreen = fullScreen;
    return true;
}

}  // namespace testsupport
