// Display types, the output monitor, its display-mode list and the main window's placement.
//
// Display type 0 is a window with a caption, 1 a borderless window the size of a display mode, 2 the same with the
// monitor switched to that mode. The state lives in GameOptions; the monitors come from a display list and the
// window and graphics context from the display host, both replaceable for tests.
#pragma once
#include "app/settings/display_host.h"
#include "platform/window/display_list.h"

#include <cstdint>
#include <string_view>

inline constexpr int32_t kMinWindowWidth = 800;
inline constexpr int32_t kMinWindowHeight = 600;

// Uses these monitors and this host (not owned); null for either restores the program's own.
void SetDisplayServices(plat::window::DisplayList* displays, DisplayHost* host);

// Start-up of the display: settings read, graphics context created, output mode set, modes listed, window placed
// and the frame buffer sized (the window stays hidden). The device's result unless a loader failed.
int32_t StartUpDisplay();

// Display width and height = the output monitor's current mode. 0, or -1 when it cannot be read.
int32_t QueryCurrentDisplayMode();
// Switches the output monitor to width x height. 0 when done or nothing to do; on failure -1 and display type 2
// falls back to 1.
int32_t ChangeDisplayMode(int32_t width, int32_t height);
// ChangeDisplayMode with the selected list entry; -1 when none is selected.
int32_t ChangeToSelectedMode();
// Gives the current monitor its desktop mode back when the display size differs from it; else 0. At deactivation,
// quit and when the output changes.
int32_t RestoreDesktopMode();
// Lists the monitors (the first 8 are kept with their desktop resolutions) and returns the index of the one with
// that device name, 0 when none has it.
int32_t FindMonitorIndex(std::u16string_view deviceName);
// Builds the mode list of the monitor, selects the target size or the widest mode and places the window. True
// when a mode is selected.
bool EnumerateDisplayModes(std::u16string_view deviceName);
// Computes the window rectangle and the client size. 0, or -1 when the output monitor cannot be read.
int32_t ApplyWindowPlacement();
// Applies frame, position and size to the main window and resizes the frame buffer. 1 on success, else 0.
int32_t ApplyWindowMode(bool firstTime, bool visible);
// Makes `deviceName` the output monitor (restoring the previous monitor's desktop mode first).
void SelectOutput(std::u16string_view deviceName);
// Follows the main window to the monitor it is on: 0 when that is the output monitor already, else 1.
int32_t FollowWindowMonitor();
// Tells the map's system window to reload the display settings.
void NotifySystemWindow();
void ShowMainWindow();

// The display scale: the platform's scale clamped to 0.9..1.0 (the platform reports 1.0).
void SetDisplayScale();
float GetDisplayScale();
// The viewport sub-index that every frame's 2D reset applies; 1 at start and after a soft reset.
void SetFrameViewportSubIndex(int32_t index);
int32_t GetFrameViewportSubIndex();
