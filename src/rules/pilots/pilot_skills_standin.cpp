// Stand-in: the skill queries the effect engine needs, over the effective slots and the master "skill" table.
#include "rules/pilots/pilot_skills.h"

#include "data/master/runtime_build.h"
#include "rules/tables/skill_tables.h"

// The definition's row number indexes the skill table directly, so a row at or past the table's
// end counts as no skill instead of being read.
bool IsDefinitionSkillSlot(const PilotObject* pilot, int32_t slot) {
    if (pilot == nullptr || pilot->definition == nullptr || slot < 0 || slot >= 8) return false;
    SkillRow* begin = nullptr;
    SkillRow* end = nullptr;
    if (!rask::mt::DataOfRuntimeBuild::Instance()->GetSkillTable(begin, end) || begin == nullptr) return false;
    const uint16_t row = pilot->definition->skillRows[slot];
    if (row >= end - begin) return false;
    return begin[row].firstSkillId != 0;
}

bool IsSkillSlotUsed(const PilotObject* pilot, int32_t slot) {
    if (pilot == nullptr || pilot->data == nullptr || slot < 0 || slot >= kPilotSkillSlotCount) return false;
    // A definition slot counts as used even while its effective id is 0, so a skill not yet
    // learned does not end the walk in GetPilotSkillLevelByGroup.
    return pilot->data->effectiveSkills[slot].id != 0 || IsDefinitionSkillSlot(pilot, slot);
}

int32_t GetPilotSkillLevelByGroup(const PilotObject* pilot, int32_t group) {
    if (pilot == nullptr || pilot->data == nullptr) return 0;
    // The walk ends at the first unused slot: an entry stored behind a gap is not found.
    for (int32_t slot = 0; slot < kPilotSkillSlotCount && IsSkillSlotUsed(pilot, slot); ++slot) {
        const SkillEntry& entry = pilot->data->effectiveSkills[slot];
        if (GroupOfSkillId(entry.id) == group) return entry.level;
    }
    return 0;
}

int32_t PilotHasSkill(const PilotObject* pilot, int32_t skillId) {
    // The id only selects the group, so the result is the level held in that group, not a plain
    // yes or no.
    return GetPilotSkillLevelByGroup(pilot, GroupOfSkillId(skillId));
}
