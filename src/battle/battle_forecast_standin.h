// Test controls of the support-defence forecast stand-in.
#pragma once
#include <cstdint>

#include "battle/battle_forecast.h"

namespace standin {
// The outcome ForecastSupportDefence answers for a candidate squad and sequence; none (untouched) otherwise.
void SetSupportDefenceForecast(const rask::mt::TagDun* candidate, int32_t sequence, SupportDefenceForecast outcome);
void ResetBattleForecasts();
}  // namespace standin
