// Test control of the stage-rule stand-in.
#pragma once
#include <cstdint>

namespace standin {
void SetStageRule(int32_t rule, bool on);
// Every rule off.
void ResetStageRules();
}  // namespace standin
