// Stand-in: the unit rules do not compute these values yet. Each answers what a test set, else the neutral value
// (no links, no related-squad term, no critical boost, full barrier cost, no bonus, no skill term, no ailment
// immunity or resistance from parts).
#include "battle/formulas/attack_values.h"
#include "battle/formulas/attack_values_standin.h"

#include <map>
#include <utility>

#include "data/squads/tag_dun.h"

namespace {
using rask::mt::TagDun;
using vela::mt::Coordinator;

// Overrides keyed by object address, one map per value. The pointers are compared but never
// dereferenced or owned, so null is a usable key, and an entry outlives its object until the store
// is reset.
struct AttackValueStore {
    std::map<const TagDun*, int32_t> linkCounts;
    std::map<const TagDun*, int32_t> relatedHitBonuses;
    std::map<const Coordinator*, bool> criticalBoosts;
    std::map<const Coordinator*, int32_t> barrierCostPercents;
    // The key pairs the unit with a barrier row: a bonus set for row 5 leaves the same unit's row
    // 6 at the fallback 0.
    std::map<std::pair<const Coordinator*, int32_t>, int32_t> barrierBonuses;
    std::map<const Coordinator*, int32_t> skillTerms;
    std::map<const Coordinator*, bool> ailmentImmunities;
    std::map<const Coordinator*, bool> pilotAilmentResistances;
};
AttackValueStore g_attackValues;

// Looks up with find, not operator[], so reading an unset key adds no entry and works on a const
// map. The fallback takes the map's value type, which lets callers pass a plain 0, 100 or false.
template <typename Map, typename Key>
auto ValueOr(const Map& map, const Key& key, typename Map::mapped_type fallback) {
    const auto found = map.find(key);
    return found != map.end() ? found->second : fallback;
}
}  // namespace

int32_t GetAdjacencyLinkCount(const TagDun* tag) { return ValueOr(g_attackValues.linkCounts, tag, 0); }
int32_t GetRelatedSquadHitBonus(const TagDun* tag) { return ValueOr(g_attackValues.relatedHitBonuses, tag, 0); }
bool HasCriticalBoost(const Coordinator* unit) { return ValueOr(g_attackValues.criticalBoosts, unit, false); }
// Falls back to 100 and not 0, because the value is a percentage of the cost: an unset unit pays
// the whole EN cost.
int32_t GetBarrierCostPercent(const Coordinator* unit) {
    return ValueOr(g_attackValues.barrierCostPercents, unit, 100);
}
int32_t GetBarrierBonus(const Coordinator* unit, int32_t row) {
    return ValueOr(g_attackValues.barrierBonuses, std::pair{unit, row}, 0);
}
int32_t GetPartSkillTerm(const Coordinator* unit) { return ValueOr(g_attackValues.skillTerms, unit, 0); }
bool HasPartAilmentImmunity(const Coordinator* unit) { return ValueOr(g_attackValues.ailmentImmunities, unit, false); }
bool HasPartPilotAilmentResistance(const Coordinator* unit) {
    return ValueOr(g_attackValues.pilotAilmentResistances, unit, false);
}

namespace standin {
// Here and in the setters below, operator[] inserts or overwrites, so the last call for a key
// wins. Values are stored unchecked, even outside the range the real rule would give.
void SetAdjacencyLinkCount(const TagDun* tag, int32_t count) { g_attackValues.linkCounts[tag] = count; }
void SetRelatedSquadHitBonus(const TagDun* tag, int32_t bonus) { g_attackValues.relatedHitBonuses[tag] = bonus; }
void SetCriticalBoost(const Coordinator* unit, bool on) { g_attackValues.criticalBoosts[unit] = on; }
void SetBarrierCostPercent(const Coordinator* unit, int32_t percent) {
    g_attackValues.barrierCostPercents[unit] = percent;
}
void SetBarrierBonus(const Coordinator* unit, int32_t row, int32_t bonus) {
    g_attackValues.barrierBonuses[{unit, row}] = bonus;
}
void SetPartSkillTerm(const Coordinator* unit, int32_t term) { g_attackValues.skillTerms[unit] = term; }
void SetPartAilmentImmunity(const Coordinator* unit, bool on) { g_attackValues.ailmentImmunities[unit] = on; }
void SetPartPilotAilmentResistance(const Coordinator* unit, bool on) {
    g_attackValues.pilotAilmentResistances[unit] = on;
}
// Assigning a fresh store empties all the maps at once, so a map added to the struct is reset
// without a change here.
void ResetAttackValues() { g_attackValues = AttackValueStore{}; }
}  // namespace standin
