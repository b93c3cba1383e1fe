// What the edge navigation of the move window asks of the map camera: whether it takes a cursor step now (no cursor
// step or rotation running), its rotation index, and the user control granted for the frame.
#pragma once
#include <cstdint>

struct RangeEdgeCamera {
    bool acceptsCursorSteps;
    int32_t rotation;  // 0..3
};

RangeEdgeCamera ReadRangeEdgeCamera();
void GrantRangeEdgeCameraControl();
