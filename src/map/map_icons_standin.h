// Test observation of the map-icon stand-in.
#pragma once
#include <cstdint>

namespace standin {

struct MapIconCall {
    int32_t robotId = -1;
    float x = 0, y = 0, depth = 0;
    int32_t frame = 0, alignment = 0;
    float scale = 0;
    int32_t noClassScale = 0, markedStyle = 0;
    uint32_t color = 0;
};

// How many icons were asked for since the last reset, and the last one.
int MapIconCallCount();
const MapIconCall& LastMapIconCall();
void ResetMapIconStandIn();

}  // namespace standin
