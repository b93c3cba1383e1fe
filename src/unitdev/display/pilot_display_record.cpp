// The pilot display record: every value a pilot page shows, taken from the rules' getters and slot views.
#include "unitdev/display/pilot_display_record.h"

#include "data/coordinator.h"
#include "data/windows/pilot_display.h"
#include "intermission/pictures/status_pictures.h"
#include "rules/effects/effect_params.h"
#include "rules/effects/effect_records.h"
#include "rules/pilots/pilot_relations.h"
#include "rules/pilots/pilot_values.h"
#include "rules/status/ailments.h"
#include "rules/status/protagonist_values.h"
#include "rules/tables/ability_texts.h"
#include "rules/unit_rule_values.h"

namespace {

using vela::mt::Coordinator;

// The ailment that halves a pilot's stats, which the pilot page marks.
constexpr int32_t kStatHalvingAilment = 5;
// The variant and kind of the pilot picture the pages draw.
constexpr int32_t kPageVariant = 0;
constexpr uint32_t kPageFlags = pictureflag::kFace;

// The pilot's ability text and value, and whether the ability holds for the unit now (never without a kill rank).
void FillAbility(SlotTextRecord& ability, Coordinator* unit, PilotObject* pilot) {
    // Zero-filled, with value 0, so a getter that writes nothing still leaves an empty title and a
    // value of 0.
    std::array<char, kAbilityTextSize> text{};
    int32_t value = 0;
    GetPilotAbilityText(pilot, text, value);
    ability.title = text.data();
    ability.value = value;
    // The title and value are already set, so the ability text still shows without a kill rank;
    // only the state stays as Clear left it.
    if (!HasKillRank(pilot)) return;
    EffectSubject subject{nullptr, unit};
    subject.Resolve();
    UnitEffectParams* context = subject.GetEffectParams();
    // The null test comes first because the condition test dereferences the context; a subject
    // that resolves to no context counts as conditions not met.
    ability.state = context != nullptr &&
                            EffectSubject::TestAbilityConditions(*context, kAbilityPilot, pilot->data->pilotAbility)
                        ? 1
                        : 0;
}

}  // namespace

void PilotDisplayRecord::Clear() {
    pilot = nullptr;
    level = 0;
    fullName.clear();
    displayName.clear();
    stats = PilotStats{};
    killRank = 0;
    // -1 means "no count", which keeps it apart from a pilot who has 0 kills.
    killCount = -1;
    will = maxWill = sp = maxSp = experience = expToNextLevel = 0;
    heroSetting = -1;
    skillActive = ailmentMark = 0;
    ability.Clear();
    for (SlotTextRecord& item : spirits) item.Clear();
    for (SlotTextRecord& item : skills) item.Clear();
    // Filled with the no-rank code rather than 0, because a linked pilot's ranks are never fetched
    // and must read as none.
    terrainRanks.fill(kNoPilotTerrainRank);
}

void BuildPilotDisplayRecord(PilotDisplayRecord& record, Coordinator* unit, const rask::mt::TagDun* squad,
                             bool allSpiritsLearned) {
    // Clearing before the early return keeps the previous pilot's values from lingering, and the
    // steps skipped further down rely on these defaults.
    record.Clear();
    if (unit == nullptr || unit->pilot == nullptr) return;
    PilotObject* pilot = unit->pilot;
    const PilotData* data = pilot->data;
    // Being linked affects three fields: kill rank becomes 0, kill count -1, and the terrain ranks
    // keep their cleared value. Level, will, SP and stats are still read from the pilot.
    const bool linked = CanUnitUsePilotSkillsB(unit);

    record.pilot = pilot;
    ComposePilotDisplayName(pilot, record.fullName);
    const char* name = GetPilotDataText32(pilot);
    record.displayName = name != nullptr ? name : GetNoPilotDisplayName();
    record.level = data != nullptr ? data->level : 0;
    record.killRank = linked ? 0 : static_cast<uint8_t>(GetPilotKillRank(pilot));
    // The condition covers both tests: either a linked pilot or missing runtime data gives -1.
    record.killCount = linked || data == nullptr ? -1 : data->killCount;
    record.will = GetPilotWillOrZero(pilot);
    record.maxWill = GetPilotMaxWillOrZero(pilot);
    record.sp = GetPilotSpOrZero(pilot);
    record.maxSp = GetPilotMaxSpOrZero(pilot);
    // Both values stay 0 from Clear unless the pilot has runtime data as well as a definition.
    if (data != nullptr && pilot->definition != nullptr) {
        record.experience = data->experience;
        record.expToNextLevel = GetExpToNextLevel(pilot);
    }
    record.heroSetting = IsTagOnMap(squad) ? static_cast<int16_t>(GetPilotProtagonistValue(pilot)) : -1;

    BuildSpiritSlotViews(pilot, record.spirits, allSpiritsLearned);
    BuildSkillSlotViews(unit, record.skills);
    if (!linked) GetPilotTerrainRanks(unit, pilot, record.terrainRanks);

    if (pilot->definition != nullptr) PrefetchPilotPicture(pilot->definition->pilotId, kPageVariant, kPageFlags);

    ComputePilotStats(pilot, record.stats, nullptr);
    EffectSubject squadSubject{nullptr, unit};
    squadSubject.Resolve();
    record.skillActive = HasActiveSkill(squadSubject) ? 1 : 0;
    // Either test alone sets the mark, and the ailment's level is reduced to yes or no: level 3
    // marks the same as level 1.
    record.ailmentMark = GetPilotAilmentLevel(pilot, kStatHalvingAilment) != 0 || IsFlaggedDefinition(pilot) ? 1 : 0;

    FillAbility(record.ability, unit, pilot);
}
