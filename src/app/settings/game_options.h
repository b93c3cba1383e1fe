// The display, window, graphics and mouse settings (GameOptions.ini beside the executable) and the display state
// that goes with them, held in one process-wide GameOptions record.
//
// The file is read once at start-up, written whole when it is missing and when the map's system window saves, and
// closed for good at quit (FlushGameOptionsFile). While file access is off, reads return nothing and writes do
// nothing.
#pragma once
#include "app/settings/graphics_adapter.h"
#include "base/strings.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kMaxMonitors = 8;
inline constexpr int kMaxDisplayModes = 128;
inline constexpr int kMaxMsaaCounts = 32;
inline constexpr const char* kGameOptionsFileName = "GameOptions.ini";

// One entry of the display-mode list.
struct DisplayModeEntry {
    int32_t width = 0;
    int32_t height = 0;
};

// A monitor's desktop resolution.
struct DesktopResolution {
    int32_t width = 0;
    int32_t height = 0;
};

struct GameOptions {
    uint8_t fileAccess = 0;
    int32_t displayType = 1;  // 0 windowed, 1 borderless, 2 full screen with a display-mode change
    // Set when full screen (2) could not be had and the game runs borderless (1) instead: the settings keep the
    // type the user chose. Cleared by Load.
    bool displayTypeFellBack = false;
    int32_t windowX = 0;
    int32_t windowY = 0;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    int32_t clientWidth = 0;  // drawable size, computed by the display set-up, never stored
    int32_t clientHeight = 0;
    int32_t syncType = 1;  // 1 presents with vertical sync
    int32_t msaa = 1;
    std::array<int32_t, kMaxMsaaCounts> msaaCounts{};
    int32_t msaaCountCount = 0;
    uint64_t adapterId = 0;
    int32_t memoryTier = 0;  // 0, 1 or 2
    std::u16string output;   // device name of the output monitor; empty: the main window's monitor

    // Display state.
    std::array<std::u16string, kMaxMonitors> monitorNames;
    int32_t currentMonitor = 0;
    int32_t monitorCount = 0;
    std::array<DisplayModeEntry, kMaxDisplayModes> modes{};
    int32_t modeCount = 0;
    int32_t selectedMode = -1;
    int32_t displayWidth = 1920;  // current mode of the output monitor
    int32_t displayHeight = 1080;
    int32_t mouseSensitivity = 4;
    std::array<DesktopResolution, kMaxMonitors> desktopResolutions{};

    // Installed by the display start-up; null until then. Answers null while there is no graphics context.
    const GraphicsAdapterInfo* (*adapterGetter)() = nullptr;
    std::string path;  // the settings file, once set

    // Reads every key (writing the file when it does not exist yet).
    void Load();
    // Writes every key in table order; true when every write succeeded.
    bool Save();
    void ReadAdapterId();
    int32_t GetMemoryTier();
    int32_t ListMsaaCounts();
    int32_t SelectMsaaIndex();
};

// The one record.
GameOptions& GetGameOptions();
// Back to the values before start-up (file access off, no path, no getter). For tests and a fresh start.
void ResetGameOptions();

// The folder that holds GameOptions.ini: the executable's folder unless one was set (tests). Empty restores the
// executable's folder.
void SetGameOptionsFolder(std::string folder);
// Sets the file path from that folder and turns file access on, unless it is on already.
void OpenGameOptionsFile();
// Turns file access off (writes reach the disk as they are made, so nothing is left to flush). At window close and
// quit.
void FlushGameOptionsFile();

// One key of the file. Reads give true when text came back (the default text when the key is missing) and parse
// integers as a stream extraction does: leading blanks skipped, an optional sign and the leading digits taken,
// clamped to the 32-bit range; text that does not begin with a number gives 0. Reads of an empty value give false
// and leave `out` as it was. Everything gives false while file access is off.
bool ReadIniInt(std::u16string_view section, std::u16string_view key, int32_t defaultValue, int32_t& out);
bool ReadIniString(std::u16string_view section, std::u16string_view key, std::u16string_view defaultValue,
                   std::u16string& out);
bool WriteIniInt(std::u16string_view section, std::u16string_view key, int32_t value);
bool WriteIniString(std::u16string_view section, std::u16string_view key, std::u16string_view value);

int32_t GetClientWidth();
int32_t GetClientHeight();
