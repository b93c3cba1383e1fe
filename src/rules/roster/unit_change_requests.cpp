/*
 * Applies the consequences of a roster change to robots, pilots, linked units, the parts stock and
 * money. Each request marks the unit lists dirty before it checks its arguments, so even a
 * rejected one does so. The record's flag word then selects the steps, with 0x10 holding back
 * unlocks and seen marks wherever it is tested. The one state kept between calls is the one-shot
 * join switch, which a join consumes. Steps that rewrite data come before the refresh of the units
 * that depend on it.
 */
#include "rules/roster/unit_change_requests.h"

#include <algorithm>

#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/lists/coordinator_finder.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/roster/change_record.h"
#include "data/squads/tag_dun.h"
#include "app/progress/battle_bgm.h"
#include "data/services/robot_seen.h"
#include "rules/parts/parts_stock.h"
#include "rules/robots/robot_values.h"
#include "rules/robots/unit_links.h"
#include "rules/robots/upgrade_accessors.h"
#include "rules/roster/unit_masks.h"
#include "rules/roster/unit_parts.h"
#include "rules/roster/unit_transfers.h"

using vela::mt::ChangeRecord;
using vela::mt::Coordinator;
using vela::mt::ListCoordIterator;

namespace {

// Tested in the record's flags. It also decides the candidate pilot flag, which is set to true
// when unlocks are held back.
constexpr uint16_t kSuppressUnlocks = 0x10;

// Armed by SuppressNextJoinUnlock, taken by the next join request.
bool g_suppressNextJoinUnlock = false;

// Reads and disarms in one step, so one arming affects one join.
bool TakeJoinUnlockSuppress() {
    const bool armed = g_suppressNextJoinUnlock;
    g_suppressNextJoinUnlock = false;
    return armed;
}

// Only the low byte of levelStep counts as levels: 0x0105 gives 5.
int32_t PilotLevels(const ChangeRecord& record) { return record.levelStep & 0xFF; }

// The candidate pilots shown, or hidden with flag 0x10; shown units also unlock their data.
void ShowOrHideCandidates(const ChangeRecord& record, Coordinator* unit, bool unlock) {
    // Hiding wins over unlock: with flag 0x10 nothing is unlocked even when the caller asks for
    // it, but the candidate flag is still written.
    const bool hidden = (record.flags & kSuppressUnlocks) != 0;
    if (!hidden && unlock) UnlockUnitData(unit, &record);
    SetCandidatePilotFlag(unit, hidden);
}

// GrantLevelsAndKills for the pilot-distinct units of the list, when the record carries pilot values.
void GrantToPilots(const ChangeRecord& record, CoordinatorListMng& list) {
    if (!record.HasPilotValues()) return;
    CoordinatorListMng distinct;
    // Mask bit 63 keeps one unit per pilot. Without it a pilot listed through several units would
    // receive the same levels and kills several times.
    CollectUnitsByMask(list, distinct, 1ull << 63, nullptr);
    ListCoordIterator it(&distinct);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        GrantLevelsAndKills(unit, PilotLevels(record), record.killIncrement);
    }
}

// Clears bit 0 of both status bytes and keeps the other seven bits. TransferUnitRequest tests this
// bit before it moves a robot or a pilot, so data released here is passed over by a later
// transfer.
void ClearJoinedAndInitialised(Coordinator* unit) {
    if (RobotData* robot = RobotRecordOf(unit)) robot->status &= 0xFE;
    if (PilotData* pilot = PilotRecordOf(unit)) pilot->status &= 0xFE;
}

int32_t LinkedMode() { return IsKeepCurrentMode() ? 0 : 1; }

// The parts of each robot of the list taken off into the stock (one unit per robot); the linked units of a unit
// that lost a part follow it.
void TakeOffListParts(CoordinatorListMng& list) {
    CoordinatorListMng distinct;
    // Mask bit 62 is the counterpart of bit 63 for robots, so a robot shared by several units is
    // stripped once.
    CollectUnitsByMask(list, distinct, 1ull << 62, nullptr);
    ListCoordIterator it(&distinct);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (TakeOffParts(unit->robot, true)) ApplyToLinkedUnits(unit, LinkedMode(), 0);
    }
}

}  // namespace

void SetJoinUnlockSuppressed(bool suppressed) { g_suppressNextJoinUnlock = suppressed; }
bool IsJoinUnlockSuppressed() { return g_suppressNextJoinUnlock; }

// Builds the robot at its upgrade levels first, then lets the pilot join, then settles unlocks. A
// unit with only a robot or only a pilot is accepted and the other half skipped.
bool JoinUnitRequest(const ChangeRecord& record, Coordinator* unit) {
    vela::mt::MarkUnitListsDirty();
    // This return comes before the one-shot switch is taken, so a join without a unit leaves it
    // armed for the next one.
    if (unit == nullptr) return false;
    if (unit->robot != nullptr) {
        const bool sightOnly = (record.flags & 0x400) != 0;
        RebuildRobotAtUpgradeLevel(unit, record.weaponLevelStep, record.upgradeStep, sightOnly, false);
    }
    if (unit->pilot != nullptr) JoinPilot(unit, PilotLevels(record), record.killIncrement);
    // Every join that gets this far takes the one-shot switch, whatever its flags.
    const bool switched = TakeJoinUnlockSuppress();
    // The switch was read into a local beforehand. A call placed in this condition after the flag
    // test would be skipped when the flag is set, and the switch would stay armed.
    const bool suppressed = switched || (record.flags & kSuppressUnlocks) != 0;
    if (!suppressed) {
        UnlockUnitBgms(unit);
        MarkRobotSeenInEncyclopedia(unit);
    }
    SetCandidatePilotFlag(unit, suppressed);
    return true;
}

// Changes the levels of the first unit found with the record's robot id, then treats the whole
// list for pilot values and candidates. Those later steps also run when no such unit exists; the
// result only tells whether one was found.
bool UpgradeRobotRequest(const ChangeRecord& record, CoordinatorListMng* list) {
    vela::mt::MarkUnitListsDirty();
    if (list == nullptr) return false;
    Coordinator* first = vela::mt::CoordinatorFinder(list).FindByRobotId(record.robotId);
    if (first != nullptr && first->robot != nullptr && first->robot->data != nullptr) {
        RobotData& data = *first->robot->data;
        const int32_t cap = GetMaxUpgradeLevel();
        // The result stays within 0 and the cap: with a cap of 10, level 9 and a step of 3 give
        // 10, not 12. The clamp also keeps the value within what a nibble can hold as long as the
        // cap is at most 15.
        const auto raise = [&](int32_t level) { return std::clamp(level + record.upgradeStep, 0, cap); };
        for (int32_t kind = 0; kind < kUpgradeWeaponKind; ++kind) {
            SetUpgradeLevelOfKind(data, kind, raise(GetUpgradeLevelOfKind(data, kind)));
        }
        // The weapon level has its own step in the record, so it is raised apart from the loop
        // over kinds 0 to 4.
        data.weaponUpgradeLevel =
            static_cast<uint8_t>(std::clamp(data.weaponUpgradeLevel + record.weaponLevelStep, 0, cap));
        // The ability is dropped whatever the new levels are, and before FullRestore runs on the
        // unit.
        data.robotAbility = 0;
        FullRestore(first);
    }
    GrantToPilots(record, *list);
    ListCoordIterator it(list);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) ShowOrHideCandidates(record, unit, true);
    return first != nullptr;
}

// Grants first, strips parts second if flag 0x20 asks for it, and refreshes the list last so that
// the refresh sees both changes.
bool GrantToListRequest(const ChangeRecord& record, CoordinatorListMng* list) {
    vela::mt::MarkUnitListsDirty();
    if (list == nullptr) return false;
    GrantToPilots(record, *list);
    if ((record.flags & 0x20) != 0) TakeOffListParts(*list);
    RefreshUnitDataList(*list);
    return true;
}

bool RefreshListRequest(const ChangeRecord&, CoordinatorListMng* list) {
    vela::mt::MarkUnitListsDirty();
    if (list == nullptr) return false;
    RefreshUnitDataList(*list);
    return true;
}

// Moves robot and pilot independently: each goes over only if its own status bit 0 is set at the
// source. The request succeeds even when neither qualifies, and the target's candidate flag is
// written in that case too.
bool TransferUnitRequest(const ChangeRecord& record, Coordinator* from, Coordinator* to) {
    vela::mt::MarkUnitListsDirty();
    if (from == nullptr || to == nullptr) return false;
    const uint16_t flags = record.flags;
    if (from->robot != nullptr && from->robot->data != nullptr && (from->robot->data->status & 1) != 0) {
        // Bits 0 and 2 are always passed; 0x8000 adds bit 1 and 2 adds bit 3. Flags 0x8002
        // therefore give 15, and flags without either give 5.
        const uint32_t moveFlags = ((flags & 0x8000) != 0 ? 7u : 5u) | ((flags & 2) != 0 ? 8u : 0u);
        MoveRobotData(from, to, moveFlags);
        if ((flags & kSuppressUnlocks) == 0) UnlockUnitBgms(to);
        if (to->owner != nullptr) {
            TagMapState& state = to->owner->State();
            // The first matching flag wins, in the order 0x2000, 0x4000, 0x8000: flags 0xA000
            // store 0, not the layer. With none of the three the byte becomes 255.
            state.byte104 = (flags & 0x2000) != 0   ? 0
                            : (flags & 0x4000) != 0 ? 1
                            : (flags & 0x8000) != 0 ? state.layer
                                                    : 255;
        }
    }
    if (const PilotData* pilot = PilotRecordOf(from); pilot != nullptr && (pilot->status & 1) != 0) {
        MovePilotData(from, to, 7, PilotLevels(record), record.careerIncrement, record.killIncrement);
    }
    if ((flags & kSuppressUnlocks) == 0) MarkRobotSeenInEncyclopedia(to);
    SetCandidatePilotFlag(to, (flags & kSuppressUnlocks) != 0);
    return true;
}

// Takes the parts off, settles the refund, updates the linked units and clears the status bits
// last, so the linked units are handled while the unit still has them set.
bool ReleaseRobotRequest(const ChangeRecord& record, Coordinator* unit) {
    vela::mt::MarkUnitListsDirty();
    if (unit == nullptr) return false;
    // With no robot there are no parts or refund to settle. Clearing the pilot's bit is enough and
    // counts as success.
    if (unit->robot == nullptr) {
        if (PilotData* pilot = PilotRecordOf(unit)) pilot->status &= 0xFE;
        return true;
    }
    // Flag 0x1000: the parts are lost with the robot and its upgrades earn nothing back.
    const bool lose = (record.flags & 0x1000) != 0;
    TakeOffParts(unit->robot, !lose);
    const int32_t refund = GetUpgradeRefund(unit->robot, false);
    if (!lose && refund > 0) AddMoney(refund, 1);
    ApplyToLinkedUnits(unit, LinkedMode(), 0);
    ClearJoinedAndInitialised(unit);
    return true;
}

bool RefreshLinkedRequest(const ChangeRecord&, Coordinator* unit) {
    vela::mt::MarkUnitListsDirty();
    if (unit == nullptr) return false;
    ApplyToLinkedUnits(unit, LinkedMode(), 0);
    return true;
}

bool MoveRobotRequest(const ChangeRecord& record, Coordinator* from, Coordinator* to) {
    vela::mt::MarkUnitListsDirty();
    // Moves two record flags into the bits MoveRobotData takes: 0x4 becomes bit 0 and 0x800
    // becomes bit 2. Flags 0x804 give 5.
    const uint32_t flags = ((record.flags >> 2) & 1u) | (((record.flags >> 11) & 1u) << 2);
    const bool moved = MoveRobotData(from, to, flags);
    if (moved && (record.flags & kSuppressUnlocks) == 0) UnlockUnitBgms(to);
    return moved;
}

bool MovePilotRequest(const ChangeRecord& record, Coordinator* from, Coordinator* to) {
    vela::mt::MarkUnitListsDirty();
    // Flag 0x80 selects move flags 5, otherwise none are passed; a full unit transfer uses 7
    // instead.
    const uint32_t flags = (record.flags & 0x80) != 0 ? 5u : 0u;
    const bool moved =
        MovePilotData(from, to, flags, PilotLevels(record), record.careerIncrement, record.killIncrement);
    // A failed move must leave the target's seen mark and candidate flag as they were.
    if (!moved) return false;
    if ((record.flags & kSuppressUnlocks) == 0) MarkRobotSeenInEncyclopedia(to);
    SetCandidatePilotFlag(to, (record.flags & kSuppressUnlocks) != 0);
    return true;
}

bool MarkRobotRequest(const ChangeRecord& record, CoordinatorListMng* list) {
    vela::mt::MarkUnitListsDirty();
    // Having nothing to mark is no failure: a null list or a record without flag 0x40 still
    // answers true.
    if (list == nullptr || (record.flags & 0x40) == 0) return true;
    ListCoordIterator it(list);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (unit->robot == nullptr || unit->robot->data == nullptr) continue;
        // The bit is set before the recomputation so that the new values can take it into account.
        // Only the first unit with robot data is marked; those before it without data are passed
        // over.
        unit->robot->data->stateWord |= 1u << 11;
        RecomputeParameters(unit, kRecomputeAll);
        break;
    }
    return true;
}

// Zero entries are empty places and are skipped, not treated as the end. A kind listed twice is
// added twice: 7, 0, 7 adds two of kind 7.
bool AddPartsRequest(const ChangeRecord& record) {
    vela::mt::MarkUnitListsDirty();
    for (uint16_t kind : record.partIds) {
        if (kind != 0) AddPartStock(kind, 1);
    }
    return true;
}

// Follows the steps of a release with flag 0x1000, but adds no money whatever the record's flags
// say.
bool CleanRobotRequest(const ChangeRecord&, Coordinator* unit) {
    vela::mt::MarkUnitListsDirty();
    if (unit == nullptr) return false;
    TakeOffParts(unit->robot, false);
    GetUpgradeRefund(unit->robot, false);
    ApplyToLinkedUnits(unit, LinkedMode(), 0);
    ClearJoinedAndInitialised(unit);
    return true;
}
