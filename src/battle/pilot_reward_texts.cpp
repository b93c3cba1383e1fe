// The text of a pilot's level-driven skill in the reward record: the title of the pilot's skill slot of the same
// index.
#include "battle/pilot_reward_texts.h"

#include <climits>

#include "base/utf8.h"
#include "rules/pilots/pilot_skills.h"

void GetPilotSkillText(const PilotObject* pilot, int32_t index, std::span<char> out) {
    if (out.empty()) return;
    out[0] = '\0';
    if (index < 0 || index >= kPilotLevelSkillCount) return;
    char title[kSkillTextSize];
    if (!GetSkillSlotDisplayText(title, pilot, index)) return;
    utf8::CopyUtf8Range(out, title, 0, INT_MAX);
}
