// Stand-in: no chip prices are known, so programs are worth nothing and release nothing; clearing empties the
// runtime record's program entries. Programs won in battle are counted as pending and never delivered.
#include "unitdev/skill_programs.h"

#include <algorithm>
#include <cstring>

#include "data/records/unit_objects.h"
#include "unitdev/skill_programs_standin.h"

namespace {

constexpr int32_t kPendingKindCount = 39;
int8_t g_pending[kPendingKindCount] = {};

}  // namespace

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

void AddSkillProgramPending(int32_t kind, int32_t count) {
    if (kind < 0 || kind >= kPendingKindCount) return;
    // A sum beyond 127 stays at 127 rather than wrapping to a negative byte and losing the programs.
    const int32_t sum = int32_t{g_pending[kind]} + static_cast<int8_t>(count);
    g_pending[kind] = static_cast<int8_t>(std::clamp(sum, 0, 127));
}

int32_t GetSkillProgramPending(int32_t kind) { return kind >= 0 && kind < kPendingKindCount ? g_pending[kind] : 0; }

namespace standin {

void ResetSkillProgramPending() { std::memset(g_pending, 0, sizeof g_pending); }

}  // namespace standin
