/*
 * Switches a robot between forms by finding the main-list units that stand for the old and the new
 * form, recording the switch and refreshing what depends on it. ChangeUnitToFormVia tries
 * ChangeUnitToForm directly, then in two steps; ChangeUnitToForm chooses the kind of change and
 * leaves the work to ExecuteShapeChange. The shape-change state holder is the shared record of
 * which robot ids are current. ExecuteShapeChange does not rebuild the squads, so ChangeUnitToForm
 * does that after it.
 */
#include "rules/forms/form_changes.h"

#include "data/coordinator.h"
#include "data/forms/shape_change.h"
#include "data/forms/shape_change_catalogue.h"
#include "data/forms/shape_change_ops.h"
#include "data/lists/list_iterators.h"
#include "data/lists/unit_list_mng.h"
#include "data/records/data_model_state.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "rules/providers/unit_selectable_flags.h"
#include "rules/robots/unit_links.h"
#include "rules/roster/unit_lists.h"
#include "rules/roster/unit_masks.h"
#include "rules/roster/unit_transfers.h"
#include "rules/squad_queries.h"
#include "rules/unit_container.h"
#include "data/event_running.h"
#include "ui/task_manager.h"

namespace {

using vela::mt::Coordinator;
using vela::mt::ShapeChangeUnitBlock;

constexpr uint32_t kChangeResetFlags = 43;
constexpr uint32_t kSquadRepairFlags = 4;
constexpr uint32_t kSquadTestFlags = kFormChangeTestOnly | kFormChangePassedOn;
// The id has its top bit set, so the cast makes it the negative int32_t that pilot ids are
// compared as.
constexpr int32_t kTriplePilot = static_cast<int32_t>(0x8F60000Eu);

// Non-base forms of the three form triples and their base forms.
struct TripleForm {
    int32_t form;
    int32_t base;
};
// The base ids never stand in the form column, so a unit already in its base form matches no row
// and is left alone.
constexpr TripleForm kTripleForms[] = {
    {0x0820010E, 0x0820000E}, {0x0820020E, 0x0820000E}, {0x0820040E, 0x0820030E},
    {0x0820050E, 0x0820030E}, {0x0820070E, 0x0820060E}, {0x0820080E, 0x0820060E},
};

bool TestOnly(uint32_t flags) { return (flags & kFormChangeTestOnly) != 0; }

// What every carried-out change ends with: the map's selectable flags (outside events), the party lists and the
// unit-list refresh byte.
void FinishChange() {
    if (!IsEventRunning()) UpdateUnitSelectableFlags();
    rask::mt::RebuildPartyLists();
    GetDataModelState().unitListRefresh = 0xff;
}

// Kept out of FinishChange because ExecuteShapeChange ends with FinishChange but leaves the squads
// to its caller.
void RepairSquads() { rask::mt::RebuildTagsAndUnits(kSquadRepairFlags); }

}  // namespace

// The three kinds share one pattern: find the units involved, stop there for a test, then record
// the change. A test therefore leaves result empty, and a refused record returns before any
// refresh. Any kind but 3, 4 and 5 is refused.
bool ExecuteShapeChange(Coordinator* unit, Coordinator* target, int32_t kind, CoordinatorListMng& result,
                        uint32_t flags) {
    if (unit == nullptr) return false;
    ShapeChangeUnitBlock block;
    CoordinatorListMng& main = GetMainUnitList();
    switch (kind) {
    case 3:
        if (!vela::mt::FindFormUnits(unit, main, block)) return false;
        if (TestOnly(flags)) return true;
        if (!vela::mt::RecordChangeIfAllowed3(unit, target)) return false;
        break;
    case 4:
        if (!vela::mt::FindPairSet1PartnerUnits(unit, main, block)) return false;
        if (TestOnly(flags)) return true;
        if (!vela::mt::RecordChangeIfAllowed4(unit, target)) return false;
        break;
    case 5:
        if (!vela::mt::FindPairSet1FirstUnit(unit, main, block)) return false;
        if (TestOnly(flags)) return true;
        // Only this kind resets the target's robot state, so a null target is turned away before
        // anything is recorded.
        if (target == nullptr || !vela::mt::RecordChangeIfAllowed5(unit, target)) return false;
        ResetRobotState(target, kChangeResetFlags);
        break;
    default:
        return false;
    }
    if ((flags & kFormChangeNoLinkedRefresh) == 0) ApplyToLinkedUnits(unit, 0, 0);
    result.Append(target);
    FinishChange();
    return true;
}

// Looks first for a shape-change option that leads to robotId from a form that is current now, and
// turns to pair set 1 only when the robot has no options at all. The unit of the current form
// becomes the source and the unit of robotId the target.
bool ChangeUnitToForm(int32_t robotId, CoordinatorListMng& result, uint32_t flags) {
    // Only the holder's key is refused as the current form. The general current-form test (CheckLinkedIdsFlag)
    // counts a set's other forms as always current, which would leave them out of reach here and make the
    // intermediate-form rows that lead to them useless.
    const vela::mt::ShapeChangeStateHolder* holder = vela::mt::ShapeChangeStateHolder::Instance();
    Coordinator* self = FindUnitByRobotId(robotId);
    if (self == nullptr || holder->HasId(robotId)) return false;
    vela::mt::ShapeChangeOptions options;
    if (vela::mt::CollectShapeChangeOptions(robotId, options)) {
        for (const vela::mt::ShapeChangeIdList& option : options) {
            // The collected options can start from other ids too; only those whose first id is the
            // wanted form count here.
            if (option.first != robotId || option.count == 0) continue;
            for (int32_t partner : option.ids) {
                if (partner == -1) break;
                // The form to leave must be a key of the holder and have a unit in the main list;
                // other partners are passed over.
                if (!holder->HasId(partner)) continue;
                Coordinator* current = FindUnitByRobotId(partner);
                if (current == nullptr) continue;
                if (option.count == 5) continue;
                // The option's count doubles as the kind given to ExecuteShapeChange: a count of 3
                // runs kind 3, a count of 4 runs kind 4.
                if (option.count != 3 && option.count != 4) return false;
                if (!ExecuteShapeChange(current, self, option.count, result, flags)) return false;
                if (!TestOnly(flags)) RepairSquads();
                return true;
            }
        }
        // Options existed but none had a current partner, so the pair route below is not tried.
        return false;
    }
    const int32_t second = vela::mt::PairSet1FirstToSecond(robotId);
    if (second == -1) return false;
    if (TestOnly(flags)) return true;
    // A missing second unit needs no check here, since ExecuteShapeChange answers false for a null
    // unit.
    if (!ExecuteShapeChange(FindUnitByRobotId(second), self, 5, result, flags)) return false;
    RepairSquads();
    return true;
}

bool ChangeUnitToFormVia(int32_t robotId, CoordinatorListMng& result, uint32_t flags) {
    if (ChangeUnitToForm(robotId, result, flags)) return true;
    for (const IntermediateForm& row : IntermediateFormTable) {
        // The first row for the target decides. For 0x23F00503 the robot goes to 0x23F00403 first,
        // and from there to 0x23F00503.
        if (row.target != robotId) continue;
        // The first step's units go into a scratch list so that they don't mix with those of the
        // final change.
        CoordinatorListMng scratch;
        if (!ChangeUnitToForm(row.intermediate, scratch, flags)) return false;
        result.Clear();
        return ChangeUnitToForm(robotId, result, flags);
    }
    return false;
}

// For callers that need only the answer; the list of changed units is dropped.
bool ChangeUnitFormById(int32_t robotId, uint32_t flags) {
    CoordinatorListMng result;
    return ChangeUnitToFormVia(robotId, result, flags);
}

bool SquadFormChangeTest(int32_t robotId) { return ChangeUnitFormById(robotId, kSquadTestFlags); }

// Splits the pair without ExecuteShapeChange, because it also rebuilds the squads and has no
// result list to fill. Both members must have a unit in the main list.
rask::mt::TagDun* SeparatePairUnit(int32_t robotId, uint32_t flags) {
    const int32_t second = vela::mt::PairSet1FirstToSecond(robotId);
    if (second == -1) return nullptr;
    Coordinator* secondUnit = FindUnitByRobotId(second);
    Coordinator* unit = FindUnitByRobotId(robotId);
    if (secondUnit == nullptr || unit == nullptr) return nullptr;
    ShapeChangeUnitBlock block;
    if (!vela::mt::FindPairSet1FirstUnit(secondUnit, GetMainUnitList(), block)) return nullptr;
    // A test changes nothing, the squads included.
    if (TestOnly(flags)) return unit->owner;
    if (!vela::mt::RecordChangeIfAllowed5(secondUnit, unit)) return nullptr;
    if ((flags & kFormChangeNoLinkedRefresh) == 0) ApplyToLinkedUnits(secondUnit, 0, 0);
    ResetRobotState(unit, kChangeResetFlags);
    FinishChange();
    RepairSquads();
    // The owner is read after the rebuild, so the answer is the squad the unit belongs to once the
    // squads are repaired.
    return unit->owner;
}

// Differs from SeparatePairUnit in that the split unit is appended to result and the squads are
// not rebuilt here.
rask::mt::TagDun* SeparatePairUnitDirect(int32_t robotId, uint32_t flags, CoordinatorListMng& result) {
    const int32_t second = vela::mt::PairSet1FirstToSecond(robotId);
    if (second == -1) return nullptr;
    Coordinator* unit = FindUnitByRobotId(robotId);
    if (unit == nullptr || !ExecuteShapeChange(FindUnitByRobotId(second), unit, 5, result, flags)) return nullptr;
    return unit->owner;
}

void ResetTripleFormOfPilot() {
    // The pilot's unit is the one whose robot is the current form (a key of the state holder).
    const vela::mt::ShapeChangeStateHolder* holder = vela::mt::ShapeChangeStateHolder::Instance();
    vela::mt::ListCoordIterator it(&GetMainUnitList());
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        const int32_t robotId = Coordinator::GetRobotId(unit);
        // The pilot can be on several units of the list, one per form, so the pilot id alone does
        // not single out the current one.
        if (Coordinator::GetPilotId(unit) != kTriplePilot || !holder->HasId(robotId)) continue;
        for (const TripleForm& row : kTripleForms) {
            if (row.form != robotId) continue;
            CoordinatorListMng result;
            // The function returns straight after the change, so the iterator is not used on a
            // list the change may have touched. A unit in 0x0820020E goes back to 0x0820000E.
            ChangeUnitToFormVia(row.base, result, 0);
            return;
        }
        return;
    }
}

// The reset comes first, so ReplaceTargetAndNotify already works with the unit's reset state.
bool SwapSquadCoordinatesAfterChange(rask::mt::TagDun* tagA, Coordinator* unitA, int32_t value, Coordinator* unit,
                                     int32_t value2) {
    ResetRobotState(unit, kChangeResetFlags);
    ReplaceTargetAndNotify(tagA, unitA, value, unit, value2);
    return true;
}

int32_t GetPairFirstRobotIdIfMovable(Coordinator* unit) {
    if (unit == nullptr) return -1;
    ShapeChangeUnitBlock block;
    if (!vela::mt::FindPairSet1FirstUnit(unit, GetMainUnitList(), block) || block.count == 0) return -1;
    const Coordinator* first = block.units[0];
    // A unit that is itself the first member has nothing to separate into, so it gets -1 like a
    // unit without a pair.
    if (first == nullptr || first == unit) return -1;
    const rask::mt::TagDun* tag = rask::mt::GetUnitOwningTag(unit);
    if (tag == nullptr || GetTagCellMoveClass(tag) == -1) return -1;
    return Coordinator::GetRobotId(first);
}
