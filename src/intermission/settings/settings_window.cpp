/*
 * Holds the item tables of the settings pages and moves each setting between the game's options
 * and the window's values array. Open takes the origin from the parameter word, measures the row
 * pitches, loads the values and snapshots them; Update then handles input and draws the current
 * page each frame. ApplySettings writes the values back, apart from the volumes and the mouse
 * sensitivity, and touches the display only where a value differs from the live options. An item's
 * position ties this together: the same index selects its table entry, its slot in values and its
 * description keys.
 */
#include "intermission/settings/settings_window.h"

#include "app/progress/option_settings.h"
#include "app/settings/display_modes.h"
#include "app/settings/game_options.h"
#include "app/sound/sound_manager.h"
#include "data/party_queries.h"
#include "data/progress_display.h"
#include "data/windows/progress_values.h"
#include "draw2d/glib.h"
#include "draw2d/skin/skin_format.h"
#include "music/library/custom_bgm_lists.h"
#include "ui/providers/music_lists.h"
#include "intermission/settings/quick_command_window.h"
#include "intermission/settings/settings_draw.h"
#include "draw2d/providers/map_loop.h"
#include "ui/task_factory.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t kSettingsPageMap = 0;
constexpr int32_t kSettingsPageSound = 1;
constexpr int32_t kSettingsPageVideo = 2;
constexpr int32_t kSettingsPageControls = 3;
constexpr float kSettingsSlideFromY = -0.1f;

// The position in this array is the item number that ReadValues, ApplySettings and the description
// table use, so inserting or moving an item means renumbering all three. For option items the
// param equals the number of filled elements, and unused elements are -1.
constexpr SettingItem kSettingsMapItems[] = {
    {{1, 2, 3}, kSettingOption, 3, 0, 0},     {{4, 5, 6}, kSettingOption, 3, 0, 0},
    {{7, -1, -1}, kSettingPlatoonName, 37, 0, 0}, {{8, 9, -1}, kSettingOption, 2, 0, 0},
    {{10, 11, -1}, kSettingOption, 2, 0, 0},  {{12, 13, -1}, kSettingOption, 2, 0, 0},
    {{14, 15, -1}, kSettingOption, 2, 0, 0},  {{16, 17, -1}, kSettingOption, 2, 0, 0},
    {{18, 19, -1}, kSettingOption, 2, 0, 0},
};
// The separator takes up item number 3, which is why the two option rows are read and written as
// sound[4] and sound[5]. The sub values 1 and 2 of the volume items match the channel numbers of
// ApplySoundVolume.
constexpr SettingItem kSettingsSoundItems[] = {
    {{0, -1, -1}, kSettingVoiceVolume, 10, 0, 0}, {{1, -1, -1}, kSettingVolume, 10, 1, 0},
    {{2, -1, -1}, kSettingVolume, 10, 2, 0},      {{-1, -1, -1}, kSettingSeparator, 0, 0, 0},
    {{2, 3, -1}, kSettingOption, 2, 0, 0},        {{4, 5, -1}, kSettingOption, 2, 0, 0},
    {{8, -1, -1}, kSettingWindow, 32, 0, 1},      {{9, -1, -1}, kSettingWindow, 52, 0, 1},
};
constexpr SettingItem kSettingsVideoItems[] = {
    {{1, -1, -1}, kSettingVideo, 1, 0, 0},
    {{2, -1, -1}, kSettingVideo, 1, 0, 0},
    {{3, -1, -1}, kSettingVideo, 1, 0, 0},
    {{4, -1, -1}, kSettingVideo, 1, 0, 0},
};
constexpr SettingItem kSettingsControlItems[] = {
    {{1, -1, -1}, kSettingPlainWindow, 59, 0, 0},
    {{0, -1, -1}, kSettingSensitivity, 10, 0, 0},
    {{-1, -1, -1}, kSettingSeparator, 0, 0, 0},
    {{2, -1, -1}, kSettingWindowWithOrigin, 34, 0, 0},
};

// Entries follow the order of the page constants. The counts are written by hand, so they must
// change with the arrays and may not exceed kSettingsItemsPerPage, the width of the values array.
constexpr SettingsPage kSettingsPages[kSettingsPageCount] = {
    {"KZFK_DL_Select_Sys_Top_Map_A", 9, kSettingsMapItems},
    {"KZFK_DL_Select_Sys_Top_Map_B", 8, kSettingsSoundItems},
    {"KZFK_DL_Select_Sys_Top_Map_C", 4, kSettingsVideoItems},
    {"KZFK_DL_Select_Sys_Top_Map_D", 4, kSettingsControlItems},
};

// The description table: index = page base + 3 x item + option.
constexpr int32_t kSettingDescriptionBases[kSettingsPageCount] = {4, 36, 60, 72};
// The last page starts at 72 and has 4 items with 3 option slots each: 72 + 3 x 4 = 84.
constexpr int32_t kSettingDescriptionCount = 84;
// Built at compile time, so a key placed beyond the end of the table fails the build instead of
// writing out of bounds.
constexpr std::array<const char*, kSettingDescriptionCount> kSettingDescriptions = [] {
    std::array<const char*, kSettingDescriptionCount> table{};
    // Filling first gives every slot a usable key, including the gaps: the third slot of a
    // two-option item, entries 0 to 3 before the first page, and 31 to 35 between the first two
    // pages.
    table.fill("BTKW_EMPTY");
    auto put = [&table](int32_t page, int32_t item, std::initializer_list<const char*> keys) {
        int32_t option = 0;
        // Keys go into consecutive option slots. For page 1, item 5, the second key lands at 36 +
        // 3 x 5 + 1 = 52. More than three keys would run into the next item's slots.
        for (const char* key : keys) table[static_cast<std::size_t>(kSettingDescriptionBases[page] + 3 * item + option++)] = key;
    };
    put(0, 0, {"BTKW_SWM_PIECEDISP_NORMAL", "BTKW_SWM_PIECEDISP_BELONG", "BTKW_SWM_PIECEDISP_ZOOM"});
    put(0, 1, {"BTKW_SWM_PIECEMOVE_SLOW", "BTKW_SWM_PIECEMOVE_NORMAL", "BTKW_SWM_PIECEMOVE_FAST"});
    put(0, 2, {"BTKW_SWI_CHANGE_TEAMNAME"});
    put(0, 3, {"BTKW_SWM_CURSORMOVESTYLE_SCREEN", "BTKW_SWM_CURSORMOVESTYLE_MAP"});
    put(0, 4, {"BTKW_SWM_CURSORMOVE_SCROLL", "BTKW_SWM_CURSORMOVE_JUMP"});
    put(0, 5, {"BTKW_SWM_GRID_ON", "BTKW_SWM_GRID_OFF"});
    put(0, 6, {"BTKW_SWM_ASSIST_POSITIVE", "BTKW_SWM_ASSIST_NEGATIVE"});
    put(0, 7, {"BTKW_SWM_SORT_MEMORIZE", "BTKW_SWM_SORT_FORGET"});
    put(0, 8, {"BTKW_SWI_GAMEMODE_STANDARD", "BTKW_SWI_GAMEMODE_BEGINNER"});
    put(1, 0, {"BTKW_SWM_VOLUME_VOICE"});
    put(1, 1, {"BTKW_SWM_VOLUME_SE"});
    put(1, 2, {"BTKW_SWM_VOLUME_BGM"});
    put(1, 3, {""});
    put(1, 4, {"BTKW_SWM_BGM_1_1", "BTKW_SWM_BGM_1_2"});
    put(1, 5, {"BTKW_SWM_BGM_2_1", "BTKW_SWM_BGM_2_2"});
    put(1, 6, {"BTKW_SWM_BGM_DETAIL"});
    put(1, 7, {"BTKW_SWM_BGM_REPLACE"});
    put(2, 0, {"PLAX_SETTINGS_VIDEO_MODE"});
    put(2, 1, {"PLAX_SETTINGS_VIDEO_MONITOR"});
    put(2, 2, {"PLAX_SETTINGS_VIDEO_RESOLUTION"});
    put(2, 3, {"PLAX_SETTINGS_VIDEO_ANTIALIASING"});
    put(3, 0, {"PLAX_SETTINGS_CONTROLS_KEYBINDINGS"});
    put(3, 1, {"PLAX_SETTINGS_CONTROLS_SENSITIVITY"});
    put(3, 2, {""});
    put(3, 3, {"BTKW_SWM_QUICKCOMMAND"});
    return table;
}();

// The anti-aliasing index of the current sample count in the sample-count list (0 when it is not listed).
int32_t CurrentMsaaChoice(const GameOptions& options) {
    // Both limits are needed: the reported count says how many entries are filled, and
    // kMaxMsaaCounts keeps the index inside the array.
    for (int32_t i = 0; i < options.msaaCountCount && i < kMaxMsaaCounts; ++i) {
        if (options.msaaCounts[static_cast<std::size_t>(i)] == options.msaa) return i;
    }
    return 0;
}

// Applying this twice gives back 0 or 1 unchanged, so ReadValues and ApplySettings can share it. A
// stored 0 is shown as option 1 and written back as 0; any nonzero byte is shown as option 0 and
// written back as 1.
int32_t InvertedOption(int32_t value) { return value != 0 ? 0 : 1; }

}  // namespace

const SettingsPage* GetSettingsPage(int32_t page) {
    return page >= 0 && page < kSettingsPageCount ? &kSettingsPages[page] : nullptr;
}

// The page is checked before it indexes the base table. The item and option are checked before the
// computed index is used, so a negative one cannot reach an entry of an earlier page.
const char* GetSettingDescriptionKey(int32_t page, int32_t item, int32_t option) {
    if (page < 0 || page >= kSettingsPageCount) return "BTKW_EMPTY";
    const int32_t index = kSettingDescriptionBases[page] + 3 * item + option;
    if (item < 0 || option < 0 || index >= kSettingDescriptionCount) return "BTKW_EMPTY";
    return kSettingDescriptions[static_cast<std::size_t>(index)];
}

float MeasureLayoutRowPitch(const char* layoutKey, int a, int b, int c) {
    const KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || layoutKey == nullptr) return 0.0f;
    SkinRecord part = skin->FindByName(2, layoutKey);
    // Goes down two levels, first to group a of the named part, then to group b of the part found
    // there. The null test at the top of each pass stops the search before a missing part is used.
    for (const int n : {a, b}) {
        if (part == nullptr) return 0.0f;
        part = skin->GetSubPartTarget(skin->FindSubPart(part, skinfmt::kTablePartGroup, n));
    }
    if (part == nullptr) return 0.0f;
    SkinRecord text = skin->FindSubPart(part, skinfmt::kTableText, c);
    return text != nullptr ? GetLayoutLinePitch(text) : 0.0f;
}

// Sets the live sound level and the stored option together so that they stay in step. Level 4 on
// channel 2 sends 5 to the sound manager and stores 4; an unknown channel returns before anything
// is stored.
void ApplySoundVolume(int32_t channel, int32_t level) {
    SoundManager& sound = GetSoundManager();
    switch (channel) {
    case 0: sound.SetVoiceVolumeLevel(level + 1); break;
    case 1: sound.SetSeVolumeLevel(level + 1); break;
    case 2: sound.SetBgmVolumeLevel(level + 1); break;
    default: return;
    }
    SetVolumeLevel(channel, level);
}

int KZT_UIT_SystemWindow_Map::Open(void* parameters, const KZT_TagCoordSet* link) {
    TakeOpenLink(link);
    const int32_t word = parameters != nullptr ? *static_cast<const int32_t*>(parameters) : 0;
    // The title bit is tested first and wins if both bits are set: word 40 opens as the title.
    // Word 32 opens as the intermission, and 0 or a null pointer as the map.
    if ((word & kSettingsTitleOrigin) != 0) {
        origin = originCopy = 0;
        intermissionOrigin = 0;
    } else {
        origin = originCopy = 1;
        intermissionOrigin = (word & kSettingsIntermissionOrigin) != 0 ? 1 : 0;
    }
    saveMusicRequest = 0;
    changed = 0;
    ready = 1;
    BuildAllTagsVectorAndRefresh();
    openParameter = word;
    // Measured once here for all pages, so that Update only has to look up the pitch of the
    // current page.
    for (int32_t n = 0; n < kSettingsPageCount; ++n) pitches[n] = MeasureLayoutRowPitch(kSettingsPages[n].layoutKey, 2, 1, 0);
    pageSelect = 1;
    // FirstPage depends on origin, so the origin must be set by now. From the title the window
    // starts on page 1, because page 0 is out of reach there.
    page = FirstPage();
    ReadValues();
    // Copies all 4 x 12 slots as one flat run. This must follow ReadValues, or the snapshot would
    // hold the values from before this opening.
    std::copy(&values[0][0], &values[0][0] + kSettingsPageCount * kSettingsItemsPerPage, &saved[0][0]);
    std::fill(std::begin(rows), std::end(rows), 0);
    StartSlide(*this, 1, 0.0f, kSettingsSlideFromY, 0.0f, 0.0f, 0);
    RefreshCustomBgmLists();
    return 0;
}

// Slots of items without a value of their own, such as the separator and the window items, are not
// filled here. Any game mode other than 2 is shown as option 0.
void KZT_UIT_SystemWindow_Map::ReadValues() {
    int32_t* map = values[kSettingsPageMap];
    map[0] = GetOptionByte(OptionByte::PieceDisplay);
    map[1] = GetOptionByte(OptionByte::PieceMoveSpeed);
    map[2] = 0;
    map[3] = GetOptionByte(OptionByte::CursorMoveStyle);
    map[4] = GetOptionByte(OptionByte::CursorMove);
    map[5] = InvertedOption(GetOptionByte(OptionByte::GridOff));
    map[6] = InvertedOption(GetOptionByte(OptionByte::AssistanceOff));
    map[7] = InvertedOption(IsCursorMemoryEnabled() ? 1 : 0);
    map[8] = GetGameModeOption() == 2 ? 1 : 0;
    int32_t* sound = values[kSettingsPageSound];
    sound[0] = GetVolumeLevel(0);
    sound[1] = GetVolumeLevel(1);
    sound[2] = GetVolumeLevel(2);
    sound[4] = InvertedOption(GetOptionByte(OptionByte::MusicOption1));
    sound[5] = GetOptionByte(OptionByte::MusicOption2);
    const GameOptions& options = GetGameOptions();
    int32_t* video = values[kSettingsPageVideo];
    video[0] = options.displayType;
    video[1] = options.currentMonitor;
    video[2] = options.selectedMode;
    video[3] = CurrentMsaaChoice(options);
    values[kSettingsPageControls][1] = options.mouseSensitivity;
}

void KZT_UIT_SystemWindow_Map::ApplySettings() {
    const int32_t* map = values[kSettingsPageMap];
    SetOptionByte(OptionByte::PieceDisplay, map[0]);
    SetOptionByte(OptionByte::PieceMoveSpeed, map[1]);
    SetOptionByte(OptionByte::CursorMoveStyle, map[3]);
    SetOptionByte(OptionByte::CursorMove, map[4]);
    SetOptionByte(OptionByte::GridOff, InvertedOption(map[5]));
    SetOptionByte(OptionByte::AssistanceOff, InvertedOption(map[6]));
    SetCursorMemoryOption(InvertedOption(map[7]));
    // The game mode is written only when the window was opened from the intermission; from the map
    // or the title, the row has no effect on the stored mode.
    if (intermissionOrigin != 0) SetGameModeOption(map[8] == 1 ? 2 : 0);
    const int32_t* sound = values[kSettingsPageSound];
    SetOptionByte(OptionByte::MusicOption1, InvertedOption(sound[4]));
    SetOptionByte(OptionByte::MusicOption2, sound[5]);

    GameOptions& options = GetGameOptions();
    const int32_t* video = values[kSettingsPageVideo];
    bool displayChanged = false;
    // The mode is stored before the display type is handled. If the type changes to 2 in the same
    // call, the next block calls ChangeToSelectedMode with the new selectedMode already in place.
    if (video[2] != options.selectedMode) {
        options.selectedMode = video[2];
        if (options.displayType == 2) ChangeToSelectedMode(); else RestoreDesktopMode();
        displayChanged = true;
    }
    if (video[0] != options.displayType) {
        options.displayType = video[0];
        if (options.displayType == 2) ChangeToSelectedMode(); else RestoreDesktopMode();
        displayChanged = true;
    }
    if (video[1] != options.currentMonitor) {
        options.currentMonitor = video[1];
        // The range check protects the lookup in monitorNames. With display type 2 the mode is set
        // again after the output has been selected.
        if (video[1] >= 0 && video[1] < kMaxMonitors) {
            SelectOutput(options.monitorNames[static_cast<std::size_t>(video[1])]);
            if (options.displayType == 2) ChangeToSelectedMode();
        }
        displayChanged = true;
    }
    // The value is an index into the list while options.msaa is a sample count, so the counts are
    // compared, not the index. On a change the off-screen targets are released and created again;
    // without a graphics instance only the option is stored.
    if (video[3] >= 0 && video[3] < options.msaaCountCount && video[3] < kMaxMsaaCounts &&
        options.msaaCounts[static_cast<std::size_t>(video[3])] != options.msaa) {
        options.msaa = options.msaaCounts[static_cast<std::size_t>(video[3])];
        if (KZT_GLib* glib = GetGLibInstance()) {
            glib->ReleaseOffScreenTargets();
            glib->CreateOffScreenTargets();
        }
        displayChanged = true;
    }
    // Placement and window mode are refreshed once at the end, however many display values
    // changed.
    if (displayChanged) {
        ApplyWindowPlacement();
        ApplyWindowMode(false, true);
    }
}

int KZT_UIT_SystemWindow_Map::Update(int) {
    if (IsSuspended()) return 0;
    if ((stateFlags & kTaskInputOff) == 0) {
        RequestMapViewHidden(true);
        // A nonzero result ends the frame before drawing. Otherwise input runs ahead of the
        // drawing code, so a page change shows in the same frame.
        if (const int result = HandleSettingsInput(*this); result != 0) return result;
    }
    if ((stateFlags & kTaskDrawOff) != 0) return 0;
    rowPitch = pitches[page];
    // The cursor is overwritten from rows each frame, so a lasting cursor move has to be stored in
    // rows[page]. This also lets each page keep its own row.
    Cursor() = rows[page];
    DrawSettingsPage(*this);
    return 0;
}

void KZT_UIT_SystemWindow_Map::Close(int) {
    DestroyCustomMusicList();
    RequestMapViewHidden(true);
}

int KZT_UIT_SystemWindow_Map::OnMessage(int message, int operation, void* value) {
    if (message == 0) {
        switch (operation) {
        case 12:
            saveMusicRequest = 1;
            changed = 1;
            return 1;
        case 35:
            changed = 1;
            return 1;
        // Reloads the display values and the sensitivity from the live options. Without this, the
        // next ApplySettings would see the old display values as changes and write them back.
        case 34: {
            const GameOptions& options = GetGameOptions();
            values[kSettingsPageVideo][0] = options.displayType;
            values[kSettingsPageVideo][1] = options.currentMonitor;
            values[kSettingsPageVideo][2] = options.selectedMode;
            values[kSettingsPageVideo][3] = CurrentMsaaChoice(options);
            values[kSettingsPageControls][1] = options.mouseSensitivity;
            changed = 1;
            return 1;
        }
        case 28: return 1;
        case 36:
            ready = 1;
            return 1;
        default: break;
        }
    }
    // Other operations, and every message other than 0, go to the base dialog.
    return KZT_UIT_MultiLineSelectDlg::OnMessage(message, operation, value);
}

void RegisterSettingsTaskClasses() {
    RegisterUITaskClass<KZT_UIT_SystemWindow_Map>(kSystemWindowMapTask);
    RegisterUITaskClass<KZT_UIT_SystemWindow_Quick>(kQuickCommandTask);
    RegisterUITaskClass<KZT_UIT_SystemWindow_ScreenSize>(kScreenSizeTask);
}
