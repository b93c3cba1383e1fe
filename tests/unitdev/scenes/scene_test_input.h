// The input and sound of one frame of a unit development scene test: the action pressed and repeating (-1 none),
// and the sound-effect cues requested since the last look (the requests cleared).
#pragma once
#include <vector>

#include "app/input/input_manager.h"
#include "app/sound/sound_manager.h"
#include "support/se_requests.h"

namespace scenetest {

inline void Press(int action) {
    InputManager& input = GetInputManager();
    input.enabled = 1;
    input.held = 0;
    input.triggered = action >= 0 ? uint64_t{1} << action : 0;
    input.repeated = input.triggered;
}

inline std::vector<int> Sounds() {
    std::vector<int> cues = testsupport::RequestedSeCues();
    GetSoundManager().Shutdown();
    return cues;
}

}  // namespace scenetest
