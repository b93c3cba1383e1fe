// The queries over a calculation's result record: what a robot took and spent in the steps before a given one.
#include <algorithm>

#include "battle/calc/battle_calc.h"
#include "battle/rewards/battle_result_summary.h"
#include "battle/formulas/attack_formulas.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "rules/status/ailments.h"
#include "rules/weapons/weapon_values.h"

namespace {

constexpr int32_t kKind2WeaponCost = 2;

// Ailment kind -> its place in the state word: the counter's low bit and width (3 bits, stopping at 4) or a flag.
struct AilmentStateSlot {
    int32_t shift;
    bool counter;
};
// Indexed by kind minus 1. The flags of kinds 4, 5, 7 and 8 share bits 7 to 10, between the
// counters, so the shifts do not rise with the kind. Kind 8 must stay at bit 10, because
// kAilmentStateStunned (0x400) tests that bit.
constexpr AilmentStateSlot kAilmentStateSlots[kAilmentKindCount] = {
    {0, true}, {3, false}, {4, true}, {7, false}, {8, false}, {11, true}, {9, false}, {10, false}, {14, true},
};
constexpr uint32_t kAilmentCounterMax = 4;

// Kind 0 (no ailment) and kinds outside the table leave the state unchanged, so callers can pass a
// target's ailment field unfiltered.
void AddAilment(BattleAilmentState& state, int32_t kind) {
    if (kind < 1 || kind > kAilmentKindCount) return;
    const AilmentStateSlot& slot = kAilmentStateSlots[kind - 1];
    if (!slot.counter) {
        state.levels |= 1u << slot.shift;
        return;
    }
    // Worked example for kind 3 (shift 4): levels 0x10 reads as level 1, bits 4 to 6 are cleared
    // and 2 is written back, giving 0x20. Stopping at 4 keeps the count inside its three bits, so
    // it cannot carry into the neighbouring kind.
    const uint32_t level = (state.levels >> slot.shift) & 7u;
    if (level >= kAilmentCounterMax) return;
    state.levels = (state.levels & ~(7u << slot.shift)) | ((level + 1) << slot.shift);
}

// The order of the tests is the priority when several bits are set: 0x1 with 0x2 gives -1, not 1.
// The fallback of 1 also covers an outcome of 0, so the caller must first check for a destruction
// bit.
int32_t DestroyedStateOf(uint16_t outcome) {
    if ((outcome & kOutcomeHookA) != 0) return -2;
    if ((outcome & kOutcomeLinkedReplaced) != 0) return -1;
    if ((outcome & kOutcomeHookB) != 0) return 2;
    if ((outcome & kOutcomeWithdrawn) != 0) return 3;
    return 1;
}

constexpr uint16_t kOutcomeAnyDestruction =
    kOutcomeDestroyed | kOutcomeLinkedReplaced | kOutcomeHookA | kOutcomeHookB | kOutcomeWithdrawn;

// Calls f(target) for every target record of the steps before `end`.
template <typename F>
void ForTargets(const BattleResultRecord& r, int32_t end, F f) {
    // A negative end visits nothing and one past the record stops at exchangeCount, so callers
    // need not check their step number.
    const int32_t n = std::clamp(end, 0, r.exchangeCount);
    for (int32_t i = 0; i < n; ++i) {
        const ExchangeEntry& entry = r.exchanges[static_cast<size_t>(i)];
        for (int32_t k = 0; k < entry.targetCount; ++k) f(entry.target[k]);
    }
}

}  // namespace

// The null test must come first, since the weapon's kind is asked only for a partner that has one.
int32_t ComboPartnerEnCost(const ComboPartnerEntry& partner) {
    if (partner.weapon == nullptr || GetWeaponKind(partner.unit, partner.weapon) == kKind2WeaponCost) return 0;
    return GetWeaponEnCostB(partner.unit, partner.weapon, kWeaponSourceAll);
}

int32_t BattleCalc::GetDestroyedStateBefore(const RobotObject* robot, int32_t exchange) const {
    if (robot == nullptr) return 0;
    int32_t state = 0;
    ForTargets(*result_, exchange, [&](const BattleTarget& t) {
        // No destroyed state is 0, so a nonzero state doubles as the "found" mark and later
        // records cannot replace the first one.
        if (state == 0 && t.robot == robot && (t.outcome & kOutcomeAnyDestruction) != 0) {
            state = DestroyedStateOf(t.outcome);
        }
    });
    return state;
}

int32_t BattleCalc::GetDestroyedState(const RobotObject* robot) const {
    return GetDestroyedStateBefore(robot, result_->exchangeCount);
}

int32_t BattleCalc::GetDamageBefore(const RobotObject* robot, int32_t exchange) const {
    if (robot == nullptr) return 0;
    // Summed in 64 bits and clamped at the end, so many large hits saturate instead of
    // overflowing.
    int64_t sum = 0;
    ForTargets(*result_, exchange, [&](const BattleTarget& t) {
        if (t.robot == robot) sum += t.damage;
    });
    return ClampToInt32(sum);
}

int32_t BattleCalc::GetDamageTaken(const RobotObject* robot) const {
    return GetDamageBefore(robot, result_->exchangeCount);
}

// A robot may act in one step and be hit in another, so actor costs and target losses are gathered
// in separate passes into one sum.
int32_t BattleCalc::GetEnUsedBefore(const RobotObject* robot, int32_t exchange) const {
    if (robot == nullptr) return 0;
    const BattleResultRecord& r = *result_;
    int64_t sum = 0;
    const int32_t n = std::clamp(exchange, 0, r.exchangeCount);
    for (int32_t i = 0; i < n; ++i) {
        const ExchangeEntry& entry = r.exchanges[static_cast<size_t>(i)];
        for (int32_t k = 0; k < entry.actorCount; ++k) {
            const BattleActor& a = entry.actor[k];
            if (a.robot == robot) sum += a.enCost;
            // The partners fire with an actor that attacked.
            if (a.reason != kCannotActNone || r.scripted != 0) continue;
            // Partner costs are worked out here from the weapon instead of being read from the
            // record, which is why scripted battles, which charge no EN, have to be left out
            // above.
            for (int32_t p = 0; p < a.partnerCount && p < kComboPartnerCapacity; ++p) {
                const ComboPartnerEntry& partner = a.partners[static_cast<size_t>(p)];
                if (partner.robot == robot) sum += ComboPartnerEnCost(partner);
            }
        }
    }
    ForTargets(r, exchange, [&](const BattleTarget& t) {
        if (t.robot == robot) sum += TargetEnLost(t);
    });
    return ClampToInt32(sum);
}

int32_t BattleCalc::GetEnUsed(const RobotObject* robot) const { return GetEnUsedBefore(robot, result_->exchangeCount); }

// Every infliction adds its table value again, without the stop at 4 that the ailment counters
// have.
int32_t BattleCalc::GetWillChangeBefore(const PilotObject* pilot, int32_t exchange) const {
    if (pilot == nullptr) return 0;
    int64_t sum = 0;
    ForTargets(*result_, exchange, [&](const BattleTarget& t) {
        if (t.pilot == pilot && (t.ailment == 3 || t.ailment == 9)) sum += GetAilmentRow(t.ailment).columns[kAilmentWill];
    });
    return ClampToInt32(sum);
}

// The step itself is excluded: passing a step's own index gives the ailments its robot brought
// into it, not the one inflicted there.
BattleAilmentState BattleCalc::GetAilmentState(const RobotObject* robot, int32_t exchange) const {
    BattleAilmentState state;
    if (robot == nullptr) return state;
    ForTargets(*result_, exchange, [&](const BattleTarget& t) {
        if (t.robot == robot) AddAilment(state, t.ailment);
    });
    return state;
}

bool BattleCalc::IsTargetSquadWipedOut(int32_t exchange) const {
    if (exchange < 0 || exchange >= result_->exchangeCount) return false;
    const ExchangeEntry& entry = result_->exchanges[static_cast<size_t>(exchange)];
    // The count is tested before the target pointer is read, because a step without targets may
    // hold a null one.
    if (entry.targetCount == 0 || entry.target->squad == nullptr) return false;
    const vela::mt::Coordinator* unit = entry.target->squad->Unit();
    // The lookup covers the whole record, so a destruction in a later step counts too; the
    // exchange only picks the squad.
    return unit != nullptr && GetDestroyedState(unit->robot) != 0;
}

// Tests the bit directly on every record of the unit, so it also finds a replacement that
// GetDestroyedState would report under a higher-priority outcome.
bool BattleCalc::WasReplacedByLinkedUnit(const vela::mt::Coordinator* unit) const {
    bool found = false;
    ForTargets(*result_, result_->exchangeCount, [&](const BattleTarget& t) {
        found = found || (unit != nullptr && t.unit == unit && (t.outcome & kOutcomeLinkedReplaced) != 0);
    });
    return found;
}

bool BattleCalc::WasKeptByRulesHook(const vela::mt::Coordinator* unit) const {
    bool found = false;
    ForTargets(*result_, result_->exchangeCount, [&](const BattleTarget& t) {
        found = found || (unit != nullptr && t.unit == unit && (t.outcome & kOutcomeHookA) != 0);
    });
    return found;
}

bool BattleCalc::HasSkillProgramDrops() const { return summary_ != nullptr && summary_->skillProgramCount > 0; }
