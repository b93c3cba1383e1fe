// Stand-in: the options screen offers no map options yet (the unit-move speed is its default, 0; the cursor,
// quick-action and piece-display options are 0 unless a test sets them; the grid is on; the map-overlay option is kept
// as set, 1 at start).
#include "app/settings/map_services.h"
#include "app/settings/map_services_standin.h"

namespace {

uint8_t g_standInCursorMoveStyle = 0;
uint8_t g_standInCursorMove = 0;
uint8_t g_standInMapOverlay = 1;
uint8_t g_standInMapActionOnUnit = 0;
uint8_t g_standInMapActionOnEmpty = 0;
uint8_t g_standInPieceDisplay = 0;

}  // namespace

uint8_t GetUnitMoveSpeedOption() { return 0; }
uint8_t GetCursorMoveStyleOption() { return g_standInCursorMoveStyle; }
uint8_t GetCursorMoveOption() { return g_standInCursorMove; }
uint8_t GetMapGridOption() { return 1; }
uint8_t GetPieceDisplayOption() { return g_standInPieceDisplay; }
void standin::SetPieceDisplayOption(uint8_t option) { g_standInPieceDisplay = option; }
uint8_t GetMapOverlayOption() { return g_standInMapOverlay; }
void SetMapOverlayOption(uint8_t value) { g_standInMapOverlay = value; }
void standin::SetMapCursorOptions(uint8_t moveStyle, uint8_t move) {
    g_standInCursorMoveStyle = moveStyle;
    g_standInCursorMove = move;
}
uint8_t GetMapActionOption(bool onUnit) { return onUnit ? g_standInMapActionOnUnit : g_standInMapActionOnEmpty; }
void standin::SetMapActionOptions(uint8_t onUnit, uint8_t onEmptyCell) {
    g_standInMapActionOnUnit = onUnit;
    g_standInMapActionOnEmpty = onEmptyCell;
}
