// Stand-in of the world-map screen: opening it is noted and succeeds, each frame reports it closed (1) unless a test
// says otherwise, and deleting it is counted.
#include "intermission/seams/world_map_standin.h"

namespace standin {

WorldMapCalls& WorldMapStandIn() {
    static WorldMapCalls calls;
    return calls;
}

void ResetWorldMapStandIn() { WorldMapStandIn() = WorldMapCalls{}; }

}  // namespace standin

int32_t CreateWorldMap(const WorldMapRequest& request) {
    standin::WorldMapCalls& calls = standin::WorldMapStandIn();
    ++calls.creates;
    calls.lastRequest = request;
    return 1;
}

int32_t UpdateWorldMap() {
    standin::WorldMapCalls& calls = standin::WorldMapStandIn();
    ++calls.updates;
    return calls.updateResult;
}

void DestroyWorldMap() { ++standin::WorldMapStandIn().destroys; }
