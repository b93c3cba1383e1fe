// The sound-effect cues requested since the sound manager was last cleared, in batch and slot order.
#pragma once
#include "app/sound/sound_manager.h"

#include <vector>

namespace testsupport {

inline std::vector<int> RequestedSeCues() {
    std::vector<int> cues;
    for (int b = 0; b < kSeBatchCount; ++b) {
        const SeBatch& batch = GetSoundManager().Batch(b);
        if (batch.state == SeBatch::kFree) continue;
        for (int i = 0; i < kSeBatchSlots; ++i) {
            if (batch.used[i] != 0) cues.push_back(batch.cue[i]);
        }
    }
    return cues;
}

}  // namespace testsupport
