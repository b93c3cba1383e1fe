// The skill slots as the status screens show them, whether a slot's skill is one the skill program sells, and the
// refresh of a pilot's skills and kill rank after a change the rules do not see.
#include "rules/effects/effect_params.h"
#include "rules/effects/effect_unit_helpers.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/pilots/pilot_values.h"
#include "rules/tables/skill_tables.h"

#include <algorithm>
#include <array>

namespace {

using vela::mt::Coordinator;

constexpr uint64_t kSkillRefreshSkipped = 0x40000;

// The key-set ids of the skill program's 39 kinds, in kind order (kind 38, "no kind", repeats 50).
constexpr std::array<int32_t, 39> kSkillProgramGroups = {50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 1,  2,  3,
                                                         4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                                         17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 50};

}  // namespace

void RefreshPilotSkillsAndKillRank(PilotObject* pilot, int32_t pilotId) {
    CoordinatorListMng units;
    CollectDirectorUnits(units);
    EffectSubject subject{};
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
    if (pilot == nullptr || pilot->data == nullptr || slot < 0 || slot >= kPilotSkillSlotCount) return false;
    const int32_t group = GroupOfSkillId(pilot->data->effectiveSkills[slot].id);
    return std::find(kSkillProgramGroups.begin(), kSkillProgramGroups.end(), group) == kSkillProgramGroups.end();
}

bool BuildSkillSlotViews(Coordinator* unit, std::span<SlotTextRecord, kPilotSkillSlotCount> out) {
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
            record.state = context != nullptr && UnitEffectParams::TestSkillConditions(*context, entry.id) ? 1 : 0;
        }
        GetSkillSlotDisplayText(title, unit->pilot, slot);
        record.title = title.data();
    }
    return true;
}
