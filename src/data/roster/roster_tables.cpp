/*
 * Holds two constant tables that pair units by robot and pilot ids, and the code that matches
 * units against them, looks up partners and sends boarding requests. A second group collects units
 * by testing a pilot's flag word at the bit numbered by a robot's category, then filtering through
 * acceptance and exclusion tests. Those tests draw on shape-change state and pilot relations held
 * elsewhere. The last functions reset and flatten shape-change option lists, where -1 marks an
 * empty place as it does in the tables.
 */
#include "data/roster/roster_tables.h"

#include "data/coordinator.h"
#include "data/crews/pilot_relation.h"
#include "data/forms/shape_change.h"
#include "data/game_manager.h"
#include "data/lists/coordinator_finder.h"
#include "data/roster/change_record.h"

namespace vela::mt {

namespace {

// The cast is needed because these values exceed the positive int32_t range. They become negative
// numbers, but none equals -1, so they cannot be mistaken for an empty place.
constexpr int32_t P6 = static_cast<int32_t>(0x8f60000eu);
constexpr int32_t P7 = static_cast<int32_t>(0x8f70000eu);
constexpr int32_t P8 = static_cast<int32_t>(0x8f80000eu);

// Both entries of table A share this row, so a unit that matches it matches both entries.
constexpr PairRow kSingleRow{0x0850000e, {P6, P7, P8, -1}};

// The rows of an entry list the same three pilots in rotated order. The order matters because
// FindRowUnit looks only for the first pilot id of a row.
constexpr PairEntry kPairTableA[] = {
    {{{{0x0820000e, {P6, P7, P8, -1}}, {0x0820010e, {P7, P8, P6, -1}}, {0x0820020e, {P8, P6, P7, -1}}}}, kSingleRow},
    {{{{0x0820060e, {P6, P7, P8, -1}}, {0x0820070e, {P7, P8, P6, -1}}, {0x0820080e, {P8, P6, P7, -1}}}}, kSingleRow},
};

// Table B is one entry of empty rows, so the table loops run over it as they do over A. SendRow
// sends nothing for such a row, since each pilot place is -1.
constexpr PairRow kEmptyRow{-1, {-1, -1, -1, -1}};
constexpr PairEntry kPairTableB[] = {{{{kEmptyRow, kEmptyRow, kEmptyRow}}, kEmptyRow}};

// Pilot-definition flag bits 3, 5, 9, 10 and 13-16: a pilot who may board robots of other categories.
constexpr uint64_t kBoardingPilotMask = 0x1e628;

// The range test on bit comes before the shift, as shifting a 64-bit word by a negative count or
// by 64 and more is undefined. Such a bit reads as not set.
bool PilotFlag(const Coordinator* unit, int32_t bit) {
    if (unit == nullptr || unit->pilot == nullptr || unit->pilot->definition == nullptr) return false;
    return bit >= 0 && bit < 64 && (unit->pilot->definition->flags >> bit & 1) != 0;
}

// 0 stands for no robot, so the collectors below also pass over a robot whose category is really
// 0.
int32_t RobotCategory(const Coordinator* unit) {
    if (unit == nullptr || unit->robot == nullptr || unit->robot->definition == nullptr) return 0;
    return unit->robot->definition->robotClass;
}

bool SendToGameManager(const ChangeRecord& record) { return GameManager::Instance().AddUnit(record); }

void SendRow(const PairRow& row, ChangeRequestSender send) {
    for (int32_t pilotId : row.pilotIds) {
        if (pilotId == -1) continue;
        // A fresh record for each pilot keeps one request from carrying over anything of the one
        // before. The sender's answer is not looked at.
        ChangeRecord record;
        InitChangeRecord(record);
        record.SetKind11();
        record.flags |= 1;
        record.robotId = row.robotId;
        record.pilotId = pilotId;
        send(record);
    }
}

// The unit of `list` with the row's robot id and first pilot id, else with the robot id and no pilot.
Coordinator* FindRowUnit(const PairRow& row, CoordinatorListMng& list) {
    CoordinatorFinder finder(&list);
    Coordinator* unit = finder.FindByRobotAndPilotId(row.robotId, row.pilotIds[0]);
    return unit != nullptr ? unit : finder.FindByRobotAndPilotId(row.robotId, -1);
}

}  // namespace

// All four places are compared, the -1 ones too. A row with an empty place therefore also accepts
// a unit with the right robot whose pilot id reads -1.
bool MatchesPairRow(const PairRow& row, const Coordinator* unit) {
    if (Coordinator::GetRobotId(unit) != row.robotId) return false;
    const int32_t pilotId = Coordinator::GetPilotId(unit);
    for (int32_t id : row.pilotIds) {
        if (id == pilotId) return true;
    }
    return false;
}

bool MatchesPairRows(const std::array<PairRow, 3>& rows, const Coordinator* unit) {
    for (const PairRow& row : rows) {
        if (MatchesPairRow(row, unit)) return true;
    }
    return false;
}

std::span<const PairEntry> GetPairTable(int32_t table) {
    if (table == 0) return kPairTableA;
    if (table == 1) return kPairTableB;
    return {};
}

// A unit on one of the three rows is paired with the single row, and a unit on the single row with
// rows[0] only. With table A, robot 0x0820010e with P7 looks for 0x0850000e, while 0x0850000e with
// P6 looks for 0x0820000e and, from the second entry, 0x0820060e.
bool CollectTablePartners(const Coordinator* unit, std::span<const PairEntry> table, CoordinatorListMng& finder,
                          CoordinatorListMng& out) {
    // Emptied before the search, so finder and out must be different lists.
    out.Clear();
    for (const PairEntry& entry : table) {
        const PairRow* other = nullptr;
        if (MatchesPairRows(entry.rows, unit)) {
            other = &entry.single;
        } else if (MatchesPairRow(entry.single, unit)) {
            other = &entry.rows[0];
        }
        if (other == nullptr) continue;
        if (Coordinator* partner = FindRowUnit(*other, finder)) out.Append(partner);
    }
    return out.Count() != 0;
}

bool CollectCombinationPartners(const Coordinator* unit, CoordinatorListMng& list, CoordinatorListMng& out) {
    if (list.Count() == 0 || unit == nullptr || unit->robot == nullptr) return false;
    // CollectTablePartners empties its output, so the partners go through a scratch list; out
    // itself is only appended to and keeps what it held.
    CoordinatorListMng scratch;
    // Table B is tried only when A yields no partner.
    if (!CollectTablePartners(unit, kPairTableA, list, scratch)) CollectTablePartners(unit, kPairTableB, list, scratch);
    CoordinatorFinder finder(&list);
    ListCoordIterator it(&scratch);
    bool any = false;
    for (Coordinator* partner = it.Current(); partner != nullptr; partner = it.Next()) {
        if (finder.Contains(partner) || finder.HasRobotId(Coordinator::GetRobotId(partner))) {
            out.Append(partner);
            any = true;
        }
    }
    return any;
}

// A unit on the rows side sends all three rows: in table A that is 3 rows of 3 pilots, 9 requests.
// A unit on the single side sends 3.
bool BoardTablePilots(CoordinatorListMng& list, ChangeRequestSender send) {
    if (list.Count() == 0 || send == nullptr) return false;
    bool any = false;
    for (std::span<const PairEntry> table : {std::span<const PairEntry>(kPairTableA), std::span<const PairEntry>(kPairTableB)}) {
        ListCoordIterator it(&list);
        for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
            for (const PairEntry& entry : table) {
                if (MatchesPairRows(entry.rows, unit)) {
                    for (const PairRow& row : entry.rows) SendRow(row, send);
                } else if (MatchesPairRow(entry.single, unit)) {
                    SendRow(entry.single, send);
                } else {
                    continue;
                }
                any = true;
                // One entry per unit and table. Without this stop, a unit on the shared single row
                // of table A would send the same three requests again for the second entry.
                break;
            }
        }
    }
    return any;
}

bool BoardTablePilots(CoordinatorListMng& list) { return BoardTablePilots(list, SendToGameManager); }

bool MayPilotRobot(const Coordinator* unit, const Coordinator* other) {
    if (other == nullptr || other->robot == nullptr || other->robot->definition == nullptr) return false;
    // Reads the class directly, without RobotCategory's 0 for no robot, so class 0 tests bit 0
    // here. Class 5 tests bit 5, mask 0x20.
    return PilotFlag(unit, other->robot->definition->robotClass);
}

int32_t CollectPilotCandidates(const Coordinator* unit, CoordinatorListMng& list, CoordinatorListMng& out) {
    const int32_t k = RobotCategory(unit);
    if (k == 0) return 0;
    PilotRelationInfo* relations = PilotRelationInfo::Instance();
    int32_t count = 0;
    ListCoordIterator it(&list);
    for (Coordinator* other = it.Current(); other != nullptr; other = it.Next()) {
        if (!AcceptForBoarding(other) || !PilotFlag(other, k) || relations->HasLinkedEntry(other)) continue;
        // Leaves out the unit itself, judged by robot and pilot ids and not by address.
        if (other->MatchesRobotAndPilotId(Coordinator::GetRobotId(unit), Coordinator::GetPilotId(unit))) continue;
        // out is not emptied first, so the returned count covers this call's additions and not the
        // whole list.
        out.Append(other);
        ++count;
    }
    return count;
}

// Splits the list into units with a robot and units with a boarding pilot, then keeps each robot
// that at least one of those pilots may fly. One unit can be in both groups, so its own pilot
// counts too. A null accept or exclude skips that test.
int32_t CollectUnitsWithCategoryMatch(CoordinatorListMng& list, CoordinatorListMng& out, UnitAcceptance accept,
                                      UnitExclusion exclude) {
    if (list.Count() == 0) return 0;
    CoordinatorListMng robots;
    CoordinatorListMng pilots;
    ListCoordIterator it(&list);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (RobotCategory(unit) != 0) robots.Append(unit);
        const bool boarding = unit->pilot != nullptr && unit->pilot->definition != nullptr &&
                              (unit->pilot->definition->flags & kBoardingPilotMask) != 0;
        if (boarding) pilots.Append(unit);
    }
    // Up to here out is untouched: a 0 returned by this test or for an empty list leaves its
    // former contents in place.
    if (robots.Count() == 0 || pilots.Count() == 0) return 0;
    out.Clear();
    PilotRelationInfo& relations = *PilotRelationInfo::Instance();
    ListCoordIterator r(&robots);
    for (Coordinator* robot = r.Current(); robot != nullptr; robot = r.Next()) {
        if (accept != nullptr && !accept(robot)) continue;
        const int32_t k = RobotCategory(robot);
        bool flown = false;
        ListCoordIterator p(&pilots);
        // Stops at the first pilot with the bit. The mask only decides who is asked: a category
        // outside it still passes if such a pilot also has that bit.
        for (Coordinator* pilot = p.Current(); pilot != nullptr && !flown; pilot = p.Next()) flown = PilotFlag(pilot, k);
        if (flown && (exclude == nullptr || !exclude(relations, robot))) out.Append(robot);
    }
    return out.Count();
}

int32_t CollectUnitsWithCategoryMatch(CoordinatorListMng& list, CoordinatorListMng& out) {
    return CollectUnitsWithCategoryMatch(list, out, AcceptForGroupCheck, ExcludeSubNotReserved);
}

// Refuses just one case: a shape-change robot whose id the state holder lacks and which is no
// group member. A unit without a robot id is accepted.
bool AcceptForBoarding(const Coordinator* unit) {
    const int32_t robotId = Coordinator::GetRobotId(unit);
    if (robotId == -1) return true;
    if (IsShapeChangeRobot(robotId) && !ShapeChangeStateHolder::Instance()->HasId(robotId)) {
        return IsGroupMember(robotId);
    }
    return true;
}

// For robots of paired sets 1 and 3 the state holder alone decides. Of the others, a shape-change
// robot passes only as the first of a set 2 pair.
bool AcceptForGroupCheck(const Coordinator* unit) {
    const int32_t a = Coordinator::GetRobotId(unit);
    if (IsPairedRobotIdSet1(a) || IsPairedRobotIdSet3(a)) return ShapeChangeStateHolder::Instance()->HasId(a);
    return !IsShapeChangeRobot(a) || IsFirstOfRobotIdPairSet2(a);
}

// A linked unit is left out unless its link is to a reserved one; an unlinked unit stays.
bool ExcludeSubNotReserved(PilotRelationInfo& relations, const Coordinator* unit) {
    return relations.HasLinkedEntry(unit) && !relations.IsLinkedToReserved(unit);
}

void ResetShapeOptions(ShapeChangeOptions& options) {
    for (ShapeChangeIdList& option : options) {
        option.first = -1;
        option.ids.fill(-1);
        option.count = 0;
    }
}

bool CollectShapeOptionIds(const ShapeChangeOptions& options, std::array<int32_t, 42>& ids) {
    // Filling with -1 first makes the places after the last collected id read as empty.
    ClearIdList42(ids);
    size_t n = 0;
    for (const ShapeChangeIdList& option : options) {
        for (int32_t id : option.ids) {
            // Closes the gaps and keeps order and duplicates: 5, -1, 7 becomes 5, 7. Ids beyond
            // the 42nd are dropped. Neither first nor count of an option is consulted.
            if (id != -1 && n < ids.size()) ids[n++] = id;
        }
    }
    return n != 0 && ids[0] != -1;
}

void ClearIdList42(std::array<int32_t, 42>& ids) { ids.fill(-1); }

}  // namespace vela::mt
