// Every global of the map phase in one record with one reset, for the soft reset and the tests: the map sequence's
// context, the held-direction counter of the cursor, the cell grid and its terrain entries, the unit grid, the five
// area highlights, the cursor marker and the map cursor's cell.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "rules/providers/attack_marks.h"
#include "map/geometry/cursor_marker.h"
#include "map/geometry/map_cell_file.h"
#include "data/onmap/map_grid.h"
#include "map/sequence/map_sequence.h"

struct MapPhaseContext {
    // Set when the map loop is entered.
    bool mapActive = false;
    MapSequenceContext sequence;
    // Frames a direction has been held on the map cursor (0..3), one counter for every user of the camera.
    int32_t heldDirectionFrames = 0;
    MapGrid grid{};
    // Written to the grid's bytes when GetMapGrid hands the grid out.
    AttackMarks attackMarks;
    // The map's terrain entries, as the cell file holds them; whether the map held class-2 and other cells.
    std::vector<TerrainEntry> terrainEntries;
    bool mixedTerrain = false;
    // The squad on each cell, entry [y x stride + x]; the stride is the map width.
    std::array<rask::mt::TagDun*, kMapCellLimit> unitGrid{};
    uint16_t unitGridStride = 0;
    std::array<MapAreaHighlight, kMapHighlightCount> highlights;
    CursorMarker cursorMarker;
    // The map cursor's cell while the map has no camera (the camera keeps it otherwise).
    int32_t cursorX = 0;
    int32_t cursorY = 0;
};

MapPhaseContext& GetMapPhaseContext();
// Everything back to its start: sequence state 0, no map (0 x 0 cells, no terrain entries), an empty unit grid, the
// highlights empty with their capacities, the marker reset, the cursor on (0, 0), no movement range kept and every
// movement job released, the map effect sequences' shared values back at their start.
void ResetMapPhaseContext();
