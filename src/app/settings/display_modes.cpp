#include "app/settings/display_modes.h"

#include "app/settings/game_options.h"
#include "base/strings.h"
#include "platform/window/window.h"

#include <algorithm>
#include <memory>

namespace {

using plat::window::DisplayList;
using plat::window::DisplayMode;
using plat::window::DisplayRect;

// A monitor that claims more modes than this is not believed further.
constexpr int32_t kMaxModesScanned = 4096;

DisplayList* g_displayList = nullptr;
DisplayHost* g_displayHost = nullptr;
float g_displayScale = 1.0f;
int32_t g_viewportSubIndex = 1;

DisplayList& DisplaySource() {
    if (g_displayList != nullptr) return *g_displayList;
    static const std::unique_ptr<DisplayList> system = plat::window::OpenSystemDisplayList();
    return *system;
}

DisplayHost& DisplayHostInUse() { return g_displayHost != nullptr ? *g_displayHost : GetDisplayHost(); }

std::u16string DisplayMonitorName(int32_t monitor) { return Utf8ToUtf16(DisplaySource().Name(monitor)); }

// The monitor with that device name: empty names the primary monitor; -1 when no monitor has it.
int32_t DisplayMonitorByName(std::u16string_view deviceName) {
    const int32_t count = DisplaySource().Count();
    if (deviceName.empty()) return count > 0 ? 0 : -1;
    for (int32_t i = 0; i < count; ++i) {
        if (DisplayMonitorName(i) == deviceName) return i;
    }
    return -1;
}

int32_t DisplayOutputMonitor() { return DisplayMonitorByName(GetGameOptions().output); }

// The union of every monitor's rectangle.
DisplayRect DesktopUnionRect(const DisplayRect& fallback) {
    int32_t left = fallback.x;
    int32_t top = fallback.y;
    int32_t right = fallback.x + fallback.width;
    int32_t bottom = fallback.y + fallback.height;
    const int32_t count = DisplaySource().Count();
    for (int32_t i = 0; i < count; ++i) {
        DisplayRect r;
        if (!DisplaySource().Bounds(i, r) || r.width <= 0 || r.height <= 0) continue;
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    }
    return {left, top, right - left, bottom - top};
}

// A window side cut to the desktop's side (when there is one) and to the largest window there can be.
int32_t CutWindowSide(int32_t side, int32_t desktopSide) {
    if (desktopSide > 0) side = std::min(side, desktopSide);
    return std::min(side, plat::window::kMaxWindowSide);
}

// The window's size from the settings, at least the smallest window and cut to the desktop.
void CutWindowToDesktop(GameOptions& options, const DisplayRect& desktop) {
    options.windowWidth = options.windowWidth < kMinWindowWidth ? kMinWindowWidth
                                                                : CutWindowSide(options.windowWidth, desktop.width);
    options.windowHeight = options.windowHeight < kMinWindowHeight
                               ? kMinWindowHeight
                               : CutWindowSide(options.windowHeight, desktop.height);
}

// Centres one axis: on the output monitor when the window fits its mode, else across the whole desktop.
int32_t CentredWindowPosition(int32_t size, int32_t monitorStart, int32_t modeSize, int32_t desktopStart,
                        int32_t desktopSize) {
    if (size <= modeSize) return monitorStart + (modeSize - size) / 2;
    return desktopStart + (desktopSize - size) / 2;
}

// The window size the graphics context starts with: the size from the settings, cut to the desktop (the union of
// the monitors, when any is listed) and to the largest window there can be. A hand-edited size far beyond the
// screen would otherwise keep the window and its GL context from being made at all; the placement sizes the
// window properly afterwards. The settings keep the value as read.
int32_t StartingContextSide(int32_t side, bool horizontal) {
    const DisplayRect desktop = DesktopUnionRect(DisplayRect{});
    return CutWindowSide(side, horizontal ? desktop.width : desktop.height);
}

}  // namespace

void SetDisplayServices(plat::window::DisplayList* displays, DisplayHost* host) {
    g_displayList = displays;
    g_displayHost = host;
}

int32_t StartUpDisplay() {
    GameOptions& options = GetGameOptions();
    // Process DPI awareness is a Windows setting; SDL reports sizes in the pixels the window uses.
    options.adapterGetter = GetGraphicsAdapterInfo;
    OpenGameOptionsFile();
    options.Load();

    int32_t result = DisplayHostInUse().CreateGraphicsContext(StartingContextSide(options.windowWidth, true),
                                                              StartingContextSide(options.windowHeight, false));
    options.ReadAdapterId();
    options.GetMemoryTier();
    options.ListMsaaCounts();

    if (options.displayType == 2) {
        ChangeDisplayMode(options.displayWidth, options.displayHeight);
    } else {
        QueryCurrentDisplayMode();
    }

    if (!EnumerateDisplayModes(options.output)) {
        const int32_t windowMonitor = std::max(DisplayHostInUse().MainWindowMonitor(), 0);
        const std::u16string name = DisplayMonitorName(windowMonitor);
        if (name != options.output) SelectOutput(name);
        ApplyWindowPlacement();
    }
    ApplyWindowMode(true, false);

    const int32_t modelLoader = DisplayHostInUse().CreateModelLoader();
    if (modelLoader != 0) return modelLoader;
    const int32_t fontLoader = DisplayHostInUse().CreateFontLoader();
    if (fontLoader != 0) result = fontLoader;
    return result;
}

int32_t QueryCurrentDisplayMode() {
    DisplayMode mode;
    if (!DisplaySource().CurrentMode(DisplayOutputMonitor(), mode)) return -1;
    GameOptions& options = GetGameOptions();
    options.displayWidth = mode.width;
    options.displayHeight = mode.height;
    return 0;
}

int32_t ChangeDisplayMode(int32_t width, int32_t height) {
    GameOptions& options = GetGameOptions();
    const int32_t monitor = DisplayOutputMonitor();
    DisplayMode current;
    // Full screen that cannot be had falls back to borderless for this run; the settings keep type 2.
    auto fallBack = [&] {
        if (options.displayType != 2) return;
        options.displayType = 1;
        options.displayTypeFellBack = true;
    };
    if (!DisplaySource().CurrentMode(monitor, current)) {
        fallBack();
        return -1;
    }
    if (current.width == width && current.height == height) return 0;
    const int32_t result = DisplayHostInUse().ChangeMonitorMode(monitor, width, height) ? 0 : -1;
    if (result != 0) fallBack();
    if (QueryCurrentDisplayMode() != 0) return -1;
    NotifySystemWindow();
    return result;
}

int32_t ChangeToSelectedMode() {
    const GameOptions& options = GetGameOptions();
    if (options.selectedMode < 0 || options.selectedMode >= options.modeCount) return -1;
    const DisplayModeEntry& entry = options.modes[static_cast<std::size_t>(options.selectedMode)];
    return ChangeDisplayMode(entry.width, entry.height);
}

int32_t RestoreDesktopMode() {
    const GameOptions& options = GetGameOptions();
    if (options.currentMonitor < 0 || options.currentMonitor >= kMaxMonitors) return 0;
    const DesktopResolution desktop = options.desktopResolutions[static_cast<std::size_t>(options.currentMonitor)];
    if (desktop.width <= 0 || desktop.height <= 0) return 0;  // never listed: nothing known to go back to
    if (desktop.width == options.displayWidth && desktop.height == options.displayHeight) return 0;
    return ChangeDisplayMode(desktop.width, desktop.height);
}

int32_t FindMonitorIndex(std::u16string_view deviceName) {
    GameOptions& options = GetGameOptions();
    const int32_t count = std::min(DisplaySource().Count(), kMaxMonitors);
    int32_t found = 0;
    for (int32_t i = 0; i < count; ++i) {
        const std::size_t slot = static_cast<std::size_t>(i);
        options.monitorNames[slot] = DisplayMonitorName(i);
        if (options.monitorNames[slot] == deviceName) found = i;
        DisplayMode desktop;
        if (DisplaySource().DesktopMode(i, desktop)) options.desktopResolutions[slot] = {desktop.width, desktop.height};
    }
    for (int32_t i = count; i < kMaxMonitors; ++i) options.monitorNames[static_cast<std::size_t>(i)].clear();
    options.monitorCount = count;
    return found;
}

bool EnumerateDisplayModes(std::u16string_view deviceName) {
    GameOptions& options = GetGameOptions();
    options.modeCount = 0;
    options.selectedMode = -1;
    const bool fullScreen = options.displayType == 2;
    const int32_t targetWidth = fullScreen ? options.displayWidth : options.windowWidth;
    const int32_t targetHeight = fullScreen ? options.displayHeight : options.windowHeight;
    bool targetSeen = false;

    const int32_t monitor = DisplayMonitorByName(deviceName);
    DisplayMode mode;
    for (int32_t n = 0; monitor >= 0 && n < kMaxModesScanned && DisplaySource().Mode(monitor, n, mode); ++n) {
        if (mode.width < kMinWindowWidth || mode.height < kMinWindowHeight) continue;
        if (!fullScreen && (mode.width > options.displayWidth || mode.height > options.displayHeight)) continue;
        const auto begin = options.modes.begin();
        const auto end = begin + options.modeCount;
        const bool known = std::any_of(begin, end, [&](const DisplayModeEntry& e) {
            return e.width == mode.width && e.height == mode.height;
        });
        if (known || options.modeCount >= kMaxDisplayModes) continue;
        options.modes[static_cast<std::size_t>(options.modeCount++)] = {mode.width, mode.height};
        if (mode.width == targetWidth && mode.height == targetHeight) targetSeen = true;
    }

    if (options.modeCount > 0) {
        const auto begin = options.modes.begin();
        const auto end = begin + options.modeCount;
        std::sort(begin, end, [](const DisplayModeEntry& a, const DisplayModeEntry& b) {
            return a.width != b.width ? a.width < b.width : a.height < b.height;
        });
        if (targetSeen) {
            const auto it = std::find_if(begin, end, [&](const DisplayModeEntry& e) {
                return e.width == targetWidth && e.height == targetHeight;
            });
            options.selectedMode = static_cast<int32_t>(it - begin);
            ApplyWindowPlacement();
        }
        if (options.selectedMode < 0) {
            options.selectedMode = options.modeCount - 1;
            ApplyWindowPlacement();
        }
    }
    NotifySystemWindow();
    return options.selectedMode >= 0;
}

int32_t ApplyWindowPlacement() {
    GameOptions& options = GetGameOptions();
    const int32_t monitor = DisplayOutputMonitor();
    DisplayMode mode;
    DisplayRect bounds;
    if (!DisplaySource().CurrentMode(monitor, mode) || !DisplaySource().Bounds(monitor, bounds) ||
        QueryCurrentDisplayMode() != 0) {
        // Nothing to place the window by; it is still kept within the desktop the other monitors give.
        const DisplayRect desktop = DesktopUnionRect(DisplayRect{});
        if (options.displayType != 0) {
            options.clientWidth = CutWindowSide(options.windowWidth, desktop.width);
            options.clientHeight = CutWindowSide(options.windowHeight, desktop.height);
        }
        CutWindowToDesktop(options, desktop);
        return -1;
    }

    const bool selected = options.selectedMode >= 0 && options.selectedMode < options.modeCount;
    const DisplayModeEntry entry = selected ? options.modes[static_cast<std::size_t>(options.selectedMode)]
                                            : DisplayModeEntry{};
    bool clientFromSettings = false;
    if (options.displayType == 0) {
        // A window keeps the size and position its settings give; the selected mode sizes only a window whose
        // settings give it no size.
        if (selected && (options.windowWidth <= 0 || options.windowHeight <= 0)) {
            options.windowX = options.windowY = 0;
            options.windowWidth = entry.width;
            options.windowHeight = entry.height;
        }
        int32_t width = 0;
        int32_t height = 0;
        if (DisplayHostInUse().MainWindowClientSize(width, height)) {
            options.clientWidth = width;
            options.clientHeight = height;
        } else {
            clientFromSettings = true;
        }
    } else if (selected) {
        options.windowX = options.windowY = 0;
        options.windowWidth = options.clientWidth = entry.width;
        options.windowHeight = options.clientHeight = entry.height;
    } else {
        clientFromSettings = true;
    }

    const DisplayRect desktop = DesktopUnionRect(bounds);
    // A client size taken from the window's settings is cut to the desktop as the window is (the frame buffer made
    // with it would otherwise be as large as a hand-edited setting); one below the window's smallest stays.
    if (clientFromSettings) {
        options.clientWidth = CutWindowSide(options.windowWidth, desktop.width);
        options.clientHeight = CutWindowSide(options.windowHeight, desktop.height);
    }
    CutWindowToDesktop(options, desktop);
    options.windowX = std::clamp(options.windowX, desktop.x, desktop.x + desktop.width);
    options.windowY = std::clamp(options.windowY, desktop.y, desktop.y + desktop.height);
    if (options.windowX == 0 && options.windowY == 0) {
        options.windowX = CentredWindowPosition(options.windowWidth, bounds.x, mode.width, desktop.x, desktop.width);
        options.windowY = CentredWindowPosition(options.windowHeight, bounds.y, mode.height, desktop.y, desktop.height);
    } else {
        // A window whose corner sits at the desktop's far edge would be out of sight: keep all of it on the desktop.
        options.windowX = std::min(options.windowX, desktop.x + desktop.width - options.windowWidth);
        options.windowY = std::min(options.windowY, desktop.y + desktop.height - options.windowHeight);
    }
    NotifySystemWindow();
    return 0;
}

int32_t ApplyWindowMode(bool firstTime, bool visible) {
    GameOptions& options = GetGameOptions();
    DisplayHostInUse().SetMainWindowFrame(options.displayType, visible, options.windowX, options.windowY, options.windowWidth,
                              options.windowHeight);
    if (options.displayType == 0) ApplyWindowPlacement();
    // Monitor arrivals and removals reach the window as SDL display events; nothing to register for.
    if (firstTime) DisplayHostInUse().RaiseMainWindow();

    const bool fullScreen = options.displayType == 2;
    if (DisplayHostInUse().FrameBufferMatches(options.clientWidth, options.clientHeight, fullScreen)) return 1;
    const bool resized =
        DisplayHostInUse().ResizeFrameBuffer(options.clientWidth, options.clientHeight, options.syncType != 0, fullScreen);
    if (!firstTime) DisplayHostInUse().RecreateSizedTargets(options.clientWidth, options.clientHeight);
    return resized ? 1 : 0;
}

void SelectOutput(std::u16string_view deviceName) {
    GameOptions& options = GetGameOptions();
    RestoreDesktopMode();
    options.output = std::u16string(deviceName);
    options.currentMonitor = FindMonitorIndex(deviceName);
    QueryCurrentDisplayMode();
    EnumerateDisplayModes(deviceName);
}

int32_t FollowWindowMonitor() {
    const int32_t monitor = std::max(DisplayHostInUse().MainWindowMonitor(), 0);
    const std::u16string name = DisplayMonitorName(monitor);
    if (name == GetGameOptions().output) return 0;
    SelectOutput(name);
    return 1;
}

void NotifySystemWindow() { DisplayHostInUse().NotifySystemWindow(); }

void ShowMainWindow() { DisplayHostInUse().ShowMainWindow(); }

void SetDisplayScale() {
    constexpr float kPlatformDisplayScale = 1.0f;
    g_displayScale = std::clamp(kPlatformDisplayScale, 0.9f, 1.0f);
}

float GetDisplayScale() { return g_displayScale; }

void SetFrameViewportSubIndex(int32_t index) { g_viewportSubIndex = index; }

int32_t GetFrameViewportSubIndex() { return g_viewportSubIndex; }
