// Observation and control of the world-map screen's stand-in.
#pragma once
#include <cstdint>

#include "intermission/seams/world_map.h"

namespace standin {

struct WorldMapCalls {
    int creates = 0;
    int updates = 0;
    int destroys = 0;
    WorldMapRequest lastRequest;
    int32_t updateResult = 1;  // what UpdateWorldMap reports
};

WorldMapCalls& WorldMapStandIn();
void ResetWorldMapStandIn();

}  // namespace standin
