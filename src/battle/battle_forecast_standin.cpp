// Stand-in: there is no simulation preparation state yet. The support-defence forecast answers what a test scripted,
// else nothing destroyed, no hit.
#include "battle/battle_forecast.h"
#include "battle/battle_forecast_standin.h"

#include <map>
#include <utility>

namespace {
std::map<std::pair<const rask::mt::TagDun*, int32_t>, SupportDefenceForecast> g_supportDefence;
}  // namespace

SupportDefenceForecast ForecastSupportDefence(rask::mt::TagDun*, int32_t, int32_t, int32_t, rask::mt::TagDun*,
                                              int32_t, rask::mt::TagDun* candidate, int32_t sequence) {
    const auto found = g_supportDefence.find({candidate, sequence});
    return found != g_supportDefence.end() ? found->second : SupportDefenceForecast{false, false, 0, 0};
}

namespace standin {
void SetSupportDefenceForecast(const rask::mt::TagDun* candidate, int32_t sequence, SupportDefenceForecast outcome) {
    g_supportDefence[{candidate, sequence}] = outcome;
}
void ResetBattleForecasts() { g_supportDefence.clear(); }
}  // namespace standin
