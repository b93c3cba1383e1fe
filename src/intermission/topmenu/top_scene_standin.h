// Observation of the top-scene stand-in's phase changes.
#pragma once
#include <cstdint>

namespace standin {

struct ImTopPhaseChanges {
    int32_t count = 0;
    int32_t lastDelay = -1;
};
const ImTopPhaseChanges& GetImTopPhaseChanges();
void ResetImTopPhases();

}  // namespace standin
