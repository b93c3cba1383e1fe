// Observation of the unlock-trigger stand-in (progress_unlock_triggers_standin.cpp).
#pragma once
#include <cstdint>

namespace standin {

struct ProgressUnlockTriggerCounts {
    int32_t tacStageChanged = 0;
    int32_t skillProgramDeveloped = 0;
};
const ProgressUnlockTriggerCounts& ProgressUnlockTriggers();
void ResetProgressUnlockTriggers();

}  // namespace standin
