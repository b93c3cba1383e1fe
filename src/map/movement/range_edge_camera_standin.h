// Test controls of the edge navigation's camera stand-in.
#pragma once
#include <cstdint>

#include "map/movement/range_edge_camera.h"

namespace standin {
// What ReadRangeEdgeCamera answers; how often the control was granted.
void SetRangeEdgeCamera(const RangeEdgeCamera& camera);
int32_t RangeEdgeControlGrants();
// Accepting steps, rotation 0, no grant counted.
void ResetRangeEdgeCamera();
}  // namespace standin
