// The skill slots as the status screens show them, whether a slot's skill is one the skill program sells, and the
// refresh of a pilot's skills and kill rank after a change the rules do not see.
#include "rules/effects/effect_params.h"
#include "rules/effects/effect_unit_helpers.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/pilots/pilot_values.h"
#include "rules/tables/skill_tables.h"
#include "app/progress/skill_programs.h"

#include <algorithm>
#include <array>

namespace {

using vela::mt::Coordinator;

// Bit 18 of the definition's flags. It blocks the refresh only when the pilot was looked up by id;
// a caller that passes the pilot itself gets the refresh regardless.
constexpr uint64_t kSkillRefreshSkipped = 0x40000;

}  // namespace

void RefreshPilotSkillsAndKillRank(PilotObject* pilot, int32_t pilotId) {
    CoordinatorListMng units;
    CollectDirectorUnits(units);
    EffectSubject subject{};
    // A given pilot takes precedence and pilotId is then ignored. The search also fills the
    // subject that the two rebuild calls below work on.
    Coordinator* unit = pilot != nullptr ? FindUnitOfPilotInList(pilot, units, subject)
                                         : FindUnitByPilotIdForSubject(pilotId, units, subject);
    if (unit == nullptr) return;
    if (pilot == nullptr && unit->pilot != nullptr && unit->pilot->definition != nullptr &&
        (unit->pilot->definition->flags & kSkillRefreshSkipped) != 0)
        return;
    RebuildSkillSlotsOfSubject(subject);
    RecomputeKillRank(subject);
}

bool IsSkillSlotOutsideProgram(const PilotObject* pilot, int32_t slot) {
    // Missing data or a slot out of range also answers false, so false alone does not prove that
    // the skill is sold.
    if (pilot == nullptr || pilot->data == nullptr || slot < 0 || slot >= kPilotSkillSlotCount) return false;
    return IsUnknownSkillProgramId(GroupOfSkillId(pilot->data->effectiveSkills[slot].id));
}

bool BuildSkillSlotViews(Coordinator* unit, std::span<SlotTextRecord, kPilotSkillSlotCount> out) {
    // The records are cleared before the checks, so a failed call leaves blank records rather than
    // those of the last unit shown.
    for (SlotTextRecord& record : out) record.Clear();
    if (unit == nullptr || unit->pilot == nullptr || unit->pilot->data == nullptr) return false;
    EffectSubject subject{nullptr, unit};
    subject.Resolve();
    UnitEffectParams* context = subject.GetEffectParams();
    const PilotData& data = *unit->pilot->data;
    std::array<char, kSkillTextSize> title{};
    for (int32_t slot = 0; slot < kPilotSkillSlotCount; ++slot) {
        SlotTextRecord& record = out[static_cast<size_t>(slot)];
        const SkillEntry& entry = data.effectiveSkills[slot];
        if (entry.id == 0) {
            record.empty = 1;
        } else {
            record.value = entry.level;
            // State 1 means the skill's conditions hold at this moment; a unit without effect
            // parameters shows its skills with state 0.
            record.state = context != nullptr && UnitEffectParams::TestSkillConditions(*context, entry.id) ? 1 : 0;
        }
        // Empty slots need a title too: the text function supplies a placeholder for a blank slot
        // or a definition skill not yet learned.
        GetSkillSlotDisplayText(title, unit->pilot, slot);
        record.title = title.data();
    }
    return true;
}
