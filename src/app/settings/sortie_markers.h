// The numbered placement markers the sortie placement puts over the cells of its sortie slots: a list of
// {cell x, cell y, kind} entries ended by an x of 255, owned by the task that hands it over (it stays valid while the
// markers are shown), and one alpha shared by all markers that runs 0, 8 ... 248, 240 ... 0 and again.
#pragma once
#include <cstdint>

struct SortieMarkerEntry {
    uint8_t x;
    uint8_t y;
    uint8_t kind;  // 0 a free slot (pulsing), 1 the squad under the cursor, 2 the held unit's squad
};
inline constexpr uint8_t kSortieMarkerListEnd = 255;
// Positions with a texture rectangle: three columns of ten on the marker image.
inline constexpr int32_t kSortieMarkerPositions = 30;

struct SortieMarkerState {
    bool enabled = false;
    const SortieMarkerEntry* list = nullptr;
    int32_t alpha = 0;
    bool falling = false;
};

const SortieMarkerState& GetSortieMarkerState();
// Sets the list and shows the markers.
void ShowSortieMarkers(const SortieMarkerEntry* list);
// Turns the marker display off and resets its alpha to 0, rising.
void HideSortieMarkers();
// One frame of the shared alpha (each drawn frame while the markers are shown); returns the new alpha.
int32_t StepSortieMarkerAlpha();
