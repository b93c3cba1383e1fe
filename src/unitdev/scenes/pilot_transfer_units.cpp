// The pilot transfer's work on the units: who may board a robot, the robot and pilot lists, the candidate flag, and
// the previewed exchange with its undo and commit.
#include "data/lists/coordinator_finder.h"
#include "data/records/robot_data.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_list_ops.h"
#include "data/squads/tag_registry.h"
#include "data/exchange/service_at_intermission.h"
#include "rules/providers/unit_filter.h"
#include "intermission/topmenu/im_unit_lists.h"
#include "rules/effects/effect_unit_helpers.h"
#include "rules/robots/robot_ability_bits.h"
#include "rules/robots/robot_values.h"
#include "rules/roster/unit_lists.h"
#include "rules/roster/unit_masks.h"
#include "rules/script_rules/rule_hooks.h"
#include "save/stage/stage_state.h"
#include "unitdev/lists/list_openers.h"
#include "unitdev/rules/unit_checks.h"
#include "unitdev/scenes/pilot_transfer.h"

#include <algorithm>
#include <array>

namespace {

using vela::mt::Coordinator;

// The army's units that may sortie form the robot list; the pilot list keeps the candidates of its own mask.
constexpr uint64_t kTransferRobotMask = 0x145140000013Bull;
constexpr uint64_t kTransferPilotMask = 0x1451400000117ull;

// The candidate flag lives in bit 1 of the robot's status byte, beside its initialised bit.
constexpr uint8_t kHasTransferCandidates = 0x02;

// Robot kind codes (the upper 16 bits of the robot id). Robots whose exchange moves robots between units keep a
// snapshot of their own robot for the comparison; these and the crews that change with their pilot allow no
// stepping between candidates.
constexpr std::array<uint16_t, 3> kTransferSnapshotRobotKinds = {0x1550, 0x1990, 0x0DD0};
constexpr std::array<uint16_t, 7> kNoCycleRobotKinds = {0x1550, 0x1990, 0x0DD0, 0x0C20, 0x15D0, 0x0820, 0x0830};

uint16_t RobotKind(const Coordinator* unit) {
    return static_cast<uint16_t>(static_cast<uint32_t>(Coordinator::GetRobotId(unit)) >> 16);
}

template <std::size_t N>
bool IsKindIn(const Coordinator* unit, const std::array<uint16_t, N>& kinds) {
    if (unit == nullptr || unit->robot == nullptr) return false;
    return std::find(kinds.begin(), kinds.end(), RobotKind(unit)) != kinds.end();
}

void SetTransferFlag(RobotData& data, bool on) {
    data.status = static_cast<uint8_t>(on ? data.status | kHasTransferCandidates : data.status & ~kHasTransferCandidates);
}

// The army squads' units of the main unit list.
void CollectArmyOfMainList(CoordinatorListMng& out) {
    out.Clear();
    rask::mt::CollectByTagKind(GetMainUnitList(), rask::mt::kArmyTagKind, out);
}

// The flag of one unit among `source`; the candidate count (0 for a robot that allows no change of pilot).
int32_t UpdateTransferFlag(Coordinator* unit, CoordinatorListMng& source) {
    if (unit == nullptr || unit->robot == nullptr || unit->robot->data == nullptr) return 0;
    SetTransferFlag(*unit->robot->data, false);
    if (!CanChangePilot(unit)) return 0;
    CoordinatorListMng candidates;
    const int32_t count = CollectTransferCandidates(unit, source, candidates);
    SetTransferFlag(*unit->robot->data, count > 0);
    return count;
}

}  // namespace

bool HasTransferCandidates(const RobotObject* robot) {
    return robot != nullptr && robot->data != nullptr && (robot->data->status & kHasTransferCandidates) != 0;
}

bool IsTransferSnapshotRobot(const Coordinator* unit) { return IsKindIn(unit, kTransferSnapshotRobotKinds); }
bool IsNoCycleRobot(const Coordinator* unit) { return IsKindIn(unit, kNoCycleRobotKinds); }

int32_t CollectTransferCandidates(Coordinator* robotUnit, CoordinatorListMng& source, CoordinatorListMng& out) {
    if (robotUnit == nullptr) return 0;
    CoordinatorListMng boarding;
    IsUnitOutsideFixedIdLists(robotUnit, source, boarding);
    const int32_t ownPilot = Coordinator::GetPilotId(robotUnit);
    int32_t added = 0;
    boarding.ForEachInPlace([&](Coordinator* unit) {
        if (Coordinator::GetPilotId(unit) != ownPilot && IsUnitAvailable(unit) && out.Append(unit)) ++added;
        return false;
    });
    return added;
}

void BuildTransferRobotList(CoordinatorListMng& list) {
    CoordinatorListMng army;
    CollectArmyUnits(army);
    CoordinatorListMng source;
    FillCoordinatorListByMask(source, army, kTransferRobotMask);
    list.Clear();
    source.ForEachInPlace([&](Coordinator* unit) {
        if (unit->robot == nullptr || unit->robot->data == nullptr) return false;
        UpdateTransferFlag(unit, source);
        list.Append(unit);
        return false;
    });
}

void BuildTransferPilotList(CoordinatorListMng& list, Coordinator* robotUnit) {
    CoordinatorListMng source;
    CollectArmyOfMainList(source);
    CoordinatorListMng candidates;
    CollectTransferCandidates(robotUnit, source, candidates);
    CollectUnitsByMask(candidates, list, kTransferPilotMask, nullptr);
}

int32_t RefreshTransferFlag(Coordinator* unit, CoordinatorListMng* source) {
    if (source != nullptr) return UpdateTransferFlag(unit, *source);
    CoordinatorListMng army;
    CollectArmyOfMainList(army);
    return UpdateTransferFlag(unit, army);
}

void ExchangePilots(Coordinator* pilotUnit, Coordinator* robotUnit) {
    PilotTransferState& s = GetPilotTransferState();
    s.undoFirst = robotUnit;
    s.undoSecond = pilotUnit;
    if (pilotUnit == nullptr || robotUnit == nullptr) return;
    rask::mt::TagDun* pilotSquad = rask::mt::FindFirstTagOfUnit(pilotUnit);
    const int32_t formerPilotId = Coordinator::GetPilotId(pilotUnit);
    const int32_t formerRobotId = Coordinator::GetRobotId(pilotUnit);

    SnapshotUnitIdPairs(true);
    CoordinatorListMng& mainList = GetMainUnitList();
    const bool exchanged =
        vela::mt::ServiceAtIntermission::Instance()->ExchangeUnits(pilotUnit, robotUnit, mainList);

    Coordinator* second = pilotUnit;
    if (pilotSquad != nullptr && pilotUnit->robot == nullptr) {
        Coordinator* holder = vela::mt::CoordinatorFinder(&mainList).FindByRobotId(formerRobotId);
        if (holder != nullptr && pilotSquad->ReplaceSlotUnit(pilotUnit, holder)) second = holder;
    }
    // Only an exchange that took place changes a pilot of the stage: a refused one leaves both units as they were.
    const int32_t newPilotId = Coordinator::GetPilotId(robotUnit);
    if (exchanged && formerPilotId != newPilotId) RecordPilotChange(GetStageState(), formerPilotId, newPilotId);

    s.undoSecond = second;
    RecomputeParameters(robotUnit, kRecomputeAll);
    RecomputeParameters(second, kRecomputeAll);
    rask::mt::RebuildPartyLists();
}

// The pair is kept as (robot's unit, pilot's unit); exchanging it again leaves it so.
void RevertPreviewExchange() {
    const PilotTransferState& s = GetPilotTransferState();
    ExchangePilots(s.undoSecond, s.undoFirst);
}

void CommitTransfer(bool keepOrder) {
    PilotTransferState& s = GetPilotTransferState();
    RefreshTransferFlag(s.undoFirst, nullptr);
    RefreshTransferFlag(s.undoSecond, nullptr);
    const auto carries = [&](const Coordinator* unit) {
        return unit != nullptr && s.servedRobot != nullptr && unit->robot == s.servedRobot;
    };
    if (carries(s.undoSecond) || (!carries(s.undoFirst) && !keepOrder)) std::swap(s.undoFirst, s.undoSecond);
    for (Coordinator* unit : {s.undoFirst, s.undoSecond}) {
        if (unit != nullptr && unit->robot != nullptr) RecomputeRobotAbilityBits(unit->robot, true);
    }
}

Coordinator* ReselectTransferRobot() {
    PilotTransferState& s = GetPilotTransferState();
    if (s.robotList != nullptr) BuildTransferRobotList(*s.robotList);
    GetRobotListWindow()->RefreshCount();
    SelectUnitInTransferRobotList(s.undoFirst);
    return s.undoSecond;
}
