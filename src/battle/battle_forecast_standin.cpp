// Stand-in: the forecast damage is not built. It answers what a test scripted, else no damage.
#include "battle/battle_forecast.h"
#include "battle/battle_forecast_standin.h"

#include <map>
#include <utility>

namespace {
std::map<const WeaponRecord*, int32_t> g_forecastDamage;
std::map<std::pair<const WeaponRecord*, const vela::mt::Coordinator*>, int32_t> g_forecastDamageOn;
int32_t g_damageForecasts = 0;
}  // namespace

int32_t ForecastDamage(rask::mt::TagDun*, vela::mt::Coordinator* attacker, RobotObject*, const WeaponRecord* weapon,
                       rask::mt::TagDun*, vela::mt::Coordinator* defender, RobotObject*, int32_t, int32_t) {
    if (attacker == nullptr || defender == nullptr || weapon == nullptr) return 0;
    ++g_damageForecasts;
    if (const auto on = g_forecastDamageOn.find({weapon, defender}); on != g_forecastDamageOn.end()) {
        return on->second;
    }
    const auto found = g_forecastDamage.find(weapon);
    return found != g_forecastDamage.end() ? found->second : 0;
}

namespace standin {
void SetForecastDamage(const WeaponRecord* weapon, int32_t damage) { g_forecastDamage[weapon] = damage; }
void SetForecastDamageOn(const WeaponRecord* weapon, const vela::mt::Coordinator* defender, int32_t damage) {
    g_forecastDamageOn[{weapon, defender}] = damage;
}
int32_t CountDamageForecasts() { return g_damageForecasts; }
void ResetBattleForecasts() {
    g_forecastDamage.clear();
    g_forecastDamageOn.clear();
    g_damageForecasts = 0;
}
}  // namespace standin
