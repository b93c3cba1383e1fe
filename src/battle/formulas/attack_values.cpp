// The attack values the unit rules compute: the debuff level with the parts' immunity, and the Will-driven power
// modes.
#include "battle/formulas/attack_values.h"

#include <algorithm>

#include "data/squads/tag_dun.h"
#include "rules/robots/part_bonus.h"
#include "rules/status/will_systems.h"

namespace {
constexpr int32_t kMaxDebuffLevel = 20;
}  // namespace

int32_t GetDebuffLevel(const rask::mt::TagDun* tag) {
    if (tag == nullptr || HasPartSurroundImmunity(tag->Unit())) return 0;
    return std::min<int32_t>(tag->State().byte77, kMaxDebuffLevel);
}

int32_t GetRobotPowerModePercent(const vela::mt::Coordinator* unit, int32_t mode) {
    if (unit == nullptr) return 0;
    WillSystemBonus bonus;
    if (mode == 0) {
        if (!HasWillSystem1(unit->robot, unit->pilot)) return 0;
        GetWillSystem1Bonus(unit, bonus);
    } else {
        if (!HasWillSystem2(unit->robot, unit->pilot)) return 0;
        GetWillSystem2Bonus(unit, bonus);
    }
    return bonus.damagePercent;
}
