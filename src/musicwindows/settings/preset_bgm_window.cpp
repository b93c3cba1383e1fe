/*
 * Runs the window in which a built-in BGM is given a replacement, from building the list to
 * reporting changes on leaving. BuildRows caches titles and current replacements in rows, SortRows
 * reorders them, and the skin callbacks draw from that cache, so code that changes a replacement
 * must also refresh its row. Row 0 is the reset row, which fixedRows keeps out of sorting,
 * refreshing and applying. The chooser is given choice for its result, which is taken over when
 * the assignment message arrives; Special1 goes through the same ApplyChoice.
 */
#include "musicwindows/settings/preset_bgm_window.h"

#include "app/input/input_actions.h"
#include "app/sound/sound_manager.h"
#include "base/pulse_timers.h"
#include "data/windows/bgm_numbers.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/image_part.h"
#include "data/providers/im_resources.h"
#include "music/screens/bgm_title_draw.h"
#include "unitdev/lists/list_row_draw.h"
#include "music/slots/bgm_display.h"
#include "ui/providers/bgm_requests.h"
#include "music/screens/bgm_select_window.h"
#include "music/slots/bgm_slots.h"
#include "data/providers/bgm_table.h"
#include "musicwindows/settings/bgm_target_list.h"
#include "musicwindows/settings/bgm_window_common.h"
#include "map/providers/script_bgm.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/key_help.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using namespace dialoginput;
using namespace bgmwindows;

constexpr int32_t kPresetSelectionKind = 2;
constexpr int32_t kSortModes = 3;
constexpr const char* kPresetLayoutKey = "KZFK_List_Sys_BGM_Target_Oki";
constexpr float kPresetPointerArea[4] = {-0.95f, -0.58f, 2.0f, 0.113f};

// The texts compared byte by byte (unsigned); a missing text compares equal to anything.
bool TextBefore(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return false;
    return std::strcmp(a, b) < 0;
}

// The title as sort mode 2 sees it: a file's tag text is looked up by preset id, while a built-in
// replacement's name is the one cached in the row.
const char* ShownReplacementTitle(const PresetBgmRow& row) {
    if (row.replacementFile != nullptr) return GetReplacementTagText(row.presetId);
    return row.replacementTitle;
}

bool ComparePresetRows(int32_t mode, const PresetBgmRow& a, const PresetBgmRow& b) {
    switch (mode) {
    case 1:
        if (a.row == nullptr || b.row == nullptr) return false;
        return TextBefore(a.presetTitle, b.presetTitle);
    case 2:
        return TextBefore(ShownReplacementTitle(a), ShownReplacementTitle(b));
    default:
        return a.presetId < b.presetId;
    }
}

// Reads the stored replacement back into the row. presetId and presetTitle must be filled first:
// with a file, the preset's own title is copied in as the replacement title and the id becomes -1.
void RefreshReplacement(PresetBgmRow& row) {
    row.replacementFile = GetReplacementFile(row.presetId);
    if (row.replacementFile == nullptr) {
        row.SetReplacement(GetReplacementBgmId(row.presetId));
    } else {
        row.replacementId = -1;
        CopyTextBounded(row.replacementTitle, row.presetTitle, sizeof row.replacementTitle);
    }
}

// ---- drawing ----------------------------------------------------------------------------------------------------

void DrawPresetRow(KZT_Skin& skin, SkinRecord part, const PresetBgmRow& row, DrawParam* param) {
    // The reset row has no table entry, so it draws three fixed texts and leaves before row.row is
    // dereferenced.
    if (row.row == nullptr) {
        listdraw::Text(skin, part, 0, GetSysText("BTKW_REPBGM_RESET_NAME", 0), param);
        listdraw::Text(skin, part, 2, GetSysText("BTKW_REPBGM_RESET_TITLE", 0), param);
        listdraw::Text(skin, part, 5, GetSysText("BTKW_REPBGM_RESET_MARK", 0), param);
        return;
    }
    DrawBgmTitleInTextPart(false, GetBgmRowName(*row.row), TextOf(skin, part, 0), param, GetSubPartWidth(part, 0),
                           TextOf(skin, part, row.row->mark != 0 ? 1 : 0));
    bool alternate = false;
    // A copy, so that a colour set for the replacement title does not carry over to the mark and
    // image drawn later with param.
    DrawParam title = *param;
    ApplyReplacedMarkColour(false, row.presetId, &title);  // a file or another BGM: palette colour 5
    if (row.replacementFile != nullptr) {
        // A file without a tag title shows the BTKW_EMPTY text. alternate stays false for files,
        // so the mark and image are the non-alternate ones.
        const char* tag = GetReplacementTagText(row.presetId);
        DrawBgmTitleInTextPart(true, tag != nullptr && tag[0] != '\0' ? tag : GetSysText("BTKW_EMPTY", 0),
                               TextOf(skin, part, 2), &title, GetSubPartWidth(part, 1), TextOf(skin, part, 4));
    } else {
        const BgmRow* replacement = row.replacementId >= 0 ? FindBgmEntryByKey(row.replacementId) : nullptr;
        alternate = replacement != nullptr && IsAlternateBgmRow(*replacement);
        const int style = replacement != nullptr && replacement->mark != 0 ? 3 : 2;
        DrawBgmTitleInTextPart(false, row.replacementTitle, TextOf(skin, part, 2), &title, GetSubPartWidth(part, 1),
                               TextOf(skin, part, style));
    }
    DrawMusicMark(alternate, TextOf(skin, part, 5), param);
    listdraw::Image(skin, part, 0, alternate ? 1 : 0, param);
}

// Skin callback 1: the rows of the current page.
void DrawPresetRows(SkinRecord cell, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    KZT_UIT_ReplacePresetBGM* w = DrawnTask<KZT_UIT_ReplacePresetBGM>(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (skin == nullptr || w == nullptr || part == nullptr) return;
    // Pages count from 0: with 10 rows a page, page 2 starts at row 20, and a list of 23 rows then
    // draws three and stops.
    const int32_t first = w->cursor.page * kPresetRowsPerPage;
    DrawParam row = *param;
    for (int32_t i = 0; i < kPresetRowsPerPage && first + i < static_cast<int32_t>(w->rows.size());
         ++i, row.y += w->rowPitch) {
        DrawPresetRow(*skin, part, w->rows[static_cast<std::size_t>(first + i)], &row);
    }
}

// Skin callback 2: the description or group of the row under the cursor, the sort tabs and the page numbers.
void DrawPresetPanes(SkinRecord cell, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    KZT_UIT_ReplacePresetBGM* w = DrawnTask<KZT_UIT_ReplacePresetBGM>(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (skin == nullptr || w == nullptr || part == nullptr) return;
    // Three cases follow: the reset row shows its description, a preset shows an image and, if its
    // group is in the table, the group name, and an index outside the list leaves the pane empty.
    const int32_t index = w->cursor.Index();
    const PresetBgmRow* row =
        index >= 0 && index < static_cast<int32_t>(w->rows.size()) ? &w->rows[static_cast<std::size_t>(index)] : nullptr;
    if (SkinRecord pane = skin->GetSubPartTarget(skin->FindSubPart(part, skinfmt::kTablePartGroup, 0))) {
        if (row != nullptr && row->row == nullptr) {
            listdraw::Text(*skin, pane, 1, GetSysTextLine("BTKW_REPBGM_RESET_DESC", 0), param);
        } else if (row != nullptr) {
            listdraw::Image(*skin, pane, 0, 0, param);
            if (IsBgmGroupInTable(row->row->group)) {
                listdraw::Text(*skin, pane, 0, GetBgmGroupName(row->row->group), param);
            }
        }
    }
    if (SkinRecord tabs = skin->GetSubPartTarget(skin->FindSubPart(part, skinfmt::kTablePartGroup, 1))) {
        for (int32_t tab = 0; tab < kSortModes; ++tab) listdraw::Image(*skin, tabs, tab, tab == w->sortMode, param);
    }
    int32_t values[2] = {w->cursor.page + 1, w->cursor.pageCount};
    listdraw::ValueElement(*skin, part, 0, values, param);
}

constexpr SkinCallback kPresetCallbacks[] = {nullptr, DrawPresetRows, DrawPresetPanes,
                                              DrawPulsedCursorRow<KZT_UIT_ReplacePresetBGM>, DrawFramedPartElements};

}  // namespace

int32_t PresetBgmRow::SetReplacement(int32_t id) {
    // Emptied before the lookup, so that a negative id, an unknown id or an entry without a name
    // leaves no text from the previous replacement behind.
    replacementTitle[0] = '\0';
    replacementId = id;
    if (id >= 0) {
        const BgmRow* entry = FindBgmEntryByKey(id);
        const char* name = entry != nullptr ? GetBgmRowName(*entry) : nullptr;
        if (name != nullptr) CopyTextBounded(replacementTitle, name, sizeof replacementTitle);
    }
    return id;
}

int KZT_UIT_ReplacePresetBGM::Open(void* parameters, const KZT_TagCoordSet* openLink) {
    TakeOpenLink(openLink);
    changed = 0;
    secondChanged = 0;
    choice = BgmChoiceResult{};
    const auto* word = static_cast<const int32_t*>(parameters);
    intermission = word != nullptr && (*word & kBgmOpenInIntermission) != 0 ? 1 : 0;
    rows.clear();
    sortMode = 0;
    // The order matters: the cursor needs the row count from BuildRows, and SortRows reads the
    // cursor. It starts on the reset row, so this first sort has no preset to follow.
    const int32_t count = BuildRows();
    cursor.Init(0, count, kPresetRowsPerPage, 0, 0);
    SortRows();
    rowPitch = MeasureBgmRowPitch(kPresetLayoutKey);
    KZT_UITask_Wnd::StartSlide(*this, 1, 0.0f, -0.1f, 0.0f, 0.0f, 0);
    return 0;
}

void KZT_UIT_ReplacePresetBGM::Close(int) {
    rows.clear();
    rows.shrink_to_fit();
}

// Returns the row count including the reset row: 25 listed BGM give 26 rows, with listed[0] in
// rows[1]. The replacement files are fetched again too, because the rows hold plain pointers to
// them.
int32_t KZT_UIT_ReplacePresetBGM::BuildRows() {
    const BgmRow* listed[kBgmListCapacity] = {};
    int32_t numbers[kBgmListCapacity] = {};
    const int32_t count = ListSelectableBgm(listed, kBgmRowCount, numbers, kPresetSelectionKind);
    rows.clear();
    fixedRows = 1;
    rows.resize(static_cast<std::size_t>(count + fixedRows));
    for (int32_t i = 0; i < count; ++i) {
        PresetBgmRow& row = rows[static_cast<std::size_t>(i + fixedRows)];
        row.row = listed[i];
        row.presetId = numbers[i];
        const char* name = listed[i] != nullptr ? GetBgmRowName(*listed[i]) : nullptr;
        CopyTextBounded(row.presetTitle, name, sizeof row.presetTitle);
        RefreshReplacement(row);
    }
    return count + fixedRows;
}

// Sorts the rows behind the fixed one and keeps the cursor on the same preset. The id is noted
// first because sorting moves the row contents: if preset 40 goes from index 3 to 12, the cursor
// is set to 12. On the reset row nothing is noted and the cursor stays.
void KZT_UIT_ReplacePresetBGM::SortRows() {
    const int32_t index = cursor.Index();
    const int32_t noted =
        index >= fixedRows && index < static_cast<int32_t>(rows.size()) ? rows[static_cast<std::size_t>(index)].presetId
                                                                        : -1;
    if (rows.size() > static_cast<std::size_t>(fixedRows)) {
        const int32_t mode = sortMode;
        std::sort(rows.begin() + fixedRows, rows.end(),
                  [mode](const PresetBgmRow& a, const PresetBgmRow& b) { return ComparePresetRows(mode, a, b); });
    }
    if (noted < 0) return;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].row != nullptr && rows[i].presetId == noted) cursor.SetIndex(static_cast<int32_t>(i));
    }
}

void KZT_UIT_ReplacePresetBGM::ApplyChoice(const BgmChoiceResult& result) {
    const int32_t index = cursor.Index();
    if (index < fixedRows || index >= static_cast<int32_t>(rows.size())) return;
    PresetBgmRow& row = rows[static_cast<std::size_t>(index)];
    const int32_t preset = row.presetId;
    const char* file = GetReplacementFile(preset);
    // Whether the result is a change must be settled before the writes below, since these tests
    // read the stored setting. A switch between file and built-in counts as one; two files are
    // compared by record and two built-in settings by resolved id, so choosing BGM 12 where 12 is
    // already set leaves changed as it was.
    if ((result.userFile != 0) != (file != nullptr)) {
        changed = 1;
    } else if (file != nullptr) {
        if (!IsSameUserMusicFile(result.record, file)) changed = 1;
    } else if (ResolveBgmId(kBgmSourceReplacement, nullptr, false, nullptr, preset) != result.value) {
        changed = 1;
    }
    if (result.userFile != 0) {
        SetReplacementFromRecord(preset, result.record);
        // replacementId and replacementTitle keep their old values here; while replacementFile is
        // set, drawing, sorting and OpenChoice go by the file instead.
        row.replacementFile = GetReplacementFile(preset);
        return;
    }
    ClearReplacementFile(preset);
    row.replacementFile = nullptr;
    ClearBgmReplacement(preset, result.value);
    // Read back from the store rather than taken from result.value, so the row shows what is now
    // in force.
    row.SetReplacement(GetReplacementBgmId(preset));
}

void KZT_UIT_ReplacePresetBGM::OpenChoice(PresetBgmRow& row) {
    // Static because the chooser is handed the address and runs on after this call. Clearing it on
    // each opening keeps out the file or value of the previous preset.
    static BgmChoiceRequest request;
    request = BgmChoiceRequest{};
    request.mode = 0;
    if (row.replacementFile != nullptr) {
        request.hasUserFile = 1;
        request.file = row.replacementFile;
    } else {
        request.currentValue = row.replacementId;
    }
    request.result = &choice;
    request.presetId = row.presetId;
    request.robotId = -1;
    request.currentAlternate = row.row != nullptr && IsAlternateBgmRow(*row.row) ? 1 : 0;
    const char* caption = row.row != nullptr ? GetBgmGroupName(row.row->group) : nullptr;
    request.currentCaption = caption != nullptr ? caption : "";
    request.currentTitle = row.presetTitle;
    KZT_UITask* task = owner != nullptr ? OpenUITask(*owner, kCustomBgmSelectKind, &request, &link) : nullptr;
    // The window is suspended only behind a chooser that opened; after a failed open it goes on
    // running.
    if (task != nullptr) {
        task->parent = this;
        AddStateFlags(kTaskSuspended);
    }
}

// The music request precedes the parent test, so it is made even for a window without a parent.
// The parent hears of changes before it hears of the finish.
void KZT_UIT_ReplacePresetBGM::Leave() {
    PlayCue(kCueCancel);
    if (InIntermission()) {
        RequestScriptBgm(-2, -1, 0);
    } else {
        RequestScriptBgm(-4, -5, 0);
    }
    if (parent == nullptr) return;
    if (changed != 0 || secondChanged != 0) parent->OnMessage(0, kBgmAssignmentChangedOp, nullptr);
    NotifyParent(this, kFinished);
}

int KZT_UIT_ReplacePresetBGM::Update(int) {
    // Sampled once at the start: a chooser or question opened further down may alter the flags,
    // and this value still gets the window drawn in that frame.
    const bool inputOn = (stateFlags & kTaskInputOff) == 0;
    if (inputOn) {
        const float* area = kPresetPointerArea;
        const bool clicked = cursor.HandlePointer(area[0], area[1], area[2], area[3], true, 0) == 1;
        // Read after HandlePointer, which can move the cursor, so that index and row belong to the
        // clicked row. row stays null on the reset row, and the branches below use that to tell it
        // from a preset.
        const int32_t index = cursor.Index();
        PresetBgmRow* row = index >= fixedRows && index < static_cast<int32_t>(rows.size())
                                ? &rows[static_cast<std::size_t>(index)]
                                : nullptr;
        if (GetSoundManager().IsSoundIdle() == 0) {
            // nothing while the sound manager is busy
        } else if (Triggered(kActionPrevious)) {
            // The sort mode wraps in both directions: 0 steps back to 2, and 2 steps forward to 0.
            sortMode = sortMode == 0 ? kSortModes - 1 : sortMode - 1;
            SortRows();
            PlayCue(kCueCursor);
        } else if (Triggered(kActionNext)) {
            sortMode = sortMode == kSortModes - 1 ? 0 : sortMode + 1;
            SortRows();
            PlayCue(kCueCursor);
        } else if (Triggered(kActionSpecial2)) {
            if (row != nullptr) {
                GetSoundManager().StopBgm(0);
                PlayBgmById(row->presetId, 0, 0);
            } else {
                PlayCue(kCueRefuse);
            }
        } else if (Triggered(kOk) || clicked) {
            if (row != nullptr) {
                OpenChoice(*row);
            } else {
                OpenBgmQuestion(*this, {"BTKW_REPLACEBGM_TODEFAULT", "BTKW_REPLACEBGM_TODEFAULT_CNF"},
                                OnResetAllPresetsConfirmed);
            }
            PlayCue(kCueDecide);
        } else if (Triggered(kSpecial1)) {
            if (row != nullptr) {
                // Putting a preset back is applied as a choice of its own id: preset 12 gets the
                // value 12. This relies on a default-constructed result naming no user file;
                // ApplyChoice then drops an existing file and sets changed if the setting was a
                // different one.
                BgmChoiceResult back;
                back.value = row->presetId;
                ApplyChoice(back);
            }
            PlayCue(kCueDecide);
        } else if (Triggered(kCancel)) {
            Leave();
            return kTaskFinished;
        } else if (Triggered(kActionHelp)) {
            OpenHelpMessage("KHKW_IN_BGM_CHANGE");
        } else if (Triggered(kActionStart)) {
            cursor.ToggleFirstLast();
            PlayCue(kCueCursor);
        } else {
            cursor.HandleInput(nullptr, nullptr, 0);
            if (cursor.Index() != index) {
                PlayCue(kCueCursor);
                ResetPulseTimer(kRowPulseTimer);
            }
        }
    }
    if (inputOn || (stateFlags & kTaskDrawOff) == 0) {
        DrawBgmWindow(*this, kPresetLayoutKey, kPresetCallbacks);
    }
    return 0;
}

int KZT_UIT_ReplacePresetBGM::OnMessage(int message, int operation, void* value) {
    // The base class gets the message first, and a nonzero answer from it ends the handling here.
    if (KZT_UITask::OnMessage(message, operation, value) != 0) return 1;
    if (message != 0) return 0;
    switch (operation) {
    case kBgmAssignmentChangedOp:
        // The result is taken from choice, not from value, and done keeps out a message without a
        // finished choice. Applying comes before sorting because ApplyChoice finds its row through
        // the cursor, and the new title can move that row in sort mode 2.
        if (choice.done != 0) {
            ApplyChoice(choice);
            SortRows();
        }
        return 1;
    case 13:
        changed = 1;
        return 1;
    case 15:
    case 17:
        secondChanged = 1;
        return 1;
    case kPresetRowsRebuiltOp:
    case 18:
        BuildRows();
        SortRows();
        return 1;
    default:
        return 0;
    }
}

// The window is found through the dialog's parent, which OpenBgmQuestion sets. The stored
// replacements are reset even without a window; with one, changed is set whether or not a preset
// had been replaced, and the cached rows are read again.
int KZT_UIT_ReplacePresetBGM::OnResetAllPresetsConfirmed(KZT_UITask* dialog) {
    auto* window = dialog != nullptr ? dynamic_cast<KZT_UIT_ReplacePresetBGM*>(dialog->parent) : nullptr;
    ResetBgmReplacements();
    if (window == nullptr) return 1;
    window->changed = 1;
    for (std::size_t i = static_cast<std::size_t>(window->fixedRows); i < window->rows.size(); ++i) {
        RefreshReplacement(window->rows[i]);
    }
    window->RemoveStateFlags(kTaskSuspended);
    return 1;
}
