// Test controls of the battle-forecast stand-in.
#pragma once
#include <cstdint>

#include "battle/battle_forecast.h"

namespace standin {
// The damage ForecastDamage answers for a weapon (any attacker and kind); 0 for weapons never set.
void SetForecastDamage(const WeaponRecord* weapon, int32_t damage);
// The damage ForecastDamage answers for a weapon against one defender, before the weapon's own damage.
void SetForecastDamageOn(const WeaponRecord* weapon, const vela::mt::Coordinator* defender, int32_t damage);
// How many damage forecasts were asked for since the last reset.
int32_t CountDamageForecasts();
void ResetBattleForecasts();
}  // namespace standin
