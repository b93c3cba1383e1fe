// Stand-in: there is no map camera.
#include "map/map_camera.h"

void ResetMapCameraProjection() {}
