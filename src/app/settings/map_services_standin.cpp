// Stand-in: the options screen offers no map options yet (the unit-move speed is its default, 0; the cursor options
// are 0 unless a test sets them; the grid is on; the map-overlay option is kept as set, 1 at start).
#include "app/settings/map_services.h"
#include "app/settings/map_services_standin.h"


namespace {

uint8_t g_standInCursorMoveStyle = 0;
uint8_t g_standInCursorMove = 0;
uint8_t g_standInMapOverlay = 1;

}  // namespace

uint8_t GetUnitMoveSpeedOption() { return 0; }
uint8_t GetCursorMoveStyleOption() { return g_standInCursorMoveStyle; }
uint8_t GetCursorMoveOption() { return g_standInCursorMove; }
uint8_t GetMapGridOption() { return 1; }
uint8_t GetMapOverlayOption() { return g_standInMapOverlay; }
void SetMapOverlayOption(uint8_t value) { g_standInMapOverlay = value; }
void standin::SetMapCursorOptions(uint8_t moveStyle, uint8_t move) {
    g_standInCursorMoveStyle = moveStyle;
    g_standInCursorMove = move;
}
