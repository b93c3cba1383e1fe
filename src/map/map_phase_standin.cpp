// Stand-in: no map phase runs. The phase value is 0 and every cell is land until a test says otherwise.
#include "map/map_phase.h"
#include "map/map_phase_standin.h"

namespace {
uint8_t g_mapPhaseValue = 0;
int32_t g_mapTerrainClass = 1;
}  // namespace

uint8_t GetMapPhaseValue() { return g_mapPhaseValue; }
int32_t GetMapCellTerrainClass(int32_t, int32_t) { return g_mapTerrainClass; }

namespace standin {
void SetMapPhaseValue(uint8_t value) { g_mapPhaseValue = value; }
void SetMapTerrainClass(int32_t terrainClass) { g_mapTerrainClass = terrainClass; }
void ResetMapPhase() {
    g_mapPhaseValue = 0;
    g_mapTerrainClass = 1;
}
}  // namespace standin
