/*
 * Answers which units of one borrowed list match a test, how many do, and which to add to another
 * list. The public methods supply little more than the test, and four private templates do most of
 * the walking. FindFirst, CountIf and AppendIf use a fresh iterator, while CursorFind moves the
 * list's own cursor and so must not run inside another cursor walk of the same list. Collecting
 * methods write to a caller's list that has to differ from the searched one.
 */
#include "data/lists/coordinator_finder.h"

#include "data/forms/shape_change.h"
#include "data/roster/weapon_servicer.h"

#include <algorithm>
#include <vector>

namespace vela::mt {

namespace {

constexpr uint32_t kGroupDeployed = 1u << 3;
constexpr size_t kWeaponListScan = 64;
CoordinatorFinderFactory* g_finderFactory = nullptr;

bool IsDeployed(const Coordinator* unit) {
    return unit->group != nullptr && (unit->group->stateWord & kGroupDeployed) != 0;
}

}  // namespace

bool CoordinatorFinder::SetList(CoordinatorListMng* list) {
    if (list == nullptr) return false;
    list_ = list;
    return true;
}

template <class Match>
Coordinator* CoordinatorFinder::FindFirst(Match match) const {
    if (list_ == nullptr) return nullptr;
    ListCoordIterator it(list_);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (match(unit)) return unit;
    }
    return nullptr;
}

// The list's cursor is restarted here and stays wherever the search ended. A caller in the middle
// of its own Begin/Next loop over the same list would lose its place.
template <class Match>
Coordinator* CoordinatorFinder::CursorFind(Match match) const {
    if (list_ == nullptr) return nullptr;
    list_->Begin(nullptr);
    while (Coordinator* unit = list_->Next()) {
        if (match(unit)) return unit;
    }
    return nullptr;
}

template <class Match>
int32_t CoordinatorFinder::CountIf(Match match) const {
    if (list_ == nullptr) return 0;
    int32_t count = 0;
    ListCoordIterator it(list_);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) count += match(unit) ? 1 : 0;
    return count;
}

template <class Match>
bool CoordinatorFinder::AppendIf(Match match, CoordinatorListMng& out) const {
    if (list_ == nullptr) return false;
    bool appended = false;
    ListCoordIterator it(list_);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        // Append has to stand left of the ||. With the operands swapped, the first success would
        // short-circuit the rest and only one match would be added.
        if (match(unit)) appended = out.Append(unit) || appended;
    }
    return appended;
}

Coordinator* CoordinatorFinder::FindByPilotId(int32_t pilotId) const {
    return FindFirst([pilotId](const Coordinator* u) { return Coordinator::GetPilotId(u) == pilotId; });
}

Coordinator* CoordinatorFinder::FindByRobotId(int32_t robotId) const {
    return FindFirst([robotId](const Coordinator* u) { return Coordinator::GetRobotId(u) == robotId; });
}

Coordinator* CoordinatorFinder::FindByRobotAndPilotId(int32_t robotId, int32_t pilotId) const {
    return CursorFind([=](const Coordinator* u) { return u->MatchesRobotAndPilotId(robotId, pilotId); });
}

Coordinator* CoordinatorFinder::FindMatch(const RobotObject* robot, const PilotObject* pilot,
                                          const WeaponTable* table) const {
    return CursorFind([=](const Coordinator* u) { return u->MatchesParts(robot, pilot, table); });
}

bool CoordinatorFinder::Contains(const Coordinator* unit) const {
    return unit != nullptr && FindFirst([unit](const Coordinator* u) { return u == unit; }) != nullptr;
}

bool CoordinatorFinder::HasPilotId(int32_t pilotId) const { return FindByPilotId(pilotId) != nullptr; }

bool CoordinatorFinder::HasRobotId(int32_t robotId) const { return FindByRobotId(robotId) != nullptr; }

// Runs the same test as FindByRobotAndPilotId, but through FindFirst, so the list's cursor stays
// where it is and the check can be used during a cursor walk.
bool CoordinatorFinder::HasRobotAndPilotIdPair(int32_t robotId, int32_t pilotId) const {
    return FindFirst([=](const Coordinator* u) { return u->MatchesRobotAndPilotId(robotId, pilotId); }) != nullptr;
}

bool CoordinatorFinder::HasSameIds(const Coordinator* unit) const {
    if (unit == nullptr || (unit->robot == nullptr && unit->pilot == nullptr)) return false;
    return HasRobotAndPilotIdPair(Coordinator::GetRobotId(unit), Coordinator::GetPilotId(unit));
}

// A list may hold the same unit more than once, and each occurrence counts. ListUnion depends on
// this to tell single units from repeated ones.
int32_t CoordinatorFinder::CountOf(const Coordinator* unit) const {
    if (unit == nullptr) return 0;
    return CountIf([unit](const Coordinator* u) { return u == unit; });
}

int32_t CoordinatorFinder::CountByPilotId(int32_t pilotId) const {
    return CountIf([pilotId](const Coordinator* u) { return Coordinator::GetPilotId(u) == pilotId; });
}

int32_t CoordinatorFinder::CountByRobotId(int32_t robotId) const {
    return CountIf([robotId](const Coordinator* u) { return Coordinator::GetRobotId(u) == robotId; });
}

int32_t CoordinatorFinder::CountByRobotAndPilotId(int32_t robotId, int32_t pilotId) const {
    return CountIf([=](const Coordinator* u) { return u->MatchesRobotAndPilotId(robotId, pilotId); });
}

// Clearing comes before the tests, so old results are gone even when the finder has no list.
// CollectByRobotIdPolicy tests first and leaves out alone in that case.
bool CoordinatorFinder::CollectByPilotId(int32_t pilotId, CoordinatorListMng& out) const {
    out.Clear();
    if (&out == list_) return false;
    return AppendByPilotId(pilotId, out);
}

bool CoordinatorFinder::CollectByRobotId(int32_t robotId, CoordinatorListMng& out) const {
    out.Clear();
    if (&out == list_) return false;
    return AppendByRobotId(robotId, out);
}

bool CoordinatorFinder::AppendByPilotId(int32_t pilotId, CoordinatorListMng& out) const {
    // Appending to the list being walked could feed the walk with its own results, as each added
    // match would match again.
    if (&out == list_) return false;
    return AppendIf([pilotId](const Coordinator* u) { return Coordinator::GetPilotId(u) == pilotId; }, out);
}

bool CoordinatorFinder::AppendByRobotId(int32_t robotId, CoordinatorListMng& out) const {
    if (&out == list_) return false;
    return AppendIf([robotId](const Coordinator* u) { return Coordinator::GetRobotId(u) == robotId; }, out);
}

bool CoordinatorFinder::CollectByRobotIdPolicy(int32_t robotId, CoordinatorListMng& out) const {
    if (list_ == nullptr || list_->IsEmpty() || &out == list_) return false;
    out.Clear();
    // The policy's accept function takes no argument, so the id test runs on what the iterator hands out.
    IteratorWithPolicy it(list_, [](Coordinator* u) { return u != nullptr; });
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (Coordinator::GetRobotId(unit) == robotId) out.Append(unit);
    }
    return !out.IsEmpty();
}

// Matches part pointers, not ids. A null argument is a real criterion: with robot null and a pilot
// given, it finds the units that hold this pilot and no robot.
bool CoordinatorFinder::CollectByPredicate(const RobotObject* robot, const PilotObject* pilot,
                                           CoordinatorListMng& out) const {
    if (list_ == nullptr || list_->IsEmpty() || &out == list_) return false;
    out.Clear();
    AppendIf([=](const Coordinator* u) { return u->robot == robot && u->pilot == pilot; }, out);
    return !out.IsEmpty();
}

bool CoordinatorFinder::AppendByPilotObject(const PilotObject* pilot, CoordinatorListMng& out) const {
    if (&out == list_) return false;
    AppendIf([pilot](const Coordinator* u) { return u->pilot == pilot; }, out);
    // Tells whether out holds anything at all. With two units in it beforehand and no match, the
    // result is still true, while AppendByPilotId would return false.
    return !out.IsEmpty();
}

bool CoordinatorFinder::CollectByRobotAndPilotId(int32_t robotId, int32_t pilotId, CoordinatorListMng& out) const {
    if (&out == list_) return false;
    AppendIf([=](const Coordinator* u) { return u->MatchesRobotAndPilotId(robotId, pilotId); }, out);
    return !out.IsEmpty();
}

// The two phases cannot be interleaved: the second looks units up with FindByRobotAndPilotId,
// which restarts the very cursor the first one walks with. Shape-change robots are passed over in
// the first phase and come in only through the holder's entries.
bool CoordinatorFinder::CollectDeployedUnits(CoordinatorListMng& out) const {
    if (list_ == nullptr || &out == list_) return false;
    list_->Begin(nullptr);
    while (Coordinator* unit = list_->Next()) {
        const int32_t robotId = Coordinator::GetRobotId(unit);
        if (IsDeployed(unit) && robotId != -1 && !IsShapeChangeRobot(robotId)) out.Append(unit);
    }
    const ShapeChangeStateHolder* holder = ShapeChangeStateHolder::Instance();
    if (holder->CountKeys() > 0) {
        for (int32_t i = 0; i < ShapeChangeStateHolder::kEntryCount; ++i) {
            const ShapeChangeEntry* entry = holder->GetEntry(i);
            if (entry == nullptr || entry->robotId == -1) continue;
            // Only the first unit with the pair is considered; if it is not deployed, a later one
            // with the same ids is not tried.
            Coordinator* unit = FindByRobotAndPilotId(entry->robotId, entry->pilotId);
            if (unit != nullptr && IsDeployed(unit)) out.Append(unit);
        }
    }
    return !out.IsEmpty();
}

bool CoordinatorFinder::CollectByRobotIdList(const int32_t* first, const int32_t* last, int32_t pilotId,
                                             CoordinatorListMng& out) const {
    if (first == nullptr || last == nullptr || first >= last || list_ == nullptr || &out == list_) return false;
    out.Clear();
    // Results follow the order of the ids, not of the list, and a repeated id adds its unit again:
    // ids 7, 3, 7 give the units of 7, 3 and 7. Every id costs a new walk of the list.
    for (const int32_t* id = first; id != last; ++id) {
        if (Coordinator* unit = FindByRobotAndPilotId(*id, pilotId)) out.Append(unit);
    }
    return !out.IsEmpty();
}

CoordinatorFinderFactory* SetUpCoordinatorFinderFactory() {
    if (g_finderFactory == nullptr) g_finderFactory = new CoordinatorFinderFactory();
    return g_finderFactory;
}

void DestroyCoordinatorFinderFactory() {
    delete g_finderFactory;
    // Null again, so a later set-up creates a new factory instead of returning the freed one.
    g_finderFactory = nullptr;
}

bool UnitHasWeapon(const Coordinator* unit, const RobotObject* robot, const WeaponRecord* weapon) {
    if (unit == nullptr || robot == nullptr || weapon == nullptr || unit->robot != robot) return false;
    std::vector<const WeaponRecord*> weapons;
    WeaponServicer(unit).CollectWeapons(weapons);
    // Of 70 weapons, those at index 64 to 69 are not compared, so a record found only there gives
    // false.
    const size_t scanned = std::min(weapons.size(), kWeaponListScan);
    for (size_t i = 0; i < scanned; ++i) {
        if (weapons[i] == weapon) return true;
    }
    return false;
}

}  // namespace vela::mt
