/*
 * Lets a unit change into another form, where each form is a separate unit already in the roster.
 * BuildTransformCandidates fills the rows that drawing, cursor and choice all read, so candidates,
 * candidateCount and itemFlags must come from the same build. Update takes the choice from the
 * lists or, in automatic mode, makes it itself; both ways lead to ExecuteTransform, which swaps
 * the units and may start a layer change. FinishTransform then hands control to the parent task,
 * either directly or, after a layer change, from TransformLayerStep. RegisterTransformLists has to
 * run first, since it ties these callbacks to their list ids.
 */
#include "map/windows/transform_window.h"

#include "data/forms/shape_change.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/party_queries.h"
#include "data/roster/servicers.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "data/tag_crew.h"
#include "data/window_queries.h"
#include "data/windows/unit_states.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin.h"
#include "map/command_targets.h"
#include "draw2d/providers/map_loop.h"
#include "map/sequence/map_sequence.h"
#include "map/unit_relation.h"
#include "map/windows/free_cursor.h"
#include "map/windows/map_anim_waits.h"
#include "ui/providers/unit_move_task.h"
#include "rules/robots/robot_values.h"
#include "rules/robots/unit_links.h"
#include "rules/roster/unit_lists.h"
#include "rules/unit_container.h"
#include "rules/commands/command_events.h"
#include "data/event_manager.h"
#include "data/providers/command_menu_row.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/dialog_panes.h"
#include "ui/exec_tasks.h"
#include "ui/task_manager.h"

#include <algorithm>

namespace {

using namespace dialoginput;
using rask::mt::TagDun;
using vela::mt::Coordinator;

// Bit of stateFlags that Update tests before anything else, so a close request is honoured even
// while the window is suspended.
constexpr uint16_t kTransformCloseRequest = 0x80;
constexpr int32_t kFormOptionKind = 3;

KZT_UIT_Cmd_TransForm* TransformOf(KZT_UITask* task) { return dynamic_cast<KZT_UIT_Cmd_TransForm*>(task); }

// The bounds are tested before the flag, so -1 or a row at or past candidateCount gives false
// without reading itemFlags.
bool RowOpen(const KZT_UIT_Cmd_TransForm& window, int32_t row) {
    return row >= 0 && row < window.candidateCount && row < kListItemCapacity &&
           (window.itemFlags[row] & kListItemDisabled) == 0;
}

void ReadGauges(TransformCandidate& row) {
    row.hp = GetUnitHp(row.unit);
    row.maxHp = GetUnitMaxHp(row.unit);
    row.en = GetUnitEn(row.unit);
    row.maxEn = GetUnitMaxEn(row.unit);
}

// The kind is tested before the row is asked for, so GetCommandMenuRow is only given a command
// menu here.
bool IsAfterMoveMenu(const KZT_UITask* task) {
    return task != nullptr && task->kind == kCommandMenuTask && GetCommandMenuRow(task) == kAfterMoveMenuRow;
}

// Whether a command menu of the after-move rows (2 and 3) is open in the manager.
bool AfterMoveMenuOpen(KZT_UI_TaskMng& manager) {
    return manager.FindTaskByKind(kCommandMenuTask, [](KZT_UITask* task) {
        const int32_t row = GetCommandMenuRow(task);
        return row == kAfterMoveMenuRow || row == kAfterMoveMenuRow + 1;
    }) != nullptr;
}

// The layer the move window recorded for the unit when the window was opened from the after-move menu; -1 else.
int32_t LayerToKeep(const KZT_UIT_Cmd_TransForm& window, const Coordinator* unit) {
    if (!IsAfterMoveMenu(window.parent) || window.owner == nullptr) return -1;
    const auto* move = dynamic_cast<const KZT_UIT_UnitMove*>(window.owner->FindTaskByKind(kUnitMoveTask));
    if (move == nullptr || move->slot0Unit != unit) return -1;
    return move->layerAfterMove;
}

// Reads the unit back through the window's link, because the step function carries no unit of its
// own. Without a window or a parent there is nobody to give control to.
int TransformLayerChangeDone(KZT_UIT_Cmd_TransForm* window) {
    if (window == nullptr || window->parent == nullptr) return kTaskCloseToFocus;
    return FinishTransform(window, window->parent, GetTagSetUnit(&window->link));
}

// The layer change's step: the change itself, then the window's end once it is done.
int TransformLayerStep(uint64_t* userWord, KZT_UITask* change) {
    // A result of 0 means the layer is still changing and the step will be called again. Once it
    // is done, the window is found through change->parent, which ExecuteTransform set; a null
    // change or a parent of another type ends up as a null window, which TransformLayerChangeDone
    // accepts.
    if (MoveLayerChangeStep(userWord, change) == 0) return 0;
    TransformLayerChangeDone(change != nullptr ? TransformOf(change->parent) : nullptr);
    return 1;
}

// Fill callback of both the form list and the toggle list. It ignores the item array it is given,
// because BuildTransformCandidates writes to the window's own items.
int32_t FillForms(KZT_UIT_MultiLineSelectDlg* window, void**, void*) {
    KZT_UIT_Cmd_TransForm* transform = TransformOf(window);
    return transform != nullptr ? BuildTransformCandidates(transform, transform->link) : 0;
}

// ---- drawing ---------------------------------------------------------------------------------------------------

void DrawFormRows(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    auto* window = dynamic_cast<KZT_UIT_Cmd_TransForm*>(CommandPaneList(param));
    SkinRecord part = ImagePartOf(skin, record);
    if (part == nullptr || window == nullptr) return;
    for (int32_t i = 0; i < std::min(window->itemCount, kListItemCapacity); ++i) {
        TransformCandidate& row = window->candidates[static_cast<std::size_t>(i)];
        if (row.unit == nullptr) continue;
        DrawParam line = CommandListRowParam(*param, *window, i);
        skin->DrawTextSubPart(row.name != nullptr ? row.name : "", part, 0, &line, 0);
        // robotId is the first member of TransformCandidate, so this call and the next pass the
        // same address; the fourth argument, 0 or 1, is what tells the two sub parts apart.
        skin->DrawSubPart21WithData(&row, 0, part, 0, &line);
        skin->DrawSubPart21WithData(&row.robotId, 0, part, 1, &line);
    }
}

// Draws the pilot of the row under the cursor, so it follows the cursor without any state of its
// own. An empty list, a cursor out of range or a row without a unit draws nothing.
void DrawFormPanel(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    auto* window = dynamic_cast<KZT_UIT_Cmd_TransForm*>(CommandPaneList(param));
    SkinRecord part = ImagePartOf(skin, record);
    if (part == nullptr || window == nullptr) return;
    const int32_t cursor = window->Cursor();
    if (cursor < 0 || cursor >= std::min(window->candidateCount, kTransformCandidateCapacity)) return;
    TransformCandidate& row = window->candidates[static_cast<std::size_t>(cursor)];
    if (row.unit == nullptr) return;
    skin->DrawTextSubPart(GetUnitPilotName(row.unit), part, 0, param, 0);
    skin->DrawNumberSubPart(GetUnitPilotLevel(row.unit), part, 0, param);
    skin->DrawNumberSubPart(GetUnitPilotWill(row.unit), part, 1, param);
    int32_t pilotId = vela::mt::GetPilotIdOrNone(row.unit->pilot);
    skin->DrawSubPart21WithData(&pilotId, 0, part, 0, param);
    skin->DrawSubPart21WithData(&row, 0, part, 1, param);
}

// Only the form list uses these panes; the member and toggle definitions pass null instead. The
// order matters, since a callback is matched to its pane by its place in the array.
const SkinCallback kFormPanes[4] = {nullptr, ListCursorPane, DrawFormRows, DrawFormPanel};

}  // namespace

// ---- candidates ------------------------------------------------------------------------------------------------

int32_t BuildTransformCandidates(KZT_UIT_Cmd_TransForm* window, const KZT_TagCoordSet& link) {
    // Everything is cleared before the unit is looked up, so a link without a unit leaves an empty
    // list and not the rows of an earlier build. The items point into window->candidates, which
    // means that a rebuild changes what earlier item pointers show.
    if (window == nullptr) return 0;
    window->candidates = {};
    window->candidateCount = 0;
    std::fill(std::begin(window->itemFlags), std::end(window->itemFlags), 0u);
    std::fill(std::begin(window->items), std::end(window->items), nullptr);
    Coordinator* unit = GetTagSetUnit(&link);
    if (unit == nullptr) return 0;
    const int32_t robotId = Coordinator::GetRobotId(unit);
    int32_t count = 0;
    // Row 0 is the present unit. It is there to be shown and compared, and ExecuteTransform relies
    // on finding the unit to be replaced in this place.
    window->candidates[0].robotId = robotId;
    window->candidates[0].unit = unit;
    ++count;
    vela::mt::ShapeChangeOptions options;
    if (vela::mt::CollectShapeChangeOptions(robotId, options)) {
        for (const vela::mt::ShapeChangeIdList& option : options) {
            // Only the first option of this kind is used: the break at the end of the body leaves
            // the loop even if that option gave no form.
            if (option.count != kFormOptionKind) continue;
            std::array<int32_t, 22> ids{};
            ids[0] = option.first;
            std::copy(option.ids.begin(), option.ids.end(), ids.begin() + 1);
            for (const int32_t id : ids) {
                if (count >= kTransformCandidateCapacity) break;
                // The id -1 and the unit's own robot are skipped, as are ids without a unit in the
                // roster. For robot 40 with the ids 40, 41, -1 and 42, where 42 has no unit, the
                // rows are 40 and 41 and count is 2. An id listed twice would give two rows.
                Coordinator* form = id != -1 && id != robotId ? FindUnitByRobotId(id) : nullptr;
                if (form == nullptr) continue;
                window->candidates[static_cast<std::size_t>(count)].robotId = id;
                window->candidates[static_cast<std::size_t>(count)].unit = form;
                ++count;
            }
            break;
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        TransformCandidate& row = window->candidates[static_cast<std::size_t>(i)];
        row.name = GetRobotNameById(row.robotId);
        row.movement = GetUnitMovement(row.unit);
        row.capabilities = {GetUnitSpecialCommandState0(row.unit), GetUnitSpecialCommandState1(row.unit),
                            GetUnitSpecialCommandState2(row.unit), GetUnitSpecialCommandState3(row.unit)};
        ReadGauges(row);
        window->items[i] = &row;
        // Row 0 fails the test on i alone and is thus disabled in every build. The other rows are
        // checked against the squad's cell and the slot in the link, so the same form can be open
        // for one slot and closed for another.
        const bool stands = i > 0 && CanUnitStandInSquadCell(link.tag, row.unit, link.slot);
        if (!stands) window->itemFlags[i] |= kListItemDisabled;
    }
    window->candidateCount = count;
    return count;
}

// The rows hold copies of the gauges, so a change of a unit's HP or EN shows only after this call
// or a new build. Names, movement and the disabled flags are left as they were.
void RefreshCandidateGauges(KZT_UIT_Cmd_TransForm* window, int32_t count) {
    if (window == nullptr) return;
    for (int32_t i = 0; i < std::min(count, kTransformCandidateCapacity); ++i) {
        TransformCandidate& row = window->candidates[static_cast<std::size_t>(i)];
        if (row.unit != nullptr) ReadGauges(row);
    }
}

// Wraps the single unit in a temporary list so that the common FillTargetUnitChoice can fill the
// row. A squad without a first unit gives 0 rows, otherwise the count is 1.
int32_t ChooseSoleUnit(KZT_UIT_MultiLineSelectDlg* window, void** items, void*) {
    TagDun* tag = window != nullptr ? window->link.tag : nullptr;
    Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    if (unit == nullptr || items == nullptr) return 0;
    CoordinatorListMng one;
    one.Append(unit);
    FillTargetUnitChoice(window, items, &one);
    one.Clear();
    const bool afterMove = window->owner != nullptr && AfterMoveMenuOpen(*window->owner);
    // The check for changing in place counts only while an after-move menu is open; before a move,
    // the robot id alone decides.
    const bool open = vela::mt::IsPairedRobotIdSet3(Coordinator::GetRobotId(unit)) &&
                      (!afterMove || CanTransformInPlace(tag, unit));
    if (auto* list = dynamic_cast<KZT_UIT_ListDialog*>(window); list != nullptr && !open) {
        list->itemFlags[0] |= kListItemDisabled;
    }
    return 1;
}

// ---- the window --------------------------------------------------------------------------------------------------

int KZT_UIT_Cmd_TransForm::Open(void* parameters, const KZT_TagCoordSet* source) {
    // The window's own fields are reset before the base class opens, and link is read only after
    // that call.
    ResetPanes();
    candidates = {};
    candidateCount = 0;
    transformed = false;
    automaticDone = false;
    KZT_UIT_UserSelectCmd::Open(parameters, source);
    StartSlide(*this, 1, 0.2f, 0.0f, 0.0f, 0.0f, 0);
    embedded.AddStateFlags(kTaskDrawOff);
    StartSlide(embedded, 1, 0.0f, -0.1f, 0.0f, 0.0f, 0);
    // The row count is the smaller of the forms found and the definition's itemCount: 5 forms with
    // room for 3 give 3 rows. Without a definition the limit is 0 and the list is empty.
    const int32_t limit = definition != nullptr ? definitionCopy.itemCount : 0;
    candidateCount = std::clamp(std::min(BuildTransformCandidates(this, link), limit), 0, kTransformCandidateCapacity);
    itemCount = candidateCount;
    const auto* params = static_cast<const ListDialogOpenParams*>(parameters);
    // At least two candidates are needed because candidates[1] is the unit restored. The gauges
    // were copied during the build above, so they have to be read again afterwards.
    if (params != nullptr && (params->openValue & 1) != 0 && candidateCount >= 2) {
        ApplyToLinkedUnits(candidates[0].unit, 0, 0);
        RestoreUnitHpEn(candidates[1].unit);
        RefreshCandidateGauges(this, candidateCount);
    }
    const bool firstUnit = link.tag != nullptr && link.tag->Unit() != nullptr;
    // Open chooses only between the form list and the member list. It overwrites windowWord, so
    // automatic mode has to be set after Open has run.
    windowWord = firstUnit && link.extra == 1 ? kTransformModeForms : kTransformModeMembers;
    chosenCounter = windowWord == kTransformModeForms ? 1 : 0;
    RebuildCandidates(link.slot);
    return 0;
}

// Works on a copy of the link with only the slot replaced, so looking at another unit's forms does
// not move the window's own link.
void KZT_UIT_Cmd_TransForm::RebuildCandidates(int32_t unitIndex) {
    KZT_TagCoordSet forms = link;
    forms.slot = link.tag != nullptr ? unitIndex : 0;
    const int32_t limit = definition != nullptr ? definitionCopy.itemCount : 0;
    candidateCount = std::clamp(std::min(BuildTransformCandidates(this, forms), limit), 0, kTransformCandidateCapacity);
    itemCount = candidateCount;
    // Since the build disables row 0, the search stops at row 1 or later. With three rows and row
    // 1 disabled the cursor goes to 2; with no open row it falls back to 0, which ExecuteTransform
    // refuses.
    int32_t row = 0;
    while (row < candidateCount && !RowOpen(*this, row)) ++row;
    Cursor() = row < candidateCount ? row : 0;
}

int KZT_UIT_Cmd_TransForm::Update(int argument) {
    if ((stateFlags & kTransformCloseRequest) != 0) {
        if (parent != nullptr) NotifyParent(this, kTaskCloseToFocus);
        return kTaskFinished;
    }
    if (IsSuspended()) return kTaskKeepRunning;
    // Automatic mode returns here, so the base class never handles input for it.
    if (Mode() == kTransformModeAutomatic) return ChooseFirstPossibleForm(this);
    // The mode names the list that takes the input; the other is drawn dimmed.
    chosenCounter = Mode() == kTransformModeForms ? 1 : 0;
    // Counted before the base class runs, so the test below uses the rows as they were when this
    // call began. With exactly one open member and the input still on the member list, the window
    // ends instead of waiting there.
    int32_t open = 0;
    for (int32_t i = 0; i < embedded.itemCount; ++i) open += (embedded.itemFlags[i] & kListItemDisabled) == 0 ? 1 : 0;
    const int result = KZT_UIT_TwoPaneCommand::Update(argument);
    if (chosenCounter == 1) windowWord = kTransformModeForms;
    if (result == 0 && Mode() == kTransformModeMembers && open == 1 && chosenCounter == 0) {
        if (parent != nullptr) NotifyParent(this, kTaskCloseToFocus);
        return kTaskFinished;
    }
    return result;
}

// The flag is set as soon as the units are swapped, so a window closed without a change arms no
// event check.
void KZT_UIT_Cmd_TransForm::Close(int) {
    if (transformed) ArmEventCheck(kEventCheckCommandAfter, false);
}

// ---- choice and change -------------------------------------------------------------------------------------------

int ChooseFirstPossibleForm(KZT_UIT_MultiLineSelectDlg* window) {
    KZT_UIT_Cmd_TransForm* transform = TransformOf(window);
    if (transform == nullptr || transform->automaticDone) return kTaskKeepRunning;
    // Set before the attempt, because ExecuteTransform can leave the window running during a layer
    // change and a later call must not choose a second form.
    transform->automaticDone = true;
    int32_t row = 1;
    while (row < transform->candidateCount && !RowOpen(*transform, row)) ++row;
    if (row >= transform->candidateCount) {
        transform->transformed = false;
        // The result slot, where there is one, gets -1 for no possible form and the row number
        // after a completed change.
        if (int32_t* result = transform->ResultPointer()) *result = -1;
        KZT_UITask::NotifyParent(transform, kTaskCloseToFocus);
        KZT_UITask::NotifyParent(transform, kTaskInputOff);
        PlayCue(kCueRefuse);
        return kTaskFinished;
    }
    const int result = ExecuteTransform(transform, row, 0);
    // While a layer change runs, this returns before the result and the parent messages below;
    // control then goes back through TransformLayerStep.
    if (result != kTaskFinished) return result;
    PlayCue(kCueDecide);
    if (int32_t* slot = transform->ResultPointer()) *slot = row;
    KZT_UITask::NotifyParent(transform, kTaskCloseToFocus);
    KZT_UITask::NotifyParent(transform, kTaskInputOff);
    return kTaskFinished;
}

// Row 0 is refused along with closed rows, since it would swap the unit with itself. A refusal
// only plays the cue and keeps the window running.
int ExecuteTransform(KZT_UIT_MultiLineSelectDlg* window, int32_t row, int32_t) {
    KZT_UIT_Cmd_TransForm* transform = TransformOf(window);
    if (transform == nullptr || !RowOpen(*transform, row) || row == 0) {
        PlayCue(kCueRefuse);
        return kTaskKeepRunning;
    }
    Coordinator* form = transform->candidates[static_cast<std::size_t>(row)].unit;
    Coordinator* present = transform->candidates[0].unit;
    TagDun* tag = transform->link.tag;
    float x = 0;
    float height = 0;
    float z = 0;
    GetTagWorldPosition(tag, x, height, z);
    GetAnimWaitEffectLayer().start(kTransformEffect, 0, x, height, z);
    PlayCue(kTransformCue);
    // The swap goes through this call, although its name speaks only of a test. The unit lists are
    // marked dirty right after it because the squad now holds another unit.
    TestUnitRelation(present, Coordinator::GetRobotId(form), 1);
    vela::mt::MarkUnitListsDirty();
    if (transform->owner != nullptr) {
        if (KZT_UITask* cursor = transform->owner->FindTaskByKind(kFreeCursorTask)) {
            cursor->OnMessage(0, kFreeCursorTagChosen, tag);
        }
    }
    transform->transformed = true;
    KZT_UITask* next = transform->parent;
    const int32_t layer = LayerToKeep(*transform, form);
    KZT_UITask* change =
        KZT_UITask::OpenMoveLayerChange(transform, form, TransformLayerStep, nullptr, &transform->link, layer);
    // Without a layer change task there is nothing to wait for, so the window finishes at once.
    // Otherwise both the window and its parent are suspended, which keeps them from taking input
    // until TransformLayerStep reports the end.
    if (change == nullptr) return FinishTransform(transform, next, form);
    change->parent = transform;
    if (next != nullptr) next->AddStateFlags(kTaskSuspended);
    transform->AddStateFlags(kTaskSuspended);
    return kTaskKeepRunning;
}

// The kind and menu row of next decide what happens: the two menu rows are woken and given the
// unit's link, the free cursor only ends the window, and other tasks leave it running. The row is
// -1 for anything but a command menu, so it matches neither case.
int FinishTransform(KZT_UIT_Cmd_TransForm* window, KZT_UITask* next, Coordinator* unit) {
    if (next == nullptr) return kTaskCloseToFocus;
    int result = kTaskKeepRunning;
    const int32_t row = next->kind == kCommandMenuTask ? GetCommandMenuRow(next) : -1;
    if (row == kFreeCursorMenuRow || row == kAfterMoveMenuRow) {
        if (window != nullptr) {
            window->OnMessage(0, 6, nullptr);
            // Cutting the link to the parent keeps Update's close branch from notifying the menu,
            // which is woken separately below.
            window->parent = nullptr;
        }
        const uint64_t wake = reinterpret_cast<uintptr_t>(next);
        KZT_UITask::OpenWaitExec(next, 2, ReactivateAfterWait, &wake, 1);
        BuildAllTagsVectorAndRefresh();
        KZT_TagCoordSet link;
        KZT_TagCoordSet::SetUnit(link, unit);
        // If the unit leads to no squad, the window's own link is used, so the menu is still told
        // where it belongs.
        if (link.tag == nullptr && window != nullptr) link = window->link;
        next->OnMessage(1, 3, &link);
        next->OnMessage(0, 0, &link);
        result = kTaskFinished;
    } else if (next->kind == kFreeCursorTask) {
        result = kTaskFinished;
    }
    if (IsAnyMotionAvailable()) SetMapSequenceState(kMapSeqMotionScan, GetMapSequenceState());
    return result;
}

// The definitions are static because their addresses are handed to the list family and have to
// outlive this call. The toggle differs from the form list in having no panes and in using
// ChooseFirstPossibleForm as its input handler.
void RegisterTransformLists() {
    static const ListDialogDefinition members =
        CommandListDefinition(kTransformMemberListId, nullptr, 2, ChooseSoleUnit, nullptr);
    static const ListDialogDefinition forms = [] {
        ListDialogDefinition d = CommandListDefinition(kTransformFormListId, kFormPanes, 3, FillForms, ExecuteTransform);
        d.cancel = nullptr;  // the list family's cancel: the window ends
        return d;
    }();
    static const ListDialogDefinition toggle = [] {
        ListDialogDefinition d = CommandListDefinition(kTransformToggleListId, nullptr, 3, FillForms, ExecuteTransform);
        d.input = ChooseFirstPossibleForm;
        return d;
    }();
    AddListDialogDefinition(&members);
    AddListDialogDefinition(&forms);
    AddListDialogDefinition(&toggle);
}

void MarkTransformFromFreeCursor(KZT_UITask* window) {
    if (KZT_UIT_Cmd_TransForm* transform = TransformOf(window)) transform->fromFreeCursor = true;
}
