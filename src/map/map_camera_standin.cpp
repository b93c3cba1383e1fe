// Stand-in: there is no map camera.
#include "map/map_camera.h"

void ResetMapCameraProjection() {}
void RequestMapCameraMove(int32_t, int32_t, int32_t, int32_t) {}
