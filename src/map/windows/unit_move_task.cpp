/*
 * Runs a squad's move on the map as a state machine: show the range, choose a cell, move, then
 * open the after-move menu and sleep. Update does the work of one state per call, and the menu
 * answers through OnMessage, which sends the task back to choosing or to the handling of a swapped
 * unit. The start fields keep the cell where the task opened, while the moveFrom fields keep the
 * cell before the latest leg. EN is charged when a cell is confirmed and returned when the move is
 * taken back, with enCost holding the amount still to be returned.
 */
#include "ui/providers/unit_move_task.h"

#include "app/input/input_manager.h"
#include "data/squads/carriers.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_dun.h"
#include "data/tag_crew.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/squads/tag_registry.h"
#include "data/window_queries.h"
#include "map/command_targets.h"
#include "map/geometry/unit_grid.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "data/providers/map_layers.h"
#include "map/map_markers.h"
#include "map/movement/move_range.h"
#include "map/movement_layer.h"
#include "map/sequence/map_sequence.h"
#include "data/providers/unit_map_effects.h"
#include "map/unit_relation.h"
#include "data/providers/map_effect_state.h"
#include "map/windows/free_cursor.h"
#include "map/windows/map_window_input.h"
#include "map/windows/map_anim_waits.h"
#include "rules/robots/robot_values.h"
#include "rules/robots/unit_links.h"
#include "rules/squads/squad_phases.h"
#include "data/providers/command_menu_row.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/menus/command_menu.h"
#include "ui/task_manager.h"

namespace {

using namespace dialoginput;

// The same cue number as kTransformCue in the transform window, so both kinds of swap sound alike.
constexpr int32_t kCueUnitSwap = 31;

}  // namespace

int KZT_UIT_UnitMove::Open(void*, const KZT_TagCoordSet* source) {
    TakeOpenLink(source);
    openLink = link;
    rask::mt::TagDun* tag = Tag();
    slot0Unit = GetTagSlotUnit(tag, 0);
    firstUnit = slot0Unit;
    state = kShowRange;
    // Without a squad the coordinates stay unset here; the first Update then goes from kShowRange
    // to kEnd without using them.
    if (tag != nullptr) {
        const TagMapState& s = tag->State();
        startX = moveFromX = lastDestinationX = s.x;
        startY = moveFromY = lastDestinationY = s.y;
        startLayer = moveFromLayer = s.layer;
    }
    enCost = 0;
    layerAfterMove = 0;
    destinationTag = nullptr;
    destinationList.Clear();
    moved = 0;
    swapPending = 0;
    return 0;
}

// A positive sign takes the cost, a negative one returns it. The full amount applies to each unit:
// a cost of 12 takes 12 from the target unit and 12 from the unit in slot 1, if that one has a
// robot. enCost is kept after charging so that the same amount can be returned.
void KZT_UIT_UnitMove::ChargeMoveEn(int32_t sign) {
    if (enCost <= 0) return;
    vela::mt::Coordinator* units[2] = {GetTargetUnit(this), GetTagSlotUnit(Tag(), 1)};
    if (units[1] != nullptr && units[1]->robot == nullptr) units[1] = nullptr;
    for (vela::mt::Coordinator* unit : units) {
        if (unit == nullptr) continue;
        if (sign > 0) {
            SubtractUnitEn(unit, enCost);
        } else {
            AddUnitEn(unit, enCost);
        }
        ApplyToLinkedUnits(unit, 0, 0);
    }
    // Given back once: a cancel after an undo has nothing left to give.
    if (sign < 0) enCost = 0;
}

void KZT_UIT_UnitMove::CancelUnitMove() {
    rask::mt::TagDun* tag = Tag();
    KZT_UI_TaskMng& manager = MapWindowManager(this);
    if (tag != nullptr && (tag->State().x != startX || tag->State().y != startY)) {
        // unitMoved is set on arrival and cleared by BackToChoosing, which returns the EN itself.
        // Testing it here, before it is cleared below, keeps a later cancel from treating the move
        // as still paid for.
        if (manager.unitMoved != 0) ChargeMoveEn(-1);
        tag->SetMapXY(startX, startY);
        SetUnitLayer(tag, startLayer);
    }
    MarkUnitGridOutOfDate();
    RelinkCommandMenus(this, nullptr, nullptr);
    RequestMapCameraMove(startX, startY, 0, 2);
    manager.unitMoved = 0;
}

void KZT_UIT_UnitMove::ChooseCell() {
    InputManager& input = GetInputManager();
    UpdateCursorUnitRange();
    if (RunMoveCursorStep() != 0) return;
    if (UpdateMarkers() != 0) return;
    const bool confirm = input.IsTriggered(kActionOk) || IsMapPointerClicked();
    if (!confirm) {
        if (input.IsTriggered(kActionCancel)) {
            if (!IsMapCameraSettled()) return;
            CancelUnitMove();
            state = kEnd;
            PlayCue(kCueCancel);
        } else {
            GrantMapCameraControl();
        }
        return;
    }
    // A confirm is ignored until the camera has settled, just like a cancel above.
    if (!IsMapCameraSettled()) return;
    rask::mt::TagDun* tag = Tag();
    if (tag == nullptr) return;
    int32_t x = 0;
    int32_t y = 0;
    GetMapCursorCell(x, y);
    // The range was computed from the start cell: the squad stands there while the cell is looked up.
    const int16_t hereX = tag->State().x;
    const int16_t hereY = tag->State().y;
    tag->SetMapXY(startX, startY);
    MarkUnitGridOutOfDate();
    // Looked up while the squad stands on its start cell. If the player picks that very cell, the
    // result is the squad itself, which Arrive filters out.
    destinationTag = GetUnitGridTag(x, y);
    const int32_t cost = GetMoveCostAt(tag, x, y);
    tag->SetMapXY(hereX, hereY);
    MarkUnitGridOutOfDate();
    // A negative cost means the cell cannot be reached; a cost of 0 is accepted and charges
    // nothing. The squad is already back on its real cell by now, so refusing needs no further
    // clean-up of its position.
    if (cost < 0) {
        PlayCue(kCueRefuse);
        return;
    }
    GetMapAreaHighlight(kTargetOutlineHighlight).Clear();
    moveFromX = hereX;
    moveFromY = hereY;
    moveFromLayer = tag->State().layer;
    uint32_t flags = kUnitMoveCameraFollows | kUnitMoveTurboSkip;
    if (moved != 0) flags |= kUnitMoveKeepFacing | kUnitMoveRouteKeepsFacing;
    StartUnitMoveEx(tag, x, y, GetUnitMoveSpeed(), kUnitMoveRoute, flags);
    lastDestinationX = static_cast<int16_t>(x);
    lastDestinationY = static_cast<int16_t>(y);
    // The cost is measured from the start cell and replaces the old one, as the earlier leg was
    // refunded on the way back. After a leg of 10, choosing a cell that costs 14 charges 14, not
    // 24.
    enCost = cost;
    ChargeMoveEn(1);
    state = kMoving;
    PlayCue(kCueDecide);
}

// Only a different squad on the cell goes into destinationList; with none, the menu gets a null
// list. The task sleeps only if the menu opened, otherwise the next Update shows the range again.
void KZT_UIT_UnitMove::Arrive() {
    rask::mt::TagDun* tag = Tag();
    ClearCursorUnitRange();
    ClearTargetHighlights();
    state = kShowRange;
    KZT_UI_TaskMng& manager = MapWindowManager(this);
    manager.unitMoved = 1;
    moved = 1;
    layerAfterMove = tag != nullptr ? tag->State().layer : 0;
    destinationList.Clear();
    if (destinationTag != nullptr && destinationTag != tag) destinationList.Append(destinationTag);
    CommandMenuOpenParams open{kAfterMoveMenuRow, destinationList.Count() > 0 ? &destinationList : nullptr};
    if (KZT_UITask* menu = OpenUITask(manager, kCommandMenuTask, &open, &link)) {
        menu->parent = this;
        AddStateFlags(kTaskSuspended);
    }
}

// Puts the squad back where this leg began, which need not be the start cell. The EN is not
// returned here but in BackToChoosing, which the next Update runs.
void KZT_UIT_UnitMove::CancelWhileMoving() {
    rask::mt::TagDun* tag = Tag();
    ReleaseTagRoute(tag);
    SetMapEffectStep(tag, 0);
    tag->SetMapXY(moveFromX, moveFromY);
    SetUnitLayer(tag, moveFromLayer);
    mapfx::SetVisible(tag->State(), true);
    MarkUnitGridOutOfDate();
    RequestMapCameraMove(lastDestinationX, lastDestinationY, 0, 2);
    if (MapCameraCtrl* camera = GetMapCamera()) camera->FollowCursor();
    state = kBackToChoosing;
}

void KZT_UIT_UnitMove::BackToChoosing() {
    rask::mt::TagDun* tag = Tag();
    if (tag == nullptr) {
        state = kEnd;
        return;
    }
    const int16_t hereX = tag->State().x;
    const int16_t hereY = tag->State().y;
    // The range always counts from the start cell, so the squad is placed there for the
    // calculation and then put back. The EN is returned first, so the calculation sees the unit
    // without the cost of the last leg.
    tag->SetMapXY(startX, startY);
    MarkUnitGridOutOfDate();
    MapWindowManager(this).unitMoved = 0;
    ChargeMoveEn(-1);
    ComputeMoveRange(tag, GetTargetUnit(this), 0, 0);
    tag->SetMapXY(hereX, hereY);
    MarkUnitGridOutOfDate();
    state = kChoose;
}

void KZT_UIT_UnitMove::ApplyUnitSwap() {
    PlayCue(kCueUnitSwap);
    rask::mt::TagDun* tag = Tag();
    firstUnit = GetTagSlotUnit(tag, 0);
    if (firstUnit != nullptr && firstUnit != slot0Unit && slot0Unit != nullptr) {
        TestUnitRelation(firstUnit, GetUnitRobotId(slot0Unit), 1);
    }
    vela::mt::MarkUnitListsDirty();
    KZT_TagCoordSet swapped;
    KZT_TagCoordSet::SetUnit(swapped, slot0Unit);
    if (KZT_UITask* cursor = MapWindowManager(this).FindTaskByKind(kFreeCursorTask)) {
        cursor->OnMessage(0, kFreeCursorTagChosen, swapped.tag);
    }
    // The menu comes back in one of two ways: after the layer change, with this task suspended
    // meanwhile, or through a plain wait when no layer change was opened.
    if (OpenLayerChangeThenReopenMenu(this, slot0Unit, &swapped, layerAfterMove)) {
        AddStateFlags(kTaskSuspended);
    } else {
        OpenMenuReopenWait(this);
    }
    RelinkCommandMenus(this, nullptr, nullptr);
    state = kBackToChoosing;
}

int KZT_UIT_UnitMove::Update(int) {
    if (IsSuspended()) return kTaskKeepRunning;
    rask::mt::TagDun* tag = Tag();
    switch (state) {
    case kShowRange:
        if (tag == nullptr) {
            state = kEnd;
            break;
        }
        ComputeMoveRange(tag, GetTargetUnit(this), 0, 0);
        MapWindowManager(this).unitMoved = 0;
        state = kChoose;
        break;
    case kChoose: ChooseCell(); break;
    case kMoving:
        // Arrival is tested before the cancel key, so a cancel pressed in the frame of arrival no
        // longer stops the move.
        if (GetMapEffectStep(tag) == 0) {
            Arrive();
        } else if (GetInputManager().IsTriggered(kActionCancel)) {
            CancelWhileMoving();
        }
        break;
    case kEnd:
        ClearCursorUnitRange();
        ClearTargetHighlights();
        if (parent != nullptr) NotifyParent(this, kTaskSuspended);
        return kTaskFinished;
    case kBackToChoosing: BackToChoosing(); break;
    case kUnitSwapped: ApplyUnitSwap(); break;
    default: state = kEnd; break;
    }
    return kTaskKeepRunning;
}

// EndMove is called only if the squad has left its start cell, so a cancelled move or one that
// ends where it began does not count. The highlights are cleared here as well, for a task that
// closes without passing through kEnd.
void KZT_UIT_UnitMove::Close(int) {
    rask::mt::TagDun* tag = Tag();
    if (tag != nullptr && (tag->State().x != startX || tag->State().y != startY)) EndMove(tag);
    if (swapPending != 0) {
        vela::mt::Coordinator* first = GetTagSlotUnit(tag, 0);
        if (first != nullptr && slot0Unit != nullptr && TestUnitRelation(first, GetUnitRobotId(slot0Unit), 1)) {
            PlayCue(kCueUnitSwap);
        }
        vela::mt::MarkUnitListsDirty();
        SetUnitLayer(rask::mt::GetUnitOwningTag(slot0Unit), layerAfterMove);
    }
    destinationList.Clear();
    ClearCursorUnitRange();
    ClearTargetHighlights();
}

// The base class gets the message first, and only message 0 with operation 1 is handled here. An
// undo puts the squad back on its start cell at once. Slot 0 is compared afterwards, and a new
// unit there replaces kBackToChoosing with kUnitSwapped.
int KZT_UIT_UnitMove::OnMessage(int message, int operation, void* value) {
    if (KZT_UITask::OnMessage(message, operation, value) != 0) return 1;
    if (message != 0 || operation != 1) return 0;
    state = kBackToChoosing;
    const auto* back = static_cast<const AfterMoveReturn*>(value);
    if (back != nullptr && back->undo == 1) CancelUnitMove();
    vela::mt::Coordinator* first = GetTagSlotUnit(Tag(), 0);
    if (first != slot0Unit) {
        slot0Unit = first;
        state = kUnitSwapped;
    }
    return 1;
}
