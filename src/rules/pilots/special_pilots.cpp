/*
 * Grants a support range and three payouts according to the id family of a unit's pilot.
 * PilotOfFamily first narrows the unit to a matching pilot whose definition and data exist, or
 * null; HasKillRank then takes that result and treats null as no rank. Nothing in the unit
 * changes: results leave through return values and out parameters.
 */
#include "rules/pilots/special_pilots.h"

#include "data/squads/tag_dun.h"
#include "rules/effects/effect_conditions.h"

namespace {

using vela::mt::Coordinator;

constexpr int32_t kSupportRangeFamily = 0x88F0;
constexpr int32_t kSkillChipFamily = 0xBBC0;
constexpr int32_t kMoneyFamily = 0xA860;
constexpr int32_t kPartsFamily = 0xC650;
constexpr int32_t kBonusMoneyAmount = 30000;
constexpr int32_t kBonusPartsId = 54;

// The unit's pilot when it is of the family; null otherwise.
const PilotObject* PilotOfFamily(const Coordinator* unit, int32_t family) {
    if (unit == nullptr || unit->pilot == nullptr || unit->pilot->definition == nullptr ||
        unit->pilot->data == nullptr) {
        return nullptr;
    }
    return IdFamily(unit->pilot->definition->pilotId) == family ? unit->pilot : nullptr;
}

// Reads data without a test of its own, relying on PilotOfFamily having checked it.
bool HasKillRank(const PilotObject* pilot) { return pilot != nullptr && pilot->data->killRank > 0; }

}  // namespace

int32_t GetSpecialPilotSupportRange(rask::mt::TagDun* tag) {
    Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    return HasKillRank(PilotOfFamily(unit, kSupportRangeFamily)) ? GetSupportRange(unit) : 1;
}

int32_t GetSkillChipBonus(Coordinator* unit) {
    const PilotObject* pilot = PilotOfFamily(unit, kSkillChipFamily);
    // Needed apart from the rank test, which is false both for no pilot (0) and for a pilot of
    // rank 0 (50).
    if (pilot == nullptr) return 0;
    return HasKillRank(pilot) ? 100 : 50;
}

int32_t GetBonusMoney(Coordinator* unit, int32_t& outAmount, int32_t& outPilotId) {
    const PilotObject* pilot = PilotOfFamily(unit, kMoneyFamily);
    if (!HasKillRank(pilot)) {
        // outPilotId keeps the caller's value here, so it is meaningful only when 1 is returned.
        outAmount = 0;
        return 0;
    }
    outAmount = kBonusMoneyAmount;
    outPilotId = pilot->definition->pilotId;
    return 1;
}

int32_t GetPartsBonus(Coordinator* unit, int32_t& outPartsId, int32_t& outPilotId) {
    const PilotObject* pilot = PilotOfFamily(unit, kPartsFamily);
    if (!HasKillRank(pilot)) return 0;
    outPartsId = kBonusPartsId;
    outPilotId = pilot->definition->pilotId;
    return 1;
}
