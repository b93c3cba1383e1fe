// Stand-in: no chip prices are known, so programs are worth nothing and release nothing; clearing empties the
// runtime record's program entries.
#include "unitdev/skill_programs.h"

#include <cstring>

#include "data/records/unit_objects.h"

int32_t GetSkillProgramChipValue(const PilotObject*, int32_t) { return 0; }

void ReleaseSkillPrograms(PilotObject*, int32_t) {}

void ClearSkillPrograms(PilotObject* pilot, int32_t index) {
    if (pilot == nullptr || pilot->data == nullptr) return;
    if (index < 0) {
        std::memset(pilot->data->skillProgram, 0, sizeof pilot->data->skillProgram);
    } else if (index < 30) {
        pilot->data->skillProgram[index] = SkillProgramEntry{};
    }
}
