// The battle calculation's forecasts as the unit rules ask for them: the damage one attack is expected to deal,
// and the outcome of a support defence tried out on the simulation preparation state.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

namespace rask::mt {
class TagDun;
}

// The damage the attacker's weapon is expected to deal to the defender (kinds 0 and 1 the support form, 2 and
// others the normal form; `defending` when the defender defends); 0 when a participant or the weapon is missing.
int32_t ForecastDamage(rask::mt::TagDun* attackerTag, vela::mt::Coordinator* attacker, RobotObject* attackerRobot,
                       const WeaponRecord* weapon, rask::mt::TagDun* defenderTag, vela::mt::Coordinator* defender,
                       RobotObject* defenderRobot, int32_t kind, int32_t defending);

// What a support defender would suffer in one forecast battle.
struct SupportDefenceForecast {
    bool destroyed;
    bool hit;
    int32_t damage;
    int32_t enSpent;
};
// One battle of the attacker's action and slot against the defended squad's unit with `candidate` defending for it,
// run on the simulation preparation state with the sequence (2 or 3) and reset afterwards.
SupportDefenceForecast ForecastSupportDefence(rask::mt::TagDun* attacker, int32_t action, int32_t slot,
                                              int32_t option, rask::mt::TagDun* defended, int32_t unitSlot,
                                              rask::mt::TagDun* candidate, int32_t sequence);
