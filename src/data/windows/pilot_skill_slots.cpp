/*
 * Reduces the wanted skill to its group and walks the pilot's effective skills in stored order,
 * stopping at the first entry of that group.
 */
#include "data/windows/pilot_skill_slots.h"

#include "data/coordinator.h"
#include "data/unit_rules.h"

int32_t GetPilotSlotSkillId(const vela::mt::Coordinator* unit, int32_t key) {
    if (unit == nullptr || unit->pilot == nullptr || unit->pilot->data == nullptr) return 0;
    const int32_t group = GroupOfSkillId(key);
    if (group == 0) return 0;
    for (const SkillEntry& entry : unit->pilot->data->effectiveSkills) {
        if (entry.id != 0 && GroupOfSkillId(entry.id) == group) return entry.id;
    }
    return 0;
}
