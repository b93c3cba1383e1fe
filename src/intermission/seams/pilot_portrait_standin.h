// Test observation of the pilot-portrait stand-in.
#pragma once
#include <cstdint>

namespace standin {

struct PortraitCall {
    int32_t pilotId = -1;
    float x = 0, y = 0, scale = 0, alpha = 0, brightness = 0;
};

// How many portraits were asked for since the last reset, and the last one.
int PortraitCallCount();
const PortraitCall& LastPortraitCall();
void ResetPortraitStandIn();

}  // namespace standin
