// The HP and EN a squad regains at the start of a phase of its side: half aboard a carrier, otherwise what the
// terrain and the unit's effects give (a terrain may drain EN).
#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "rules/effects/effect_params.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/robots/robot_values.h"
#include "rules/robots/unit_links.h"
#include "rules/squad_queries.h"
#include "rules/squads/phase_recovery.h"
#include "rules/squads/terrain_tables.h"

using rask::mt::TagDun;

// Gains and drains are summed in hp and en and applied once at the end, so an effect's EN can
// offset a terrain drain. A null squad or one without a unit is left alone.
void StartPhaseRecovery(TagDun* tag) {
    vela::mt::Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    if (unit == nullptr) return;
    const int32_t maxHp = GetMaxHp(unit);
    const int32_t maxEn = GetMaxEn(unit);
    int32_t hp = 0;
    int32_t en = 0;
    if (rask::mt::IsTagAboard(tag)) {
        ApplyToLinkedUnits(unit, 0, 1);
        hp = maxHp * 50 / 100;
        en = maxEn * 50 / 100;
    } else {
        const int32_t terrainClass = GetTagCellTerrainValue(tag);
        // On layer 0 the terrain entry is skipped for classes 0 and 1 only; over any other class
        // it still counts.
        const bool flyingOverSurface = tag->State().layer == 0 && (terrainClass == 0 || terrainClass == 1);
        if (!flyingOverSurface) {
            const TerrainEffect& effect = GetTagCellTerrainEffects(tag);
            int32_t hpPercent = effect.hpPercent;
            int32_t enPercent = effect.enPercent;
            // The doubling comes before the sign tests, so skill 20 doubles an EN drain too: -5
            // percent becomes -10.
            if (PilotHasSkill(unit->pilot, 20) != 0) {
                hpPercent *= 2;
                enPercent *= 2;
            }
            if (hpPercent > 0) hp = hpPercent * maxHp / 100;
            if (enPercent != 0) en = enPercent * maxEn / 100;
        }
        if (const UnitEffectParams* params = GetEffectParams(unit, tag); params != nullptr) {
            if (const int32_t percent = params->GetHpRegenPercent(); percent != 0) hp += percent * maxHp / 100;
            hp += params->GetHpRegen();
            if (const int32_t percent = params->GetEnRegenPercent(); percent > 0) en += percent * maxEn / 100;
            if (const int32_t flat = params->GetEnRegen(); flat > 0) en += flat;
        }
    }
    if (hp > 0) AddHp(unit, hp);
    if (en > 0) AddUnitEn(unit, en);
    // The sign is flipped because the amount goes in as a positive number: -10 percent of 200 is
    // -20, a flat gain of 5 makes it -15, and 15 is subtracted.
    if (en < 0) SubtractUnitEn(unit, -en);
    ApplyToLinkedUnits(unit, 0, 0);
}
