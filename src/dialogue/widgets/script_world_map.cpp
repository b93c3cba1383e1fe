// The world-map screen of a section end, opened and stepped for the script engine.
#include "dialogue/engine/scene_services.h"
#include "script/providers/world_map.h"

namespace {

WorldMapRequest g_worldMapRequest;

struct WorldMapResult {
    int32_t screen;
    int32_t result;
};
// The screen's frame result -> the engine's; anything else is 1.
constexpr WorldMapResult kWorldMapResults[] = {{0, kWorldMapRunning}, {1, 1}, {-2, 2}, {-1, 3}, {-3, 4}};

}  // namespace

bool StartScriptWorldMap(int32_t parameter, int32_t wait) {
    g_worldMapRequest = {parameter, static_cast<uint8_t>(wait > 0 ? 1 : 0), wait};
    return CreateWorldMap(g_worldMapRequest) != 0;
}

int32_t StepScriptWorldMap() {
    const int32_t screen = UpdateWorldMap();
    int32_t result = 1;
    for (const WorldMapResult& row : kWorldMapResults) {
        if (row.screen == screen) result = row.result;
    }
    if (result != kWorldMapRunning) DestroyWorldMap();
    return result;
}
