// The input and sound helpers of the top-menu scene tests: one action pressed (and its repeat pulse) for the frame,
// and the sound cues requested since the last call.
#pragma once
#include <vector>

#include "app/input/input_manager.h"
#include "app/sound/sound_manager.h"
#include "support/se_requests.h"

namespace topmenutest {

inline void PressOnly(int action) {
    InputManager& input = GetInputManager();
    input.enabled = 1;
    input.held = 0;
    input.triggered = action >= 0 ? uint64_t{1} << action : 0;
    input.repeated = input.triggered;
}

inline std::vector<int> TakeSounds() {
    std::vector<int> cues = testsupport::RequestedSeCues();
    GetSoundManager().Shutdown();
    return cues;
}

}  // namespace topmenutest
