// The settings window (kind 30): four pages (map, sound, video, controls) of setting items on the multi-line select
// dialog. It is opened from the map's command menu, the intermission's top menu and the title, and the place decides
// what may be changed and which save stores the result. Every change is applied at once; leaving the window after a
// change writes the display settings file and starts the settings save.
#pragma once
#include "ui/dialogs/list_dialogs.h"

#include <cstdint>

inline constexpr int kSystemWindowMapTask = 30;
inline constexpr int kSystemWindowImTask = 31;
inline constexpr int kQuickCommandTask = 34;
inline constexpr int kScreenSizeTask = 45;

inline constexpr int32_t kSettingsPageCount = 4;
inline constexpr int32_t kSettingsItemsPerPage = 12;
// Bit 3 of the open parameter word: opened by the title; bit 5: by the intermission.
inline constexpr int32_t kSettingsTitleOrigin = 8;
inline constexpr int32_t kSettingsIntermissionOrigin = 32;

// Item types of the settings pages.
enum SettingItemType : int32_t {
    kSettingOption = 0,
    kSettingWindow = 1,
    kSettingWindowWithOrigin = 2,
    kSettingVolume = 3,
    kSettingVoiceVolume = 4,
    kSettingSeparator = 5,
    kSettingVideo = 6,
    kSettingPlatoonName = 7,
    kSettingPlainWindow = 8,
    kSettingSensitivity = 9,
};

struct SettingItem {
    int32_t elements[3];
    int32_t type;
    int32_t param;
    int32_t sub;
    int32_t flag;
};

struct SettingsPage {
    const char* layoutKey;
    int32_t itemCount;
    const SettingItem* items;
};

// Page 0..3; null outside.
const SettingsPage* GetSettingsPage(int32_t page);
// The description key of an item with the given option (0 for non-option items); "BTKW_EMPTY" for the table's
// other entries.
const char* GetSettingDescriptionKey(int32_t page, int32_t item, int32_t option);

class KZT_UIT_SystemWindow_Map : public KZT_UIT_MultiLineSelectDlg {
public:
    // `parameters` points at the 32-bit open parameter word (null reads 0).
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int argument) override;
    void Close(int argument) override;
    int OnMessage(int message, int operation, void* value) override;

    // Reads every value from the option settings, the sound levels and the display state.
    void ReadValues();
    // Writes the values into the settings and applies the display changes (the apply step).
    void ApplySettings();
    bool TitleOrigin() const { return origin == 0; }
    // The first page page selection reaches: 1 for the title, else 0.
    int32_t FirstPage() const { return TitleOrigin() ? 1 : 0; }
    int32_t& Value(int32_t item) { return values[page][item]; }

    int32_t values[kSettingsPageCount][kSettingsItemsPerPage] = {};
    int32_t saved[kSettingsPageCount][kSettingsItemsPerPage] = {};
    uint8_t pageSelect = 1;
    int32_t page = 0;
    int32_t rows[kSettingsPageCount] = {};
    float pitches[kSettingsPageCount] = {};
    uint8_t saveMusicRequest = 0;
    uint8_t origin = 0;  // 1 map or intermission, 0 title
    uint8_t originCopy = 0;
    uint8_t intermissionOrigin = 0;
    uint8_t changed = 0;
    uint8_t ready = 0;
    int32_t openParameter = 0;
};

// One frame of the window's input: 1 when the window ends, else 0.
int HandleSettingsInput(KZT_UIT_SystemWindow_Map& window);
// The volume of channel 0 (voice), 1 (effects) or 2 (music): the sound manager takes level + 1, the option settings
// keep the level.
void ApplySoundVolume(int32_t channel, int32_t level);
// Opens the save executor in the window's manager, hides and closes the window (flags 1, 2 and 0x80) and starts
// save operation 0 (map origin), 2 (intermission origin) or 6 (title origin). Nothing without a manager.
void SaveSettingsAfterChange(KZT_UITask* window);
// Executor step of the platoon name entry (state word in `userWord`): 1 once the entry has ended.
int RunTeamNameEntry(uint64_t* userWord, KZT_UITask* task);
// The text pitch of a layout: named part, its part group a, that one's part group b and its text c; 0 when a step
// is missing.
float MeasureLayoutRowPitch(const char* layoutKey, int a, int b, int c);

// Entry points of the title (main states 79 and 80) and the intermission top menu.
bool OpenTitleSystemSettings();
bool StepTitleSystemSettings();
bool OpenIntermissionSystemSettings();
bool OpenIntermissionSystemWindow(bool library);
bool StepIntermissionOptions();
void CloseIntermissionOptions();

// The task classes of kinds 30, 34 and 45.
void RegisterSettingsTaskClasses();
