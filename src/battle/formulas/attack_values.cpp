// The attack values the unit rules give the formulas: the debuff level with the parts' immunity, the Will-driven
// power modes and the barrier cost of the custom bonus. The rest are neutral: no rule of the game raises them, so
// each answers the value that leaves its formula as it is (docs/unspecified.md).
#include "battle/formulas/attack_values.h"

#include <algorithm>

#include "data/squads/tag_dun.h"
#include "rules/robots/custom_bonus.h"
#include "rules/robots/part_bonus.h"
#include "rules/status/will_systems.h"

namespace {
constexpr int32_t kMaxDebuffLevel = 20;
}  // namespace

int32_t GetAdjacencyLinkCount(const rask::mt::TagDun*) { return 0; }

int32_t GetRelatedSquadHitBonus(const rask::mt::TagDun*) { return 0; }

int32_t GetDebuffLevel(const rask::mt::TagDun* tag) {
    if (tag == nullptr || HasPartSurroundImmunity(tag->Unit())) return 0;
    return std::min<int32_t>(tag->State().byte77, kMaxDebuffLevel);
}

bool HasCriticalBoost(const vela::mt::Coordinator*) { return false; }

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

int32_t GetBarrierCostPercent(const vela::mt::Coordinator* unit) { return GetCustomBonusPercent7(unit); }

int32_t GetBarrierBonus(const vela::mt::Coordinator*, int32_t) { return 0; }

int32_t GetPartSkillTerm(const vela::mt::Coordinator*) { return 0; }

bool HasPartAilmentImmunity(const vela::mt::Coordinator*) { return false; }

bool HasPartPilotAilmentResistance(const vela::mt::Coordinator*) { return false; }
