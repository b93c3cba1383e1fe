// The skill id a pilot holds in the group of a skill key.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

// The effective skill id of the first of the pilot's skill slots whose skill is in the group of skill id `key`;
// 0 when none (also without pilot runtime record, or for a key without group).
int32_t GetPilotSlotSkillId(const vela::mt::Coordinator* unit, int32_t key);
