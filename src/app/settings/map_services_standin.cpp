// Stand-in: the quick-action options are 0 unless a test sets them; the map-overlay option is kept as set, 1 at
// start.
#include "app/settings/map_services.h"
#include "app/settings/map_services_standin.h"

namespace {

uint8_t g_standInMapOverlay = 1;
uint8_t g_standInMapActionOnUnit = 0;
uint8_t g_standInMapActionOnEmpty = 0;

}  // namespace

uint8_t GetMapOverlayOption() { return g_standInMapOverlay; }
void SetMapOverlayOption(uint8_t value) { g_standInMapOverlay = value; }
uint8_t GetMapActionOption(bool onUnit) { return onUnit ? g_standInMapActionOnUnit : g_standInMapActionOnEmpty; }
void standin::SetMapActionOptions(uint8_t onUnit, uint8_t onEmptyCell) {
    g_standInMapActionOnUnit = onUnit;
    g_standInMapActionOnEmpty = onEmptyCell;
}
