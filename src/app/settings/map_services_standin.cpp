// Stand-in: the map-overlay option is kept as set, 1 at start.
#include "app/settings/map_services.h"

namespace {

uint8_t g_standInMapOverlay = 1;

}  // namespace

uint8_t GetMapOverlayOption() { return g_standInMapOverlay; }
void SetMapOverlayOption(uint8_t value) { g_standInMapOverlay = value; }
