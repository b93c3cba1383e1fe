// The constant id tables of the registration layer and what reads them: the pair tables of units that board each
// other's pilots, the pilot-robot test, the candidate collections with their acceptance tests, and the change-option
// arrays of the shape-change catalogue.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "data/forms/shape_change_catalogue.h"

class CoordinatorListMng;

namespace vela::mt {

class Coordinator;
class PilotRelationInfo;
struct ChangeRecord;

// A row {robot id, four pilot ids}; -1 marks an empty place.
struct PairRow {
    int32_t robotId;
    std::array<int32_t, 4> pilotIds;
};
// An entry {three rows, one row}.
struct PairEntry {
    std::array<PairRow, 3> rows;
    PairRow single;
};

bool MatchesPairRow(const PairRow& row, const Coordinator* unit);
bool MatchesPairRows(const std::array<PairRow, 3>& rows, const Coordinator* unit);
// Table 0 is A, 1 is B; an empty span outside.
std::span<const PairEntry> GetPairTable(int32_t table);
// The units of `finder` that are the other side of each table entry the unit matches, into `out` (emptied first).
bool CollectTablePartners(const Coordinator* unit, std::span<const PairEntry> table, CoordinatorListMng& finder,
                          CoordinatorListMng& out);
// The unit's partners of table A (else B) that `list` holds or whose robot id it holds.
bool CollectCombinationPartners(const Coordinator* unit, CoordinatorListMng& list, CoordinatorListMng& out);

// Sends, for each unit of the list that matches an entry of table A and then of table B, a kind-11 request for each
// robot and pilot of the matched rows; true when any unit matched. The one-argument form sends to the game manager.
using ChangeRequestSender = bool (*)(const ChangeRecord& record);
bool BoardTablePilots(CoordinatorListMng& list, ChangeRequestSender send);
bool BoardTablePilots(CoordinatorListMng& list);

// Whether this unit's pilot may fly the other unit's robot (bit k of the pilot definition's flag word, k = the
// robot's category).
bool MayPilotRobot(const Coordinator* unit, const Coordinator* other);
// The units of `list` that may take this unit's robot.
int32_t CollectPilotCandidates(const Coordinator* unit, CoordinatorListMng& list, CoordinatorListMng& out);
using UnitAcceptance = bool (*)(const Coordinator* unit);
using UnitExclusion = bool (*)(PilotRelationInfo& relations, const Coordinator* unit);
int32_t CollectUnitsWithCategoryMatch(CoordinatorListMng& list, CoordinatorListMng& out, UnitAcceptance accept,
                                      UnitExclusion exclude);
int32_t CollectUnitsWithCategoryMatch(CoordinatorListMng& list, CoordinatorListMng& out);
bool AcceptForBoarding(const Coordinator* unit);
bool AcceptForGroupCheck(const Coordinator* unit);
bool ExcludeSubNotReserved(PilotRelationInfo& relations, const Coordinator* unit);

// Change-option arrays.
void ResetShapeOptions(ShapeChangeOptions& options);
bool CollectShapeOptionIds(const ShapeChangeOptions& options, std::array<int32_t, 42>& ids);
void ClearIdList42(std::array<int32_t, 42>& ids);

}  // namespace vela::mt
