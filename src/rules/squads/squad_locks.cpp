// Command locks and side queries of a squad.
#include "data/squads/tag_dun.h"
#include "data/scenario/scenario_table.h"
#include "data/master/master_lookups.h"
#include "rules/effects/effect_front_ends.h"
#include "rules/effects/effect_params.h"
#include "rules/squad_queries.h"
#include "rules/squads/squad_collectors.h"
#include "rules/status/ailments.h"
#include "rules/script_rules/event_services.h"

namespace {

using rask::mt::TagDun;

// LockedBy and SlotLockedBy add this bit to whatever mask they are given, so callers do not pass
// it themselves.
constexpr uint32_t kLockAll = 1u << 12;
constexpr uint32_t kLockSpirit = 1u << 13;
constexpr uint32_t kLockBoarding = 1u << 14;
constexpr uint32_t kLockMove = 1u << 15;
constexpr uint32_t kLockTakeOff = 1u << 16;
constexpr uint32_t kLockAttack = 1u << 17;
constexpr uint32_t kLockLayer = 1u << 18;
constexpr uint32_t kLockCounter = 1u << 23;
constexpr int32_t kStunAilment = 8;

// A missing unit counts as not stunned, which is how an empty slot or a squad without a unit
// passes the ailment test.
bool IsUnitStunned(const vela::mt::Coordinator* unit) {
    return unit != nullptr && GetPilotAilmentLevel(unit->pilot, kStunAilment) > 0;
}

// The flag word is tested first, and the pilot's ailment is looked up only when no lock bit
// matched and the caller asked for it. For kLockMove the tested mask is 0x1000 | 0x8000 = 0x9000,
// so either bit alone gives 1.
int32_t LockedBy(const TagDun* tag, uint32_t bits, bool ailment) {
    if (tag == nullptr) return 0;
    if ((tag->State().stateFlags & (kLockAll | bits)) != 0) return 1;
    return ailment && IsUnitStunned(tag->Unit()) ? 1 : 0;
}

// Unlike LockedBy, this tests the ailment every time, and on the unit in the given slot, while the
// lock bits still belong to the whole squad.
int32_t SlotLockedBy(const TagDun* tag, int32_t slot, uint32_t bits) {
    if (tag == nullptr) return 0;
    if ((tag->State().stateFlags & (kLockAll | bits)) != 0) return 1;
    return IsUnitStunned(tag->SlotAt(slot)) ? 1 : 0;
}

}  // namespace

bool IsActivePlayerTag(const rask::mt::TagDun* tag) {
    return tag != nullptr && tag->State().side == 0 && (tag->State().aiBits & 1) == 0;
}

namespace rask::mt {

// With 0 as the mask, only the lock-all bit and a stunned pilot can block the command.
int32_t IsPersuadeBlocked(const TagDun* tag) { return LockedBy(tag, 0, true); }
// The false leaves the ailment out, so a squad with a stunned pilot may still board unless bit 12
// or 14 is set.
int32_t IsBoardingBlocked(const TagDun* tag) { return LockedBy(tag, kLockBoarding, false); }
int32_t IsCarrierBlocked(const TagDun* tag) { return LockedBy(tag, kLockBoarding, false); }
int32_t IsMoveBlocked(const TagDun* tag) { return LockedBy(tag, kLockMove, true); }
int32_t IsTakeOffBlocked(const TagDun* tag) { return LockedBy(tag, kLockTakeOff, false); }
int32_t IsAttackBlocked(const TagDun* tag) { return LockedBy(tag, kLockAttack, true); }
int32_t IsExActionBlocked(const TagDun* tag) { return LockedBy(tag, 0, true); }
int32_t IsExOrderBlocked(const TagDun* tag) { return LockedBy(tag, 0, true); }
int32_t IsRepairBlocked(const TagDun* tag) { return LockedBy(tag, 0, true); }
int32_t IsSupplyBlocked(const TagDun* tag) { return LockedBy(tag, 0, true); }
int32_t IsLayerChangeBlocked(const TagDun* tag) { return LockedBy(tag, kLockLayer, true); }
int32_t IsPartsBlocked(const TagDun* tag) { return LockedBy(tag, 0, true); }
int32_t IsTransformBlocked(const TagDun* tag) { return LockedBy(tag, 0, true); }
int32_t IsCommand15Blocked(const TagDun* tag) { return LockedBy(tag, 0, true); }
int32_t IsSpecialCommandBlocked(const TagDun* tag) { return LockedBy(tag, 0, true); }
int32_t IsSeparateBlocked(const TagDun* tag) { return LockedBy(tag, 0, true); }
int32_t IsCommand18Blocked(const TagDun* tag) { return LockedBy(tag, 0, true); }
// Collecting has no bit of its own: it shares the boarding bit, so locking one locks the other.
int32_t IsCollectBlocked(const TagDun* tag) { return LockedBy(tag, kLockBoarding, false); }
int32_t IsSpiritBlocked(const TagDun* tag) { return LockedBy(tag, kLockSpirit, true); }
int32_t IsSupportAttackBlocked(const TagDun* tag) { return LockedBy(tag, kLockAttack, true); }
int32_t IsSupportDefenceBlocked(const TagDun* tag) { return LockedBy(tag, kLockAttack, true); }
// Either bit is enough, so an attack lock also stops counters, while bit 23 alone stops counters
// and leaves IsAttackBlocked at 0.
int32_t IsCounterBlocked(const TagDun* tag) { return LockedBy(tag, kLockAttack | kLockCounter, true); }
// Not the same as asking IsMoveBlocked or IsCollectBlocked in turn: the ailment is ignored here,
// so a stunned squad without lock bits answers 0 although IsMoveBlocked answers 1.
int32_t IsMoveOrCollectBlocked(const TagDun* tag) { return LockedBy(tag, kLockBoarding | kLockMove, false); }

int32_t IsSlotAttackBlocked(const TagDun* tag, int32_t slot) {
    return SlotLockedBy(tag, slot, kLockAttack | kLockCounter);
}
// Differs from the form above by bit 23 alone: a squad with just the counter lock answers 1 there
// and, unless the slot's pilot is stunned, 0 here.
int32_t IsSlotAttackBlockedB(const TagDun* tag, int32_t slot) { return SlotLockedBy(tag, slot, kLockAttack); }
// Reads no squad flags, so even the lock-all bit does not make a unit disabled; only its pilot's
// ailment or its group record can.
int32_t IsSlotUnitDisabled(const TagDun* tag, int32_t slot) {
    if (tag == nullptr) return 0;
    const vela::mt::Coordinator* unit = tag->SlotAt(slot);
    if (unit == nullptr) return 0;
    if (IsUnitStunned(unit)) return 1;
    const RobotGroupRecord* record = unit->GetGroupRecord();
    return record != nullptr && (record->stateWord & 0x4000u) != 0 ? 1 : 0;
}

// The shift binds tighter than the mask, so this yields 0 or 1 and not the bit in place: 0x400000
// gives 1.
int32_t HasStateBit22(const TagDun* tag) { return tag != nullptr ? static_cast<int32_t>(tag->State().stateFlags >> 22 & 1) : 0; }
int32_t HasModeWordBit10(const TagDun* tag) { return tag != nullptr ? static_cast<int32_t>(tag->State().modeWord >> 10 & 1) : 0; }

// Splits squads the same way as GetTagPhaseKind, with matching numbers 0, 1 and 2; a change to one
// has to be made in the other. An AI-controlled side-0 squad falls in class 1, not 0.
bool IsInSideClass(const TagDun* tag, int32_t sideClass) {
    if (tag == nullptr) return false;
    const int32_t side = tag->State().side;
    const bool ai = (tag->State().aiBits & 1) != 0;
    switch (sideClass) {
        case 0: return side == 0 && !ai;
        case 1: return (side >= 1 && side <= 3) || (side == 0 && ai);
        case 2: return side > 3;
        default: return false;
    }
}

bool IsSideBelow4(const TagDun* tag) { return tag != nullptr && tag->State().side < 4; }
bool HasUnit(const TagDun* tag) { return tag != nullptr && tag->Unit() != nullptr; }
bool HasUnitB(const TagDun* tag) { return HasUnit(tag); }
PilotObject* GetPilot(const TagDun* tag) { return tag != nullptr && tag->Unit() != nullptr ? tag->Unit()->pilot : nullptr; }
bool HasRobotFlag35(const TagDun* tag) { return tag != nullptr && vela::mt::HasRobotFlag35(tag->Unit()); }

}  // namespace rask::mt

// The flag is read from the robot's definition, so it is the same for every robot sharing that
// definition. A robot without one answers false.
bool HasRobotFlag35(const RobotObject* robot) {
    return robot != nullptr && robot->definition != nullptr && (robot->definition->flags & kRobotCarrier) != 0;
}

namespace vela::mt {
bool HasRobotFlag35(const Coordinator* unit) { return unit != nullptr && ::HasRobotFlag35(unit->robot); }
}  // namespace vela::mt

bool AreTagsSameSide(const rask::mt::TagDun* a, const rask::mt::TagDun* b) {
    return a != nullptr && b != nullptr && a->State().side == b->State().side;
}
// Sides 1 and 3 both divide to 0 and match; 3 and 4 give 0 and 1 and do not.
bool AreSidesInSameGroup(int32_t a, int32_t b) { return a / 4 == b / 4; }
bool AreTagsInSameSideGroup(const rask::mt::TagDun* a, const rask::mt::TagDun* b) {
    return a != nullptr && b != nullptr && AreSidesInSameGroup(a->State().side, b->State().side);
}
bool IsRelatedUnit(const rask::mt::TagDun* a, const rask::mt::TagDun* b) { return TestSideRelation(a, b); }
// The null and layer tests come first, so the side relation is only asked about an existing squad
// that is not on layer 3.
bool IsRelatedTargetSquad(const rask::mt::TagDun* from, const rask::mt::TagDun* tag) {
    return tag != nullptr && tag->State().layer != 3 && IsRelatedUnit(from, tag);
}

bool IsSpaceStage() {
    const ScenarioRecord* record = GetScenarioRecord(-2);
    // The record is validated before its flags are read; an invalid one counts as not being a
    // space stage.
    return IsScenarioRecordValid(record) && record->flags[1] != 0;
}

uint16_t GetRobotMapIconKey(int32_t robotId) {
    const RobotDefinition* definition = FindRobotMasterRecord(robotId);
    // A 0 does not prove that the record is missing, since a record's own key could also be 0.
    return definition != nullptr ? definition->mapIconKey : 0;
}
const PilotDefinition* GetPilotDefinitionById(int32_t pilotId) { return FindPilotDefinition(pilotId); }

bool HasFlaggedEffectOnMap(vela::mt::Coordinator* unit, rask::mt::TagDun* tag) {
    EffectSubject subject{tag, unit};
    // Resolve has to run before the checks below, which read the unit and squad from the subject
    // and not from the arguments.
    if (!subject.Resolve() || subject.unit == nullptr || subject.tag == nullptr) return false;
    const PilotObject* pilot = subject.unit->pilot;
    if (pilot == nullptr || pilot->data == nullptr || pilot->definition == nullptr) return false;
    const uint32_t flags = subject.tag->State().stateFlags;
    // Both conditions must hold: a flag word of 0x4 passes, while 0x20000004 fails because bit 29
    // is set as well.
    if ((flags & 0x4u) == 0 || (flags & (1u << 29)) != 0) return false;
    return HasFlaggedEffect(subject);
}

int32_t HasFlaggedEffectOnMapInt(vela::mt::Coordinator* unit, rask::mt::TagDun* tag) {
    return HasFlaggedEffectOnMap(unit, tag) ? 1 : 0;
}

int32_t CollectExOrderCandidates(const rask::mt::TagDun* tag, std::span<rask::mt::TagDun*> out, int32_t order) {
    // True skips squads aboard a carrier, for order 0 only; the other orders pass false and can
    // reach them. The issuer itself can be among the candidates, being on its own side.
    if (order == 0) return CollectFriendlySquads(tag, true, out);
    if (order >= 1 && order <= 3) return CollectFriendlySquads(tag, false, out);
    return 0;
}

int32_t CollectRelatedSquadsOf(const rask::mt::TagDun* tag, std::span<rask::mt::TagDun*> out) {
    return CollectRelatedSquads(tag, false, out);
}
