// The records of the battle calculation: the fixed outcomes a caller may force (event battles, the support-defence
// trials), the result record one calculation writes (exchange steps with their actor, target and result word), and
// the action records the simplified battle display is given. All of them are fixed-size: a calculation writes into
// storage made once at start-up.
#pragma once
#include <array>
#include <cstdint>

#include "battle/formulas/attack_step.h"
#include "data/records/unit_objects.h"

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

inline constexpr int32_t kBattleExchangeCapacity = 243;
inline constexpr int32_t kBattleExchangeInfoCount = 6;
inline constexpr int32_t kMapWeaponExchangeInfo = 5;  // the info every map-weapon step shares
inline constexpr int32_t kBattleActorCapacity = 5;
inline constexpr int32_t kBattleTargetCapacity = 243;
inline constexpr int32_t kBattleResultWordCapacity = 244;
inline constexpr int32_t kBattleParticipantCapacity = 243;
inline constexpr int32_t kBattleActionRecordCapacity = 256;
inline constexpr int32_t kOverrideRowCount = 5;
inline constexpr int32_t kComboPartnerCapacity = 2;

// Step kinds; they also index the rows of the overrides (plus the member index).
inline constexpr int32_t kStepAttack = 0;
inline constexpr int32_t kStepCounter = 2;
inline constexpr int32_t kStepSupportAttack = 4;

// Result bits of one attack step (the damage bits 0x8 and 0x40 to 0x400 are the attack formulas').
inline constexpr uint32_t kResultCannotAct = 0x1;
inline constexpr uint32_t kResultMissed = 0x2;
inline constexpr uint32_t kResultHit = 0x4;
inline constexpr uint32_t kResultAilmentResisted = 0x800;
inline constexpr uint32_t kResultAilmentNullified = 0x1000;
inline constexpr uint32_t kResultOwnSupportDefender = 0x2000;
inline constexpr uint32_t kResultOtherSupportDefender = 0x4000;
inline constexpr uint32_t kResultOtherSupportAttacker = 0x8000;
inline constexpr uint32_t kResultOwnSupportAttacker = 0x10000;
inline constexpr uint32_t kResultAttackerMemberFlag100 = 0x20000;
inline constexpr uint32_t kResultAttackerMemberFormation = 0x40000;
inline constexpr uint32_t kResultAttackerMemberFlag200 = 0x100000;
inline constexpr uint32_t kResultDefenderMemberFormation = 0x200000;
// The bits of a hit that did not land: a barrier nullified it, a defensive skill or a kind-2 outcome negated it.
inline constexpr uint32_t kResultNegatedBits = 0x10 | kDamageBitDefensiveSkill | kDamageBitNegated;
// A clean hit: the hit landed, neither nullified by a barrier nor negated.
inline constexpr bool IsCleanHit(uint32_t word) { return (word & (kResultHit | kResultNegatedBits)) == kResultHit; }

// Outcome bits of a target.
inline constexpr uint16_t kOutcomeDestroyed = 0x1;
inline constexpr uint16_t kOutcomeLinkedReplaced = 0x2;
inline constexpr uint16_t kOutcomeHookA = 0x4;  // a rules hook's; never set here
inline constexpr uint16_t kOutcomeHookB = 0x8;  // a rules hook's; never set here
inline constexpr uint16_t kOutcomeWithdrawn = 0x10;

// Cannot-act reasons of an actor.
inline constexpr int32_t kCannotActNone = 0;
inline constexpr int32_t kCannotActChoseDefence = 1;
inline constexpr int32_t kCannotActNoWeapon = 2;
inline constexpr int32_t kCannotActNoEn = 3;
inline constexpr int32_t kCannotActStunned = 4;
inline constexpr int32_t kCannotActWill = 5;
inline constexpr int32_t kCannotActOwnSupportRefused = 6;
inline constexpr int32_t kCannotActPartner = 7;

// Fixed outcomes for a whole battle: mode 1 is a scripted battle (no ability check, no EN cost, no spirit effects
// in the damage); word 1 lets a scripted battle skip the idle counter of a defender without weapon; first strike 1
// makes the defender strike first, 3 never, other values leave it to the rules. Rows by step kind plus member.
struct BattleOverrides {
    int32_t mode = 0;
    int32_t word1 = 0;
    int32_t firstStrike = 0;
    std::array<BattleScriptOverride, kOverrideRowCount> rows{};
};
// Mode 0, word 1 0, first strike 0, every row 0 but word 10, which is 3.
void ResetBattleOverrides(BattleOverrides& overrides);

// The status ailments a unit has taken earlier in the same battle: a 3-bit counter (stopping at 4) or a flag per
// kind (1: bits 0-2, 2: bit 3, 3: bits 4-6, 4: bit 7, 5: bit 8, 6: bits 11-13, 7: bit 9, 8: bit 10, 9: bits 14-16).
struct BattleAilmentState {
    uint32_t levels = 0;
};
inline constexpr uint32_t kAilmentStateStunned = 0x400;  // kind 8

struct ComboPartnerEntry {
    vela::mt::Coordinator* unit = nullptr;
    RobotObject* robot = nullptr;
    PilotObject* pilot = nullptr;
    int32_t member = -1;
    int32_t slot = -1;
    const WeaponRecord* weapon = nullptr;
    uint16_t* partnerEntry = nullptr;
};

// What the actor and the target of a step share: their side's role and action, the unit with its robot, pilot and
// squad, and its member number in the squad.
struct BattleParticipant {
    int32_t role = 0;
    int32_t action = 0;
    vela::mt::Coordinator* unit = nullptr;
    RobotObject* robot = nullptr;
    PilotObject* pilot = nullptr;
    rask::mt::TagDun* squad = nullptr;
    int16_t member = 0;
};

// The unit that acts in one step.
struct BattleActor : BattleParticipant {
    int16_t weaponSlot = -1;
    const WeaponRecord* weapon = nullptr;
    uint16_t* partnerEntry = nullptr;
    int16_t enCost = 0;
    int16_t secondCost = 0;  // a rules hook's cost of kind-2 weapons: always 0 here
    int32_t reason = kCannotActNone;
    int32_t partnerCount = 0;
    std::array<ComboPartnerEntry, kComboPartnerCapacity> partners{};
};

// The unit that is attacked in one step.
struct BattleTarget : BattleParticipant {
    uint16_t outcome = 0;
    int32_t damage = 0;  // for a withdrawal the robot's maximum HP
    int32_t damageBeforeWithdrawal = 0;
    int32_t ailment = 0;  // kind 1..9 inflicted, 0 none
    int32_t barrierRow = 0;
    int16_t barrierEn = 0;
    int16_t defensiveSkill = -1;
    uint16_t specialState = 0;  // a rules hook's: always 0 here
    int32_t overrideWord10 = 0;
};

// The EN a target lost in one step: its barrier's cost, and 30 more when it took ailment 6 (the ailment table's EN
// value for kind 6 is -30).
inline constexpr int32_t kEnDrainingAilment = 6;
inline constexpr int32_t kAilmentDrainEn = 30;
inline int32_t TargetEnLost(const BattleTarget& target) {
    return target.barrierEn + (target.ailment == kEnDrainingAilment ? kAilmentDrainEn : 0);
}
// The EN a combination partner pays to fire with its actor (a kind-2 weapon costs none); 0 without a weapon.
int32_t ComboPartnerEnCost(const ComboPartnerEntry& partner);

// One exchange step: its actor (none for a map-weapon step after the first), target and result word.
struct ExchangeEntry {
    BattleActor* actor = nullptr;
    int32_t actorCount = 0;
    BattleTarget* target = nullptr;
    int32_t targetCount = 0;
    uint32_t* result = nullptr;
    int32_t resultCount = 0;
};

struct ExchangeInfo {
    vela::mt::Coordinator* mainOpposingUnit = nullptr;  // its destruction ends the sequence
    int32_t member = -1;
    int32_t substituted = 0;
    int32_t coveredRole = -1;
    vela::mt::Coordinator* coveredUnit = nullptr;
    RobotObject* coveredRobot = nullptr;
    rask::mt::TagDun* coveredSquad = nullptr;
    int16_t coveredMember = -1;
    int32_t stop = 0;
    int32_t scriptedFlag = 0;
};

struct BattleParticipantEntry {
    vela::mt::Coordinator* unit = nullptr;
    RobotObject* robot = nullptr;
    rask::mt::TagDun* squad = nullptr;
    int16_t value = -1;
};

struct BattleResultRecord {
    std::array<ExchangeEntry, kBattleExchangeCapacity> exchanges{};
    int32_t exchangeCount = 0;
    std::array<ExchangeInfo, kBattleExchangeInfoCount> infos{};
    int32_t defenderFirst = 0;
    int32_t mapWeaponBattle = 0;
    // The max-break mark the event checks ask for (1 when set); no calculation step sets it yet.
    int32_t maxBreak = 0;
    int32_t scripted = 0;
    int32_t firstStrikeFixed = 0;
    int32_t skipIdleCounter = 0;
    int32_t noCounter = 0;
    int32_t participantCount = 0;
    std::array<BattleParticipantEntry, kBattleParticipantCapacity> participants{};
    std::array<BattleActor, kBattleActorCapacity> actors{};
    int32_t actorCount = 0;
    std::array<BattleTarget, kBattleTargetCapacity> targets{};
    int32_t targetCount = 0;
    std::array<uint32_t, kBattleResultWordCapacity> results{};
    int32_t resultCount = 0;
};

// The support-defence record of an exchange (every map-weapon step shares one); null past the records.
inline const ExchangeInfo* ExchangeInfoOf(const BattleResultRecord& r, int32_t exchange) {
    const int32_t index = r.mapWeaponBattle != 0 ? kMapWeaponExchangeInfo : exchange;
    return index >= 0 && index < kBattleExchangeInfoCount ? &r.infos[static_cast<size_t>(index)] : nullptr;
}

// The class byte of a robot's runtime record (0 small .. 4 and more large); 0 without one.
inline int32_t RobotClassByte(const RobotObject* robot) {
    return robot != nullptr && robot->data != nullptr ? robot->data->kindSummary & 0x3F : 0;
}

// One unit's block of an action record.
struct ActionParticipant {
    vela::mt::Coordinator* unit = nullptr;
    void* reserved[2] = {};
    int32_t panelActive = 0;  // the display's panel motion: 0 idle, 1 moving
    int32_t displayStep = 15;
    int32_t resultKind = 13;
    int16_t specialKind = 999;
    uint8_t member = 0;
    int32_t value = 0;
    int32_t enChange = 0;
    int32_t hpLostBefore = 0;
    int32_t enUsedBefore = 0;
    int32_t critical = 0;
    int32_t reserved1 = 0;
    int32_t defenceKind = 0;
    int32_t reserved2 = 0;
    int32_t gainKind = 0;
    int32_t ailmentKind = 0;
    uint8_t outcomeSet = 0;
    uint8_t cannotAct = 0;
    int32_t cannotActReason = 0;
    int32_t resultFlags = 0;
    int16_t panelPhase = 0;   // 4096 a full turn
    uint8_t panelStep = 0;    // the phase advances by step x 16 a frame
    uint8_t panelMotion = 0;  // high nibble the motion kind, low nibble the amplitude
    int16_t outcomeFlags = 0;
};

// The display form of one side of one exchange.
struct BattleActionRecord {
    rask::mt::TagDun* squad = nullptr;
    ActionParticipant participants[2] = {};
    uint8_t participantCount = 0;
    int32_t kind = 0;        // 5 kind-2 weapon, 8 actor, 9 target (and the main attacker of a Special battle)
    int32_t screenSide = 0;  // 1 shown on the left
    uint8_t comboWeapon = 0;
    uint8_t specialAttack = 0;
    uint8_t supportAttacker = 0;
    uint8_t supportDefence = 0;
    uint8_t mapWeapon = 0;
};
