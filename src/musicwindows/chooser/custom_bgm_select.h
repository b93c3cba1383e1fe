// The custom BGM chooser (UI task kind 51): the window the BGM settings windows open for one target (the team's BGM,
// a unit's theme, a weapon, a preset BGM). It offers the built-in BGMs grouped by work (in mode 1 with a random row
// per group) and the user's music files in four tabs (all tracks, by artist, by album, by tag) over the custom BGM
// list set; previews, switches lists, rescans the music folder (a progress popup, Cancel restores the library) and,
// on a user track, offers choosing it or the music option dialog (kind 55). The choice is written into the opener's
// BgmChoiceResult and reported with op 12; applying it is the opener's task. Main thread only.
#pragma once
#include "intermission/settings/music_select_elements.h"
#include "music/slots/bgm_choice.h"
#include "music/library/custom_bgm_lists.h"
#include "ui/core/paged_list_cursor.h"
#include "ui/ui_task.h"

#include <cstdint>
#include <vector>

inline constexpr int32_t kMusicOptionDialogKind = 55;
inline constexpr int32_t kCustomBgmBuiltInRowsPerPage = 14;
inline constexpr int32_t kCustomBgmUserRowsPerPage = 11;
inline constexpr int32_t kCustomBgmTabCount = kMusicSelectTabs;
// Operations of message 0: the choice was written (to the opener), the music settings of a record changed (to the
// opener), select this record (to the chooser), the reload finished (to the opener).
inline constexpr int kBgmChoiceWrittenOp = 12;
inline constexpr int kMusicSettingsChangedOp = 13;
inline constexpr int kSelectUserRecordOp = 14;
inline constexpr int kUserMusicReloadedOp = 16;
// The built-in BGM the chooser plays while a reload runs.
inline constexpr int32_t kReloadBgmId = 125;
// The BGM id a user file's preview plays under.
inline constexpr int32_t kUserMusicPreviewId = 130;

inline constexpr uint8_t kCustomBgmCaption = 0;
inline constexpr uint8_t kCustomBgmTrack = 1;
inline constexpr uint8_t kCustomBgmRandom = 2;

// One row of the built-in list.
struct CustomBgmRow {
    const char* text = nullptr;
    uint8_t kind = kCustomBgmCaption;
    int32_t group = 0;
    int32_t value = 0;      // the BGM id of a track, 132 + group of a random row, 0 for a caption
    int32_t alternate = 0;  // the BGM row's alternate-version flag
    uint8_t userFile = 0;   // the BGM is replaced by a user file
    uint8_t replaced = 0;   // the BGM is replaced by another built-in one
};

// The built-in rows of a mode for the current selectable list: with `out` null only counted, otherwise written
// (out must hold the counted number). Every group starts with its caption, a page whose first row would belong to a
// group repeats the group's caption there, and in mode 1 each group of two or more BGMs has a random row.
int32_t BuildCustomBgmRows(int32_t mode, CustomBgmRow* out);

// The fields its layouts read (the view, the layout, the tab, the level, the cursors and row pitches and the header
// copied from the request) are the music selector's field record, which the layouts' header and cursor bar elements
// draw from.
class KZT_UIT_CustomBGMSelect : public KZT_UITask_Wnd, public CustomBgmSelectFields {
public:
    KZT_UIT_CustomBGMSelect();
    // `parameters` points at the opener's BgmChoiceRequest.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    // 1 when the window has finished.
    int Update(int) override;
    void Close(int) override;
    // After the base: (0, 14, record) selects the record in every tab.
    int OnMessage(int message, int operation, void* value) override;

    // Skips captions (and everything while there are no rows): the built-in cursor's skip test.
    static int IsCaptionRow(int32_t row, void* window);
    // The cursor's row of the built-in list; null without rows.
    const CustomBgmRow* CursorRow() const;
    // The user list can be shown: the list set holds records and is built.
    static bool UserListAvailable() { return HasCustomBgmList(); }
    // The active cursor of the page numbers: the built-in cursor, or the user list's track (at track level) or group
    // cursor.
    const PagedListCursor& ActiveCursor() const;

    BgmChoiceResult* result = nullptr;
    // The rest of the header copied from the request (the preset BGM is only carried).
    int32_t presetId = -1;

    std::vector<CustomBgmRow> rows;
    int32_t rowCount = 0;
    const char* requestedFile = nullptr;
    uint8_t reloading = 0;
    uint8_t reloadCancelled = 0;
    uint8_t cancelMessagePending = 0;
    uint8_t reloadByListKey = 0;
    int32_t reloadFrames = 0;
    int32_t popupCountdown = 0;
    uint16_t reloadStep = 0;

private:
    void BuildBuiltInRows();
    void PlaceBuiltInCursor(int32_t value);
    // The built-in list's frame: 1 ends the window.
    int UpdateBuiltInList();
    // The mouse over the built-in list: true when a row was clicked (activated).
    bool HandleBuiltInListMouse();
    void WriteBuiltInChoice();
    void PreviewBuiltIn();
    // The popup's frame after its countdown: 1 ends the window.
    int RunTrackPopup();
    void OpenMusicOptions();
    void ShowCancelMessage();
    int Finish();
};

// Starts the rescan of the music folder for a chooser window (any other task: nothing): the reload BGM is the
// caller's; the window's input and drawing go off until the reload's child task ends. 0.
int StartCustomListReload(KZT_UITask* task);
// The reload child's step and finish (user word 1: the window).
int ReloadStep(uint64_t* userWord, KZT_UITask* task);
int ReloadFinish(uint64_t* userWord, KZT_UITask* task);
// The reload popup's text: the "refreshing" line and (t / 30) - 6 (t / 180) dots for frame t, into `out`.
void FormatReloadProgress(int32_t frames, char* out, std::size_t size);

// The user list (the window's second list).
// The record under the track cursor of the current tab at track level; null at group level or without a node.
UserMusicRecord* GetCurrentUserRecord(const KZT_UIT_CustomBGMSelect& window);
// Puts every tab's cursors on the record (tab 0 by title rank, tabs 1 to 3 on its group and its place there). A
// null record changes nothing.
void SelectRecordInLists(KZT_UIT_CustomBGMSelect& window, const UserMusicRecord* record);
// Tab 0: all tracks; tabs 1 to 3: the tracks of group n of the tab (0 without such a group).
int32_t GetGroupTrackCount(const KZT_UIT_CustomBGMSelect& window, int32_t tab, int32_t group);
// Track level by the tab; every cursor back to its first row with the list set's counts.
void InitUserListCursors(KZT_UIT_CustomBGMSelect& window);
// The user list's frame: 1 ends the window.
int UpdateUserList(KZT_UIT_CustomBGMSelect& window);
// The mouse over the column of the current level: 1 when a row was clicked.
int HandleUserListMouse(KZT_UIT_CustomBGMSelect& window);
// The track popup's frame: -2 cancelled, -1 undecided, 0 choose the track, 1 music options.
int UpdateTrackActionPopup();
// The popup's cursor (0 choose, 1 music options), kept from one popup to the next.
int32_t& TrackPopupCursor();

// The replacement of a built-in BGM (the preset replacement and unit theme windows ask through these).
int32_t LookupReplacementBgmId(int32_t id);
const char* LookupReplacementFile(int32_t id);

// Registers kinds 51 and 55 with the task factory.
void RegisterCustomBgmTaskClasses();
