/*
 * Supplies constant answers for hooks, a before-and-after comparison of unit lists, and one fixed
 * pilot exchange. SnapshotUnitIdPairs records the id pairs, other code may then rearrange the
 * units, and ApplyUnitIdSnapshot refreshes those that differ. ExchangeSpecialPair is independent
 * of the snapshot and looks its units up by fixed ids.
 */
#include "rules/script_rules/rule_hooks.h"

#include "data/coordinator.h"
#include "data/lists/coordinator_finder.h"
#include "data/lists/list_iterators.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/lists/unit_list_mng.h"
#include "rules/roster/unit_lists.h"
#include "rules/roster/unit_masks.h"
#include "rules/roster/unit_transfers.h"
#include "unitdev/scenes/pilot_transfer.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using vela::mt::Coordinator;
using UnitIdPair = std::pair<int32_t, int32_t>;

constexpr uint64_t kPilotDistinctPlayerUnits = 0x8000000000000807ull;

// One snapshot serves both lists, so taking and applying it must name the same list, and a new
// snapshot replaces the old.
std::vector<UnitIdPair> g_unitIdSnapshot;

CoordinatorListMng& SnapshotList(bool main) { return main ? GetMainUnitList() : GetSecondUnitList(); }

UnitIdPair PairOf(const Coordinator* unit) {
    return {Coordinator::GetRobotId(unit), Coordinator::GetPilotId(unit)};
}

}  // namespace

bool AlwaysTrueA() { return true; }
bool AlwaysTrueB() { return true; }
bool AlwaysFalse() { return false; }
void ScriptStubNoop() {}
Coordinator* IdentityUnit(Coordinator* unit) { return unit; }

void PilotRefreshHookAllPilotsWalk() {
    CoordinatorListMng list;
    // The collected list is local and is dropped on return.
    CollectUnitsByMask(GetMainUnitList(), list, kPilotDistinctPlayerUnits, nullptr);
}

void SnapshotUnitIdPairs(bool main) {
    g_unitIdSnapshot.clear();
    vela::mt::ListCoordIterator it(&SnapshotList(main));
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) g_unitIdSnapshot.push_back(PairOf(unit));
}

void ApplyUnitIdSnapshot(bool main) {
    CoordinatorListMng changed;
    std::size_t index = 0;
    vela::mt::ListCoordIterator it(&SnapshotList(main));
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next(), ++index) {
        // Compares by position, not by unit: one inserted at the front shifts the rest, so later
        // units can count as changed too. The size test comes first to keep the index in range,
        // and an empty snapshot marks every unit.
        if (index >= g_unitIdSnapshot.size() || g_unitIdSnapshot[index] != PairOf(unit)) changed.Append(unit);
    }
    // Refreshing waits until the walk is over, and the snapshot itself is left as it was.
    RefreshUnitDataList(changed);
}

namespace {

constexpr int32_t kSpecialRobotA = 0x0C200416;
constexpr int32_t kSpecialRobotB = 0x15D00017;
// These ids exceed the int32_t maximum, so they are written unsigned and cast to their negative
// values.
constexpr int32_t kSpecialPilotA = static_cast<int32_t>(0x99D00116u);
constexpr int32_t kSpecialPilotB = static_cast<int32_t>(0x9AB00117u);
constexpr int32_t kSpecialPilotC = static_cast<int32_t>(0x99D00317u);

}  // namespace

bool ExchangeSpecialPair() {
    vela::mt::CoordinatorFinder main(&GetMainUnitList());
    Coordinator* a = main.FindByRobotAndPilotId(kSpecialRobotA, kSpecialPilotA);
    Coordinator* partner = nullptr;
    // The first pairing found decides: if robot A with pilot A exists but its partner does not,
    // the other arrangement is not tried and the answer is false.
    if (a != nullptr) {
        partner = main.FindByRobotAndPilotId(kSpecialRobotB, kSpecialPilotB);
    } else {
        a = main.FindByRobotAndPilotId(kSpecialRobotB, kSpecialPilotC);
        partner = main.FindByRobotAndPilotId(kSpecialRobotA, -1);
    }
    if (a == nullptr || partner == nullptr) return false;
    vela::mt::CoordinatorFinder onMap(&vela::mt::GetUnitListOnMap());
    // Tests the robot ids alone, so either robot on the map blocks the exchange whoever pilots it.
    if (onMap.FindByRobotId(kSpecialRobotA) != nullptr || onMap.FindByRobotId(kSpecialRobotB) != nullptr) return false;
    ExchangePilots(a, partner);
    RevertPreviewExchange();
    return true;
}
