/*
 * Runs two list dialogs of the map, the extra actions and the tactics, from filling to decision.
 * Each is a ListDialogDefinition whose function pointers tie its fill, input, decide and draw
 * routines together. For the extra actions, FillExActionList begins a selection for the squad,
 * ExActionListInput toggles rows in it, DecideExActions builds the plates of the selected rows,
 * and FinishExActions, handed over as callback, commits the selection. A decided tactic instead
 * goes into a shared block with which the map squad selection is opened. Input refuses rows by
 * their flags while drawing asks the selection functions directly, so the flags are refreshed
 * after a toggle.
 */
#include "base/design_screen.h"
#include "map/targets/ex_action_list.h"

#include <algorithm>
#include <array>

#include "base/pulse_timers.h"
#include "data/lists/unit_list_mng.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/squads/tag_dun.h"
#include "data/window_queries.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin.h"
#include "ui/providers/map_window_services.h"
#include "map/plates/tag_animation_sets.h"
#include "map/targets/target_commands.h"
#include "map/windows/command_list_panes.h"
#include "ui/providers/mini_info_window.h"
#include "rules/squads/ex_commands.h"
#include "data/providers/command_menu_row.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/dialog_panes.h"
#include "ui/exec_tasks.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"

namespace {

using namespace dialoginput;
using rask::mt::TagDun;

constexpr uint16_t kExActionCloseRequest = 0x80;
constexpr uint16_t kExListAlpha = 96;
// The two dim masks differ only in bit 0x20, and both are used together with kRowDimBrightness.
constexpr uint32_t kTooExpensiveDim = 0xc0;
constexpr uint32_t kUsedDim = 0xe0;
constexpr uint16_t kRowDimBrightness = 128;
constexpr int32_t kExActionPlateKind = 3;
constexpr int kUnitCommandMenuRow = 7;
constexpr int kListCursorPulseTimer = 1;

// Null for a null window or one of another dialog type, so callers have to test the result before
// they use it.
KZT_UIT_ListDialog* ExListOf(KZT_UIT_MultiLineSelectDlg* window) { return dynamic_cast<KZT_UIT_ListDialog*>(window); }
const char* TextOrBlank(const char* key, int line) {
    const char* text = GetSysText(key, line);
    return text != nullptr ? text : "";
}

// Row i disabled when its action is not available or too expensive.
void RefreshExActionRows(KZT_UIT_ListDialog* list) {
    for (int32_t i = 0; i < kExActionRows; ++i) {
        if (!IsExActionSelectable(i) || IsExActionUnaffordable(i)) {
            SetListRowFlags(list, i, kListItemDisabled);
        } else {
            ClearListRowFlags(list, i, kListItemDisabled);
        }
    }
}

bool AnyExActionSelected() {
    for (int32_t i = 0; i < kExActionRows; ++i) {
        if (IsExActionSelected(i)) return true;
    }
    return false;
}

// All edges are exclusive, so a point exactly between two rows hits neither. With areaTop -0.5 and
// areaRowHeight 0.135, y = -0.3 lies in row 1, which spans -0.365 to -0.23.
int32_t RowUnderExPointer(const KZT_UIT_MultiLineSelectDlg* window, const Pointer& pointer) {
    const float x = DesignXToSkinCentred(pointer.x);
    const float y = DesignYToSkinCentred(pointer.y);
    if (!(x > window->areaLeft && x < window->areaLeft + window->areaWidth)) return -1;
    for (int32_t i = 0; i < window->itemCount; ++i) {
        const float top = window->areaTop + static_cast<float>(i) * window->areaRowHeight;
        if (y > top && y < top + window->areaRowHeight) return i;
    }
    return -1;
}

// ---- drawing ---------------------------------------------------------------------------------------------------

void DrawExActionRows(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    KZT_UIT_ListDialog* list = CommandPaneList(param);
    SkinRecord part = ImagePartOf(skin, record);
    if (part == nullptr || list == nullptr) return;
    // The common state for the whole pane. The points, the rows and the closing images each start
    // from this copy, so the caller's parameters stay unchanged.
    DrawParam all = *param;
    all.alpha = kExListAlpha;
    all.flags |= drawflag::kAlpha;
    const int32_t remaining = GetRemainingTension();
    DrawParam points = all;
    // The remaining points are dimmed as soon as one action is selected.
    if (AnyExActionSelected()) {
        points.brightness = kRowDimBrightness;
        points.flags |= drawflag::kBrightness;
    }
    // With nothing left, no image is drawn for the points at all.
    if (remaining >= 1) skin->DrawImageSubPart(remaining, part, 0, &points);
    DrawParam row = all;
    const int32_t rows = std::min(list->itemCount, kExActionRows);
    for (int32_t i = 0; i < rows; ++i) {
        // A fresh copy for each row keeps the dimming of one row from carrying over to the next;
        // only y accumulates in row.
        DrawParam line = row;
        const bool unaffordable = IsExActionUnaffordable(i);
        if (unaffordable || IsExActionAlreadyActive(i) || !IsExActionSelectable(i)) {
            line.brightness = kRowDimBrightness;
            // Too expensive takes precedence: a row that is also active or unavailable still gets
            // the kTooExpensiveDim mask.
            line.flags |= unaffordable ? kTooExpensiveDim : kUsedDim;
        }
        skin->DrawTextSubPart(TextOrBlank(kExActionTexts[i].menuKey, 0), part, 0, &line, 0);
        skin->DrawTextSubPart("", part, 1, &line, 0);
        skin->DrawNumberSubPart(GetExActionCost(i), part, 0, &line);
        skin->DrawImageSubPart(IsExActionSelected(i) ? 1 : 0, part, 5, &line);
        row.y += list->rowPitch;
    }
    // These images are drawn with the unshifted parameters, so they differ by sub-part number and
    // not by a stepped y; five rows draw sub-parts 1 to 5.
    for (int32_t m = 1; m <= rows; ++m) skin->DrawImageSubPart(0, part, m, &all);
}

// Null without a list or with the cursor outside the table. That null is passed on to
// DrawCommandGuide as the key.
const char* ExGuideKey(const DrawParam* param) {
    KZT_UIT_ListDialog* list = CommandPaneList(param);
    const int32_t row = list != nullptr ? list->Cursor() : -1;
    return row >= 0 && row < kExActionRows ? kExActionTexts[row].guideKey : nullptr;
}
const char* TacticGuideKey(const DrawParam* param) {
    KZT_UIT_ListDialog* list = CommandPaneList(param);
    const int32_t row = list != nullptr ? list->Cursor() : -1;
    return row >= 0 && row < kTacticCount ? kTactics[row].guideKey : nullptr;
}
void DrawExGuideOneLine(SkinRecord r, DrawParam* p) { DrawCommandGuide(r, p, ExGuideKey(p), false); }
void DrawExGuideTwoLines(SkinRecord r, DrawParam* p) { DrawCommandGuide(r, p, ExGuideKey(p), true); }
void DrawTacticGuideOneLine(SkinRecord r, DrawParam* p) { DrawCommandGuide(r, p, TacticGuideKey(p), false); }
void DrawTacticGuideTwoLines(SkinRecord r, DrawParam* p) { DrawCommandGuide(r, p, TacticGuideKey(p), true); }

// The small window: the squad's first unit, its pilot's name (text 0) and values, and the squad's label (text 1).
void DrawExActionSquadCard(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    KZT_UIT_ListDialog* list = CommandPaneList(param);
    SkinRecord part = ImagePartOf(skin, record);
    TagDun* tag = list != nullptr ? list->link.tag : nullptr;
    vela::mt::Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    // The unit is needed for every value below, so an empty squad, or a list without one, draws no
    // card.
    if (part == nullptr || unit == nullptr) return;
    skin->DrawSubPart21WithData(unit, 0, part, 0, param);
    skin->DrawSubPart21WithData(unit, 1, part, 1, param);
    skin->DrawTextSubPart(GetUnitPilotName(unit), part, 0, param, 0);
    const int32_t values[5] = {GetUnitPilotLevel(unit), GetUnitPilotZeroValue(unit), GetUnitPilotSp(unit),
                               GetUnitPilotMaxSp(unit), GetUnitPilotWill(unit)};
    for (int m = 0; m < 5; ++m) skin->DrawNumberSubPart(values[m], part, m, param);
    DrawTagLabel(tag, part, 1, param);
}

// The tactic rows: text sub-part 0 (no string) and the acting unit's picture.
void DrawTacticRows(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    KZT_UIT_ListDialog* list = CommandPaneList(param);
    SkinRecord part = ImagePartOf(skin, record);
    if (part == nullptr || list == nullptr) return;
    DrawParam row = *param;
    // Looked up once, since all rows show the same unit. Without a unit the rows are still drawn,
    // only their pictures are left out.
    vela::mt::Coordinator* unit = GetTagSetUnit(&list->link);
    for (int32_t i = 0; i < std::min(list->itemCount, kTacticCount); ++i) {
        skin->DrawTextSubPart("", part, 0, &row, 0);
        if (unit != nullptr) skin->DrawSubPart21WithData(unit, 0, part, 0, &row);
        row.y += list->rowPitch;
    }
}

// The lists' layouts take the list family's cursor (callback 1) and their rows (callback 2).
const SkinCallback kExActionListPanes[3] = {nullptr, ListCursorPane, DrawExActionRows};
const SkinCallback kExActionGuidePanes[3] = {nullptr, DrawExGuideOneLine, DrawExGuideTwoLines};
const SkinCallback kExActionCardPanes[2] = {nullptr, DrawExActionSquadCard};
const SkinCallback kTacticListPanes[3] = {nullptr, ListCursorPane, DrawTacticRows};
const SkinCallback kTacticGuidePanes[3] = {nullptr, DrawTacticGuideOneLine, DrawTacticGuideTwoLines};

// Each layout starts from newly initialised parameters plus the window's slide, so layouts drawn
// one after another do not affect each other. The window goes in as userData because the pane
// callbacks receive only a record and the parameters.
void DrawLayout(KZT_UIT_MultiLineSelectDlg* window, const char* key, SkinCallbacks panes) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    DrawParam param;
    InitDrawParam(param);
    KZT_UITask_Wnd::ApplySlide(*window, param.x, param.y, 0, 0);
    param.userData = window;
    skin->DrawPartByName(key, &param, panes);
}

void DrawExActionList(KZT_UIT_MultiLineSelectDlg* window) {
    DrawLayout(window, window->definitionCopy.layoutKey, kExActionListPanes);
    DrawLayout(window, "KZFK_DL_Komado_TagCommand", kExActionCardPanes);
    DrawLayout(window, "KZFK_MapG_TagSp", kExActionGuidePanes);
}

void DrawTacticsList(KZT_UIT_MultiLineSelectDlg* window) {
    DrawLayout(window, window->definitionCopy.layoutKey, kTacticListPanes);
    DrawLayout(window, "KZFK_MapG_Senjutu1", kTacticGuidePanes);
}

// Sets what both lists have in common, such as the row pitch of 45. The function pointers are not
// set here; the two initialisers below add them.
ListDialogDefinition TacticLikeDefinition(int32_t id, const char* layout, int32_t rows, float left, float top,
                                          float width, float height) {
    ListDialogDefinition d;
    d.id = id;
    d.layoutKey = layout;
    d.itemCount = rows;
    d.rowPitch = 45;
    d.itemArea[0] = left;
    d.itemArea[1] = top;
    d.itemArea[2] = width;
    d.itemArea[3] = height;
    return d;
}

// A static object, because RegisterExActionLists passes on its address and not a copy.
const ListDialogDefinition kTacticsList = [] {
    ListDialogDefinition d = TacticLikeDefinition(kTacticsListId, "KZFK_DL_Select_Senjutu", kTacticCount, -0.19f,
                                                  -0.48f, 0.52f, 0.135f);
    d.input = VariantListInput;
    d.decide = DecideTactic;
    d.fill = FillTacticsList;
    d.draw = DrawTacticsList;
    return d;
}();

// Asks for 5 rows, while the routines of this list limit themselves to kExActionRows; the two
// numbers have to be changed together.
const ListDialogDefinition kExActionList = [] {
    ListDialogDefinition d =
        TacticLikeDefinition(kExActionListId, "KZFK_DL_Select_TagSp", 5, -0.25f, -0.5f, 0.57f, 0.135f);
    d.input = ExActionListInput;
    d.decide = DecideExActions;
    d.fill = FillExActionList;
    d.draw = DrawExActionList;
    return d;
}();

// The tactics area's open block, its tactic set by the row decided.
TacticsAreaParams g_tacticsBlock;

// The extra actions list's squad, handed to the plates.
TagListMng g_exActionSquads;

}  // namespace

// A negative row means all rows, so -1 sets the bits everywhere. A row at or beyond the capacity
// is ignored, which keeps the array access below in range.
void SetListRowFlags(KZT_UIT_ListDialog* list, int32_t row, uint32_t bits) {
    if (list == nullptr || row >= kListItemCapacity) return;
    if (row < 0) {
        for (uint32_t& flags : list->itemFlags) flags |= bits;
        return;
    }
    list->itemFlags[row] |= bits;
}

// Follows the same row rules as SetListRowFlags and leaves all bits other than the given ones as
// they are.
void ClearListRowFlags(KZT_UIT_ListDialog* list, int32_t row, uint32_t bits) {
    if (list == nullptr || row >= kListItemCapacity) return;
    if (row < 0) {
        for (uint32_t& flags : list->itemFlags) flags &= ~bits;
        return;
    }
    list->itemFlags[row] &= ~bits;
}

int32_t FillTacticsList(KZT_UIT_MultiLineSelectDlg*, void** items, void*) {
    // The cast only fits the entries into the untyped item array; they point into the constant
    // table and must not be written through.
    for (int32_t i = 0; i < kTacticCount; ++i) items[i] = const_cast<TacticTexts*>(&kTactics[i]);
    return kTacticCount;
}

// Returns 0 on every path. After a successful choice the list remains, suspended, as the parent of
// the selection task.
int DecideTactic(KZT_UIT_MultiLineSelectDlg* window, int32_t row, int32_t) {
    if (window == nullptr || window->owner == nullptr || row < 0 || row >= kTacticCount) return 0;
    // The block is static because the opened task receives its address. Resetting it first keeps
    // values of an earlier choice out of this one.
    g_tacticsBlock = TacticsAreaParams{};
    g_tacticsBlock.definition = &TacticsAreaDefinition();
    g_tacticsBlock.commandKind = kTactics[row].tactic;
    KZT_UITask* target = OpenUITask(*window->owner, kSelectMapTagTask, &g_tacticsBlock, &window->link);
    if (target == nullptr) return 0;
    target->parent = window;
    // Both the list and its parents are suspended only after the open succeeded, so a failure
    // leaves their flags alone.
    window->AddStateFlags(kTaskSuspended);
    KZT_UITask::AddParentStateFlags(window, kTaskSuspended);
    return 0;
}

int32_t FillExActionList(KZT_UIT_MultiLineSelectDlg* window, void** items, void* data) {
    KZT_UIT_ListDialog* list = ExListOf(window);
    for (int32_t i = 0; i < kExActionRows; ++i) {
        // An assignment and not an or, so disabled bits from an earlier filling disappear before
        // the refresh below sets the current ones.
        if (list != nullptr) list->itemFlags[i] = kListRowSelectable;
        items[i] = const_cast<ExActionTexts*>(&kExActionTexts[i]);
    }
    auto* tag = static_cast<TagDun*>(data);
    // The squad passed as data wins; the window's own link is only the fallback.
    if (tag == nullptr && window != nullptr) tag = window->link.tag;
    // The selection has to begin before the refresh, which asks about availability and cost for
    // this squad.
    BeginExActionSelection(tag);
    RefreshExActionRows(list);
    return kExActionRows;
}

// Serves one thing per call in a fixed order: movement, Cancel, decision, toggle, and last the
// hovering pointer. The result is 1 only on Cancel, since DecideExActions returns 0 throughout.
int ExActionListInput(KZT_UIT_MultiLineSelectDlg* window) {
    KZT_UIT_ListDialog* list = ExListOf(window);
    if (list == nullptr) return 0;
    const int32_t count = std::min(list->itemCount, kExActionRows);
    // A reference, so the assignments below move the list's own cursor.
    int32_t& cursor = list->Cursor();
    for (const int delta : {-1, 1}) {
        if (!Repeated(delta < 0 ? kUp : kDown)) continue;
        // Wraps at both ends: with 5 rows, Up on row 0 goes to 4 and Down on row 4 to 0. An empty
        // list keeps its cursor, though the cue still sounds.
        if (count > 0) cursor = delta < 0 ? (cursor > 0 ? cursor - 1 : count - 1) : (cursor + 1 < count ? cursor + 1 : 0);
        PlayCue(kCueCursor);
        RestartPulseTimer(kListCursorPulseTimer, true);
        return 0;
    }
    if (Triggered(kCancel)) {
        list->decided = 0;
        // The result slot is optional; -1 there stands for no row, as 0 is a valid one.
        if (int32_t* result = list->ResultPointer()) *result = -1;
        if (list->parent != nullptr) {
            KZT_UITask::NotifyParent(list, kTaskCloseToFocus);
            KZT_UITask::NotifyParent(list, kTaskInputOff);
        }
        PlayCue(kCueCancel);
        return 1;
    }
    const Pointer pointer = ReadPointer();
    const int32_t hit = RowUnderExPointer(list, pointer);
    const bool clicked = pointer.click && hit >= 0;
    if (Triggered(kOk) || clicked) {
        // A click moves the cursor first and then goes through the same checks as the OK key.
        if (clicked) cursor = hit;
        // The range test must precede the flag test, which uses the cursor as an array index.
        if (cursor < 0 || cursor >= count || (list->itemFlags[cursor] & kListItemDisabled) != 0) {
            PlayCue(kCueRefuse);
            return 0;
        }
        list->decided = 1;
        return DecideExActions(list, cursor, 0);
    }
    if (Triggered(kSpecial1)) {
        const bool open = cursor >= 0 && cursor < count && (list->itemFlags[cursor] & kListItemDisabled) == 0 &&
                          (list->itemFlags[cursor] & kListRowSelectable) != 0;
        // ToggleExActionSelection reports success with 0. It is not reached for a row that is
        // disabled or not selectable.
        if (!open || ToggleExActionSelection(cursor) != 0) {
            PlayCue(kCueRefuse);
            return 0;
        }
        PlayCue(kCueDecide);
        // A toggle can change what is affordable, so all rows are judged again and not just the
        // one under the cursor.
        RefreshExActionRows(list);
        return 0;
    }
    if (pointer.moved && hit >= 0 && hit != cursor) {
        cursor = hit;
        PlayCue(kCueCursor);
        RestartPulseTimer(kListCursorPulseTimer, true);
    }
    return 0;
}

int DecideExActions(KZT_UIT_MultiLineSelectDlg* window, int32_t row, int32_t) {
    KZT_UIT_ListDialog* list = ExListOf(window);
    if (list == nullptr) return 0;
    PlayCue(kCueDecide);
    vela::mt::MarkUnitListsDirty();
    StubCursorHook(-1, 0);
    bool added = false;
    // The row matters only when nothing is selected yet: it is then selected on the spot. With an
    // existing selection the row under the cursor is not added.
    if (!AnyExActionSelected()) added = ToggleExActionSelection(row) == 0;
    std::array<TagAnimationInput, kExActionRows> records{};
    std::size_t count = 0;
    for (int32_t i = 0; i < kExActionRows; ++i) {
        if (!IsExActionSelected(i)) continue;
        // Selected rows are packed to the front while the effect id keeps the row number: rows 1
        // and 3 fill records 0 and 1 with kFirstExActionEffect + 1 and + 3.
        TagAnimationInput& record = records[count++];
        record.effectId = kFirstExActionEffect + i;
        record.name = TextOrBlank(kExActionTexts[i].titleKey, 0);
        record.executed = 1;
    }
    g_exActionSquads.Clear();
    if (list->link.tag != nullptr) g_exActionSquads.Append(list->link.tag);
    TagAnimationSet set;
    const bool built = BuildTagAnimationSet(set, g_exActionSquads, kExActionPlateKind,
                                            std::span<const TagAnimationInput>(records.data(), count), FinishExActions);
    // Emptied again right after the build, so the static list keeps no squad between two
    // decisions.
    g_exActionSquads.Clear();
    if (!built) return 0;
    // This is the argument that FinishExActions casts back to a task.
    set.argument = list;
    KZT_UITask* wait = OpenTagAnimationWait(set, list);
    if (wait == nullptr) return 0;
    // Stored with 1 added so that 0 can mean that no row was selected automatically: row 0 is kept
    // as 1.
    wait->link.extra = added ? row + 1 : 0;
    list->AddStateFlags(kTaskSuspended);
    KZT_UITask::AddParentStateFlags(list, kTaskSuspended);
    return 0;
}

int FinishExActions(KZT_UITask* wait, void* argument) {
    // Comes before the search for the menu, so the selection is committed even when there is no
    // list or no command menu above it.
    CommitExActionSelection();
    auto* list = static_cast<KZT_UITask*>(argument);
    KZT_UITask* menu = list != nullptr ? KZT_UITask::FindAncestorByKind(list, kCommandMenuTask, nullptr) : nullptr;
    // The menu and the list are woken only from the unit command row. A menu found here also
    // implies a list that is not null, so the call on the list below needs no test.
    if (menu != nullptr && GetCommandMenuRow(menu) == kUnitCommandMenuRow) {
        const uint64_t wake = reinterpret_cast<uintptr_t>(menu);
        KZT_UITask::OpenWaitExec(menu, 2, ReactivateAfterWait, &wake, 1);
        menu->OnMessage(0, 0, nullptr);
        list->OnMessage(0, 6, nullptr);
    }
    (void)wait;
    return kTaskFinished;
}

// Both definitions are local to this source, so this call is what makes them known to the dialog
// code.
void RegisterExActionLists() {
    AddListDialogDefinition(&kTacticsList);
    AddListDialogDefinition(&kExActionList);
}
