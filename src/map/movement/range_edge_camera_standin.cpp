// Stand-in: the map camera's controller has no cursor countdown or rotation yet; the camera takes every cursor step
// at rotation 0 unless a test says otherwise, and the granted control is only counted.
#include "map/movement/range_edge_camera.h"
#include "map/movement/range_edge_camera_standin.h"

namespace {
RangeEdgeCamera g_edgeCamera{true, 0};
int32_t g_edgeControlGrants = 0;
}  // namespace

RangeEdgeCamera ReadRangeEdgeCamera() { return g_edgeCamera; }
void GrantRangeEdgeCameraControl() { ++g_edgeControlGrants; }

namespace standin {
void SetRangeEdgeCamera(const RangeEdgeCamera& camera) { g_edgeCamera = camera; }
int32_t RangeEdgeControlGrants() { return g_edgeControlGrants; }
void ResetRangeEdgeCamera() {
    g_edgeCamera = RangeEdgeCamera{true, 0};
    g_edgeControlGrants = 0;
}
}  // namespace standin
