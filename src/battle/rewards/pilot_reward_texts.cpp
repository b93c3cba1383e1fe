// The texts of a pilot in the reward record: a level-driven skill's text is the title of the pilot's skill slot of
// the same index; the first kill-rank notice shows the pilot's name, the one text the pilot records give for it
// (docs/unspecified.md).
#include "battle/rewards/pilot_reward_texts.h"

#include <climits>

#include "base/utf8.h"
#include "data/window_queries.h"
#include "rules/pilots/pilot_skills.h"

void GetPilotSkillText(const PilotObject* pilot, int32_t index, std::span<char> out) {
    if (out.empty()) return;
    out[0] = '\0';
    if (index < 0 || index >= kPilotLevelSkillCount) return;
    char title[kSkillTextSize];
    if (!GetSkillSlotDisplayText(title, pilot, index)) return;
    utf8::CopyUtf8Range(out, title, 0, INT_MAX);
}

void GetPilotDisplayText(const PilotObject* pilot, std::span<char> out) {
    if (out.empty()) return;
    out[0] = '\0';
    if (pilot != nullptr) utf8::CopyUtf8Range(out, GetPilotName(pilot), 0, INT_MAX);
}
