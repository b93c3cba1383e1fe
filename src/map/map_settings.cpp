/*
 * Keeps the map settings in one static record, made with its start values at the first call and
 * shared by every caller.
 */
#include "map/map_settings.h"

MapSettings& GetMapSettings() {
    static MapSettings settings;
    return settings;
}
