/*
 * Runs the window that picks a BGM from a paged built-in list or from the user's own music. Open
 * copies the request and places the cursors, Update handles input for the list shown and draws,
 * and a choice goes into the caller's result before the parent is told. A reload of the user's
 * music runs through a child task that calls ReloadStep and at the end ReloadFinish; meanwhile the
 * window is suspended. The fields reloading, reloadStep, reloadCancelled and cancelMessagePending
 * carry its state between those functions and Update.
 */
#include "musicwindows/chooser/custom_bgm_select.h"

#include "app/input/input_actions.h"
#include "app/sound/sound_manager.h"
#include "data/windows/bgm_numbers.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "data/providers/im_resources.h"
#include "draw2d/providers/map_loop.h"
#include "music/slots/bgm_display.h"
#include "ui/providers/bgm_requests.h"
#include "music/slots/bgm_slots.h"
#include "data/providers/bgm_table.h"
#include "music/library/user_music_reload.h"
#include "musicwindows/settings/bgm_window_common.h"
#include "musicwindows/chooser/chooser_pointer.h"
#include "musicwindows/chooser/custom_bgm_select_draw.h"
#include "musicwindows/chooser/music_option_dialog.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/exec_tasks.h"
#include "ui/key_help.h"
#include "data/providers/sys_text.h"
#include "ui/task_factory.h"
#include "ui/task_manager.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

using namespace dialoginput;
using chooserpointer::Within;

// State flag that makes Update finish the window before it handles any input.
constexpr uint16_t kCloseRequest = 0x80;
constexpr const char* kNaizoLayout = "KZFK_DL_Select_Sys_BGM_Naizo";
constexpr const char* kRoboLayout = "KZFK_DL_Select_Sys_BGM_Robo";
constexpr const char* kReloadPopupLayout = "KZFK_DL_Ex_BGM_list_Update";
constexpr int kCancelMessageLines = 4;
constexpr int32_t kCancelMessageFrames = 480;
// The built-in list's rows under the mouse: x in (-0.65, 0.35), row k at y in (0.09 k - 0.385, 0.09 (k + 1) - 0.385).
constexpr float kBuiltInLeft = -0.65f;
constexpr float kBuiltInRight = 0.35f;
constexpr float kBuiltInTop = -0.385f;
constexpr float kBuiltInRowHeight = 0.09f;

CustomBgmRow Caption(int32_t group, int32_t alternate) {
    CustomBgmRow row;
    row.text = GetBgmGroupName(group);
    row.kind = kCustomBgmCaption;
    row.group = group;
    row.alternate = alternate;
    return row;
}

// True when the next row would open a new page. It also holds for 0 rows, so a caller that may run
// before the first row checks for that itself.
bool PageEnded(int32_t rows) { return rows % kCustomBgmBuiltInRowsPerPage == 0; }

// The row under the pointer on the cursor's page; -1 when none.
int32_t BuiltInRowAt(const PagedListCursor& cursor, const chooserpointer::Pointer& p) {
    if (!Within(p.x, kBuiltInLeft, kBuiltInRight)) return -1;
    const int32_t rows = cursor.RowsOnPage(cursor.page);
    for (int32_t k = 0; k < rows; ++k) {
        // For y = -0.2, row 2 matches: its top is 0.18 - 0.385 = -0.205 and its end is -0.115. A
        // point exactly on a border belongs to neither row.
        const float top = kBuiltInRowHeight * static_cast<float>(k) + kBuiltInTop;
        if (Within(p.y, top, top + kBuiltInRowHeight)) return k;
    }
    return -1;
}

// StartCustomListReload put the window's address into this word as an integer; it must come back
// as that same class, not as a base of it.
KZT_UIT_CustomBGMSelect* ChooserOf(const uint64_t* userWord) {
    return userWord != nullptr ? reinterpret_cast<KZT_UIT_CustomBGMSelect*>(static_cast<uintptr_t>(*userWord))
                               : nullptr;
}

}  // namespace

// Walks the selectable BGMs once and emits captions, random rows and tracks; with a null out it
// only counts. A caption comes wherever the group changes, so a group whose BGMs are not adjacent
// in the list would get several.
int32_t BuildCustomBgmRows(int32_t mode, CustomBgmRow* out) {
    std::array<const BgmRow*, kBgmListCapacity> entries{};
    std::array<int32_t, kBgmListCapacity> ids{};
    const int32_t count = ListSelectableBgm(entries.data(), kBgmRowCount, ids.data(), 0);
    const char* randomText = GetSysTextLine("BTKW_BSTL_RANDOM_GROUP", 0);
    int32_t rows = 0;
    const auto add = [&](const CustomBgmRow& row) {
        if (out != nullptr) out[rows] = row;
        // Counts without an output too, because the page breaks depend on rows and both walks have
        // to place them alike.
        ++rows;
    };
    int32_t group = -1;
    for (int32_t k = 0; k < count; ++k) {
        const BgmRow& entry = *entries[static_cast<std::size_t>(k)];
        const int32_t id = ids[static_cast<std::size_t>(k)];
        const int32_t alternate = IsAlternateBgmRow(entry) ? 1 : 0;
        // The page is full and the group goes on, so its caption is repeated on top of the next
        // page. If pages held 10 rows, a track that would have had index 10 moves to 11 behind the
        // caption.
        if (rows > 0 && PageEnded(rows) && entry.group == group) add(Caption(group, alternate));
        if (entry.group != group) {
            add(Caption(entry.group, alternate));
            // A caption on a page's last row is repeated at the top of the next page, where its BGMs are.
            if (PageEnded(rows) && group >= 0) add(Caption(entry.group, alternate));
            // Set only after the repeat test above, which needs the previous group: that is still
            // -1 at the first caption.
            group = entry.group;
            // A random row needs at least two BGMs in the group, hence the look at the next entry.
            // As this group's tracks are then sure to follow, a random row that fills the page can
            // be followed by the caption right away.
            if (mode == 1 && k + 1 < count && entries[static_cast<std::size_t>(k) + 1]->group == group) {
                CustomBgmRow random;
                random.text = randomText;
                random.kind = kCustomBgmRandom;
                random.group = group;
                random.value = kBgmValueFirstGroup + group;
                add(random);
                if (PageEnded(rows)) add(Caption(group, alternate));
            }
        }
        CustomBgmRow track;
        track.text = GetBgmRowName(entry);
        track.kind = kCustomBgmTrack;
        track.group = group;
        track.value = id;
        track.alternate = alternate;
        track.userFile = GetReplacementFile(id) != nullptr ? 1 : 0;
        // A stored id other than the BGM's own means that it is replaced. Both marks are taken
        // while the rows are built, and a later change shows in them only after a rebuild.
        track.replaced = GetReplacementBgmId(id) != id ? 1 : 0;
        add(track);
    }
    return rows;
}

int32_t LookupReplacementBgmId(int32_t id) { return GetReplacementBgmId(id); }
const char* LookupReplacementFile(int32_t id) { return GetReplacementFile(id); }

// ---- the window ---------------------------------------------------------------------------------------------------

void KZT_UIT_CustomBGMSelect::BuildBuiltInRows() {
    // Counted by the same walk first, so the array always holds what the walk writes.
    const int32_t count = BuildCustomBgmRows(mode, nullptr);
    rows.assign(static_cast<std::size_t>(count), CustomBgmRow{});
    rowCount = BuildCustomBgmRows(mode, rows.data());
}

void KZT_UIT_CustomBGMSelect::PlaceBuiltInCursor(int32_t value) {
    for (int32_t i = 0; i < rowCount; ++i) {
        const CustomBgmRow& row = rows[static_cast<std::size_t>(i)];
        // Captions are skipped because their value names no BGM. Without a match the cursor stays
        // where it is.
        if (row.kind != kCustomBgmCaption && row.value == value) {
            builtInCursor.SetIndex(i);
            return;
        }
    }
}

KZT_UIT_CustomBGMSelect::KZT_UIT_CustomBGMSelect() {
    drawBuiltInList = DrawBuiltInListBody;
    drawUserList = DrawUserListBody;
    listContext = static_cast<KZT_UITask*>(this);
}

int KZT_UIT_CustomBGMSelect::Open(void* parameters, const KZT_TagCoordSet* openLink) {
    TakeOpenLink(openLink);
    static const BgmChoiceRequest kNoRequest{};
    const BgmChoiceRequest& request =
        parameters != nullptr ? *static_cast<const BgmChoiceRequest*>(parameters) : kNoRequest;
    result = request.result;
    if (result != nullptr) {
        // done starts at 0, so a cancelled window leaves a result that says nothing was chosen.
        // The fields that describe the target are handed back with it.
        result->done = 0;
        result->slotFlag = request.slotFlag;
        result->unit = request.unit;
        result->weaponNumber = request.weaponNumber;
        result->weapon = request.weapon;
    }
    mode = request.mode == 1 ? 1 : 0;
    // tab indexes the cursor arrays and the trees, so a value outside the range must not get
    // through.
    tab = std::clamp(request.tab, 0, kCustomBgmTabCount - 1);
    listShown = request.hasUserFile != 0 ? 1 : 0;
    InitUserListCursors(*this);

    builtInCursor.Init(0, 0, kCustomBgmBuiltInRowsPerPage, 1, 0);
    // The rows depend on mode, so this has to follow its assignment. The cursor learns the count
    // once the rows exist, and only then can PlaceBuiltInCursor set an index.
    BuildBuiltInRows();
    builtInCursor.SetCount(rowCount);

    targetTitle = request.title;
    robotId = request.robotId;
    weapon = request.weapon;
    presetId = request.presetId;
    titleIsUserFile = request.currentCustom;
    alternate = request.currentAlternate;
    groupCaption = request.currentCaption;
    currentTitle = request.currentTitle;
    requestedFile = request.hasUserFile != 0 ? request.file : nullptr;

    if (listShown == 1) {
        // A requested file opens the track level with its record selected. Tab 0 has no group
        // level, since it lists one tree of all tracks. Other tabs keep the level they have.
        if (requestedFile != nullptr) {
            SelectRecordInLists(*this, FindUserMusicRecord(requestedFile));
            trackLevel = 1;
        } else if (tab == 0) {
            trackLevel = 1;
        }
    } else {
        PlaceBuiltInCursor(request.currentValue);
    }

    builtInRowPitch = 0;
    userRowPitch = 0;
    if (const KZT_Skin* skin = GetSystemSkin()) {
        // Both modes measure the row heights in the same layout; without a skin they stay 0.
        builtInRowPitch = skin->GetTextHeightByName(kNaizoLayout, 7, 2, 1);
        userRowPitch = skin->GetTextHeightByName(kNaizoLayout, 7, 3, 0);
    }
    reloading = 0;
    reloadCancelled = 0;
    cancelMessagePending = 0;
    reloadByListKey = 0;
    reloadFrames = 0;
    popupCountdown = 0;
    reloadStep = 0;
    StartSlide(*this, 1, 0.0f, -0.1f, 0.0f, 0.0f, 0);
    return 0;
}

void KZT_UIT_CustomBGMSelect::Close(int) { RequestMapViewHidden(false); }

int KZT_UIT_CustomBGMSelect::OnMessage(int message, int operation, void* value) {
    // The base class goes first, and a message it handles is not looked at again.
    if (KZT_UITask::OnMessage(message, operation, value) != 0) return 1;
    if (message == 0 && operation == kSelectUserRecordOp) {
        SelectRecordInLists(*this, static_cast<const UserMusicRecord*>(value));
        return 1;
    }
    return 0;
}

// Callback for the list cursor; 1 marks a row it must not rest on. window must point to the
// chooser itself, as the cast from void* adjusts nothing. In an empty list this answers 1 for any
// row, so a search for a track has to be bounded by rowCount.
int KZT_UIT_CustomBGMSelect::IsCaptionRow(int32_t row, void* window) {
    const auto* w = static_cast<const KZT_UIT_CustomBGMSelect*>(window);
    if (w == nullptr || w->rowCount <= 0) return 1;
    if (row < 0 || row >= w->rowCount) return 0;
    return w->rows[static_cast<std::size_t>(row)].kind == kCustomBgmCaption ? 1 : 0;
}

// The pointer goes into rows and is stale once the rows are rebuilt.
const CustomBgmRow* KZT_UIT_CustomBGMSelect::CursorRow() const {
    const int32_t index = builtInCursor.Index();
    if (index < 0 || index >= rowCount) return nullptr;
    return &rows[static_cast<std::size_t>(index)];
}

const PagedListCursor& KZT_UIT_CustomBGMSelect::ActiveCursor() const {
    if (listShown == 0) return builtInCursor;
    return trackLevel != 0 ? trackCursors[tab] : groupCursors[tab];
}

int KZT_UIT_CustomBGMSelect::Finish() {
    if (parent != nullptr) NotifyParent(this, bgmwindows::kFinished);
    return 1;
}

int KZT_UIT_CustomBGMSelect::Update(int) {
    RequestMapViewHidden(false);
    if ((stateFlags & kCloseRequest) != 0) return Finish();
    if ((stateFlags & kTaskInputOff) == 0) {
        DrawIntermissionBg();
        reloadByListKey = 0;
        // Checked on each frame with input, so the window falls back to the built-in list when the
        // user's lists are gone.
        if (!UserListAvailable()) listShown = 0;
        if (GetSoundManager().IsSoundIdle() != 0) {
            if (!Triggered(kSpecial1)) {
                const int ended = listShown == 0 ? UpdateBuiltInList() : UpdateUserList(*this);
                if (ended == 1) return Finish();
            } else if (HasCustomBgmList()) {
                PlayCue(kCueDecide);
                listShown = listShown == 0 ? 1 : 0;
            } else {
                // Tells ReloadFinish to show the user's list, which is what this key asked for. If
                // no reload starts, the next frame with input clears it again.
                reloadByListKey = 1;
                PlayBuiltInBgm(kReloadBgmId, 0, 0);
                StartCustomListReload(this);
            }
        }
    }
    if ((stateFlags & kTaskDrawOff) != 0) {
        // While a reload runs, its popup stands in for the window; afterwards a cancelled reload
        // gets its message here. With neither, as under the music option dialog, this window draws
        // nothing.
        if (reloading != 0) {
            DrawIntermissionBg();
            ++reloadFrames;
            DrawChooserPart(*this, kReloadPopupLayout, kReloadPopupCallbacks);
        } else if (cancelMessagePending != 0) {
            DrawIntermissionBg();
            ShowCancelMessage();
        }
        return 0;
    }
    DrawChooserPart(*this, mode == 1 ? kRoboLayout : kNaizoLayout, kCustomBgmWindowCallbacks);
    if (popupCountdown != 0) {
        // 0 means no popup. A value from 2 up drops by one each frame and then holds at 1, where
        // the popup runs every frame. From 3, this frame leaves 2 without running it, and the next
        // reaches 1 and runs it.
        const int32_t before = popupCountdown;
        if (popupCountdown >= 2) --popupCountdown;
        if (before == 2 || popupCountdown == 1) return RunTrackPopup();
    }
    return 0;
}

void KZT_UIT_CustomBGMSelect::ShowCancelMessage() {
    const char* key = "BTKW_RELOADCUSTOMLIST_CANCEL_1";
    std::array<const char*, kCancelMessageLines> lines{};
    // The array holds four lines, so a longer message is cut.
    const int count = std::clamp(GetSysTextLineCount(key), 0, kCancelMessageLines);
    for (int i = 0; i < count; ++i) lines[static_cast<std::size_t>(i)] = GetSysTextLine(key, i);
    // The report wakes the window when it closes; without one the window wakes at once.
    if (OpenReportDialog(this, lines.data(), count, nullptr, false, 0, kCancelMessageFrames) == nullptr) {
        RemoveStateFlags(kTaskSuspended);
    }
    // Cleared whether or not a report opened, so that the message is not opened again on the next
    // frame.
    reloadCancelled = 0;
    cancelMessagePending = 0;
}

int KZT_UIT_CustomBGMSelect::RunTrackPopup() {
    // -2 leaves the popup, 0 chooses the track, 1 opens its options, and other values keep the
    // popup running. The return value becomes Update's, so 1 ends the window.
    switch (UpdateTrackActionPopup()) {
    case -2:
        popupCountdown = 0;
        RemoveStateFlags(kTaskInputOff);
        return 0;
    case 0: {
        popupCountdown = 0;
        const UserMusicRecord* record = GetCurrentUserRecord(*this);
        if (record == nullptr) {
            // No track under the cursor: nothing to choose, back to the list.
            PlayCue(kCueRefuse);
            RemoveStateFlags(kTaskInputOff);
            return 0;
        }
        if (result != nullptr) {
            result->done = 1;
            result->userFile = 1;
            // A user file has no BGM id here, so a reader of the result has to go by record.
            result->value = -1;
            result->record = record;
        }
        PlayCue(kCueDecide);
        if (parent != nullptr) {
            // Goes out before the finish notice, so the parent knows of the choice when it learns
            // that the window ends.
            parent->OnMessage(0, kBgmChoiceWrittenOp, nullptr);
            NotifyParent(this, bgmwindows::kFinished);
        }
        return 1;
    }
    case 1:
        popupCountdown = 0;
        // Input stays off, as the dialog takes over; OpenMusicOptions turns it back on when it
        // cannot open one.
        OpenMusicOptions();
        return 0;
    default:
        return 0;
    }
}

void KZT_UIT_CustomBGMSelect::OpenMusicOptions() {
    UserMusicRecord* record = GetCurrentUserRecord(*this);
    if (record == nullptr || owner == nullptr) {
        // Nothing to edit: back to the list.
        PlayCue(kCueRefuse);
        RemoveStateFlags(kTaskInputOff);
        return;
    }
    GetSoundManager().StopBgm(0);
    PlayUserMusicAsBgm(record->path, kUserMusicPreviewId, 0, 0);
    auto* dialog = static_cast<KZT_UIT_MusicOptionDialog*>(OpenUITask(*owner, kMusicOptionDialogKind, record, &link));
    if (dialog == nullptr) {
        RemoveStateFlags(kTaskInputOff);
        return;
    }
    dialog->parent = this;
    // The dialog gets the whole group the track stands in. On tab 0 that is the root of the
    // all-tracks tree; on the other tabs it is the child the group cursor points at, which may be
    // missing.
    if (trackLevel != 0 && trackCursors[tab].itemCount >= 1) {
        CustomBgmListSet& lists = GetCustomBgmLists();
        const MusicTreeNode* group = tab == 0 ? &lists.trees[kAllTracksTree].root
                                              : MusicTreeChild(&lists.trees[tab].root, groupCursors[tab].Index());
        if (group != nullptr) dialog->SetTracks(*group, record);
    }
    AddStateFlags(kTaskDrawOff);
}

// ---- the built-in list --------------------------------------------------------------------------------------------

bool KZT_UIT_CustomBGMSelect::HandleBuiltInListMouse() {
    const chooserpointer::Pointer p = chooserpointer::Read();
    if (!p.active) return false;
    PagedListCursor& cursor = builtInCursor;
    const auto settleOnTrack = [&](int direction) {
        int32_t index = cursor.Index();
        // Steps off a caption in the direction of travel and, if the list ends there, searches
        // forward instead. From a caption at index 0 with direction -1 the first loop cannot move,
        // and the second goes on to index 1.
        while (IsCaptionRow(index, this) != 0 && index + direction >= 0 && index + direction < rowCount) {
            index += direction;
        }
        while (IsCaptionRow(index, this) != 0 && index + 1 < rowCount) ++index;
        cursor.SetIndex(index);
    };
    const auto turnPage = [&](int32_t page, int direction) {
        const int32_t rowKept = cursor.row;
        // Keeps the row on the new page but stops at the end of the list. With 10 rows a page and
        // 34 rows in all, page 3 and row 7 give 37, which becomes 33.
        cursor.SetIndex(std::min(page * cursor.rowsPerPage + rowKept, rowCount - 1));
        settleOnTrack(direction);
    };
    if (p.click) {
        const int32_t k = BuiltInRowAt(cursor, p);
        if (k >= 0) {
            const int32_t before = cursor.row;
            // The row is set on trial because IsCaptionRow needs the list index, which the cursor
            // derives from its page and row; a caption puts the old row back.
            cursor.row = k;
            if (IsCaptionRow(cursor.Index(), this) != 0) {
                cursor.row = before;
                return false;
            }
            return true;
        }
        const int arrow = chooserpointer::PageArrowAt(p);
        if (arrow < 0 && cursor.page > 0) turnPage(cursor.page - 1, -1);
        if (arrow > 0 && cursor.page < cursor.pageCount - 1) turnPage(cursor.page + 1, 1);
        return false;
    }
    if (p.wheel != 0 && cursor.pageCount > 1) {
        if (p.wheel < 0 && cursor.page < cursor.pageCount - 1) turnPage(cursor.page + 1, 1);
        if (p.wheel > 0 && cursor.page > 0) turnPage(cursor.page - 1, -1);
        return false;
    }
    if (p.moved) {
        const int32_t k = BuiltInRowAt(cursor, p);
        if (k >= 0 && k != cursor.row) {
            const int32_t before = cursor.row;
            cursor.row = k;
            if (IsCaptionRow(cursor.Index(), this) != 0) {
                cursor.row = before;
            } else {
                PlayCue(kCueCursor);
                ResetPulseTimer(bgmwindows::kRowPulseTimer);
            }
        }
    }
    return false;
}

// The decide cue for the choice, and once more when a result is written.
void KZT_UIT_CustomBGMSelect::WriteBuiltInChoice() {
    PlayCue(kCueDecide);
    const CustomBgmRow* row = CursorRow();
    if (row != nullptr && result != nullptr) {
        result->done = 1;
        result->userFile = 0;
        // On a random row this is kBgmValueFirstGroup plus the group, on a track row the BGM id.
        result->value = row->value;
        result->record = nullptr;
        PlayCue(kCueDecide);
    }
    // Goes out even when there was no row or no result to write.
    if (parent != nullptr) parent->OnMessage(0, kBgmChoiceWrittenOp, nullptr);
}

void KZT_UIT_CustomBGMSelect::PreviewBuiltIn() {
    const CustomBgmRow* row = CursorRow();
    if (row == nullptr) return;
    GetSoundManager().StopBgm(0);
    // A value above the highest BGM id names no single BGM to play, so it is refused; the running
    // music has been stopped by then.
    if (row->value > bgmwindows::kHighestBgmId) {
        PlayCue(kCueRefuse);
    } else if (mode == 1) {
        PlayBgmById(row->value, 0, 0);
    } else {
        PlayBuiltInBgm(row->value, 0, 0);
    }
}

int KZT_UIT_CustomBGMSelect::UpdateBuiltInList() {
    // The mouse goes first, so a click has already moved the cursor when WriteBuiltInChoice reads
    // the row under it.
    const bool clicked = HandleBuiltInListMouse();
    if (Triggered(kActionStart)) {
        PlayCue(kCueDecide);
        PlayBuiltInBgm(kReloadBgmId, 0, 0);
        // StartCustomListReload returns 0 in every case, so the window stays open.
        return StartCustomListReload(this);
    }
    if (Triggered(kOk) || clicked) {
        WriteBuiltInChoice();
        return 1;
    }
    if (Triggered(kCancel)) {
        PlayCue(kCueCancel);
        return 1;
    }
    if (Triggered(kActionSpecial2)) {
        PreviewBuiltIn();
        return 0;
    }
    if (Triggered(kActionHelp)) {
        OpenHelpMessage("KHKW_IN_BGM_LIST");
        return 0;
    }
    const int32_t before = builtInCursor.Index();
    builtInCursor.HandleInput(IsCaptionRow, this, 0);
    if (builtInCursor.Index() != before) {
        PlayCue(kCueCursor);
        ResetPulseTimer(bgmwindows::kRowPulseTimer);
    }
    return 0;
}

// ---- the reload ---------------------------------------------------------------------------------------------------

int StartCustomListReload(KZT_UITask* task) {
    if (task == nullptr || task->owner == nullptr || task->kind != kCustomBgmSelectKind) return 0;
    auto* window = dynamic_cast<KZT_UIT_CustomBGMSelect*>(task);
    if (window == nullptr) return 0;
    ExFuncExecParams params;
    params.step = ReloadStep;
    // ReloadStep answers 1 when it is through, and that is the value given here as the one to wait
    // for.
    params.expected = 1;
    params.done = ReloadFinish;
    // The window travels as an integer, once for the step and once for the finish.
    params.userWord1 = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(window));
    params.userWord2 = params.userWord1;
    ExFuncExecParams* pointer = &params;
    // The child first: without it nothing would poll the reload (nor unlock the soft reset), so none starts.
    auto* child =
        static_cast<KZT_UIT_ExFuncExec*>(OpenUITask(*window->owner, kExFuncExecTask, &pointer, &window->link));
    if (child == nullptr) return 0;
    child->opened = 0;  // the window learns of the end from ReloadFinish alone
    child->parent = window;
    StartUserMusicReload();
    window->reloadCancelled = 0;
    window->cancelMessagePending = 0;
    // 1 and not 0, because the reload has just been started and ReloadStep can poll at once.
    window->reloadStep = 1;
    window->AddStateFlags(kTaskSuspended);
    window->reloading = 1;
    window->reloadFrames = 0;
    return 0;
}

int ReloadStep(uint64_t* userWord, KZT_UITask*) {
    KZT_UIT_CustomBGMSelect* window = ChooserOf(userWord);
    if (window == nullptr) return 1;
    switch (window->reloadStep) {
    case 0:
        window->reloadStep = 1;
        return 0;
    case 1: {
        const int polled = PollUserMusicReload();
        // Both 1 and 2 end the reload, 2 as a cancelled one. The lists are rebuilt in either case,
        // and the next call then returns 1.
        if (polled == 1 || polled == 2) {
            window->reloadCancelled = polled == 2 ? 1 : 0;
            CustomBgmListSet& lists = GetCustomBgmLists();
            lists.AllocatePools();
            lists.Build();
            window->reloadStep = 2;
        }
        return 0;
    }
    default:
        return 1;  // the list set is never busy
    }
}

int ReloadFinish(uint64_t* userWord, KZT_UITask*) {
    KZT_UIT_CustomBGMSelect* window = ChooserOf(userWord);
    if (window == nullptr) return 1;
    // The lists were rebuilt, so the old cursor counts and positions may no longer fit them.
    InitUserListCursors(*window);
    window->reloading = 0;
    window->reloadFrames = 0;
    if (window->reloadByListKey != 0) window->listShown = 1;
    window->reloadByListKey = 0;
    if (window->parent != nullptr) window->parent->OnMessage(0, kUserMusicReloadedOp, nullptr);
    // A cancelled reload leaves its message to Update, which opens it now that reloading is 0.
    window->cancelMessagePending = window->reloadCancelled;
    // A pending message keeps the window hidden; its report wakes the window when it closes.
    if (window->cancelMessagePending == 0) window->RemoveStateFlags(kTaskSuspended);
    return 1;
}

void FormatReloadProgress(int32_t frames, char* out, std::size_t size) {
    if (out == nullptr || size == 0) return;
    const char* line = GetSysTextLine("BTKW_BSTL_REFLESH_NOW", 0);
    const char* dot = GetSysTextLine("BTKW_BSTL_DOT", 0);
    const int32_t t = std::max(frames, 0);
    // This is t / 30 modulo 6: one more dot every 30 frames, from 0 to 5, starting over after 180.
    // Frame 100 gives 3 dots, frame 170 gives 5 and frame 200 gives 6 - 6 = 0.
    const int32_t dots = t / 30 - 6 * (t / 180);
    int written = std::snprintf(out, size, "%s", line != nullptr ? line : "");
    // snprintf returns the length it wanted to write, so written can exceed the buffer; the size
    // test ends the loop before out + written would leave it.
    for (int32_t i = 0; i < dots && written >= 0 && static_cast<std::size_t>(written) < size; ++i) {
        written += std::snprintf(out + written, size - static_cast<std::size_t>(written), "%s", dot != nullptr ? dot : "");
    }
}

void RegisterCustomBgmTaskClasses() {
    // Both windows are opened by their kind, so this has to run before OpenUITask is asked for
    // either.
    RegisterUITaskClass<KZT_UIT_CustomBGMSelect>(kCustomBgmSelectKind);
    RegisterUITaskClass<KZT_UIT_MusicOptionDialog>(kMusicOptionDialogKind);
}
