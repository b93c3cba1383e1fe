// Stand-in: no chip prices are known, so programs are worth nothing and release nothing; clearing empties the
// runtime record's program entries. Programs won in battle are counted as pending and never delivered. No kind is
// available or developed unless a test says so.
#include "unitdev/skill_programs.h"

#include <algorithm>
#include <cstring>

#include "data/records/unit_objects.h"
#include "unitdev/skill_programs_standin.h"

namespace {

constexpr int32_t kPendingKindCount = 39;
int8_t g_pending[kPendingKindCount] = {};
bool g_available[kSkillProgramKinds] = {};
bool g_developed[kSkillProgramKinds] = {};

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

bool IsSkillProgramAvailable(int32_t kind) { return kind >= 0 && kind < kSkillProgramKinds && g_available[kind]; }
bool IsSkillProgramDeveloped(int32_t kind) { return kind >= 0 && kind < kSkillProgramKinds && g_developed[kind]; }

namespace standin {

void ResetSkillProgramPending() { std::memset(g_pending, 0, sizeof g_pending); }

void SetSkillProgramState(int32_t kind, bool available, bool developed) {
    if (kind < 0 || kind >= kSkillProgramKinds) return;
    g_available[kind] = available;
    g_developed[kind] = developed;
}

void ResetSkillProgramStates() {
    std::memset(g_available, 0, sizeof g_available);
    std::memset(g_developed, 0, sizeof g_developed);
}

}  // namespace standin
