// The event layer's stage record: what the event layer keeps for the stage being played and saves with it. Of it,
// the map's marker list lives here: up to eight cells the player marked, filled entries at the front, x = 255 an
// empty entry.
#pragma once
#include <cstdint>

inline constexpr int32_t kMapMarkerCount = 8;
inline constexpr uint8_t kEmptyMapMarker = 255;

struct MapMarker {
    uint8_t x = kEmptyMapMarker;
    uint8_t y = 0;
};

struct EventStageRecord {
    MapMarker markers[kMapMarkerCount];
};

EventStageRecord& GetEventStageRecord();
// Every marker empty (a new stage).
void ResetEventStageRecord();
