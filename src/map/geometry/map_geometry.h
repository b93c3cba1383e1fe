// The map's geometry: the cell grid loaded from the cell file, the conversions between cells, map pixels (64 to a
// cell), world space (half a unit to a cell, a quarter unit to a height step) and the projection screen, the picking
// that turns a screen point back into a map point, the occupancy and low-terrain bits and the terrain names.
#pragma once
#include <cstdint>

#include "map/geometry/map_cell_file.h"

struct MapVector {
    float x = 0, y = 0, z = 0;
};
struct ScreenPoint {
    float x = 0, y = 0, depth = 0;
};
struct PixelPoint {
    float x = 0, y = 0;
};
struct CellPoint {
    int16_t x = 0, y = 0;
};

// ---- the cell grid --------------------------------------------------------------------------------------------

// Loads "MapTop/map%03d/atm_%03d.bin" of the map archive into the cell grid and the terrain entry table. A file
// that cannot be read or breaks the cell file's rules ends the program with the fatal load message.
void LoadMapCellGrid(int32_t mapNumber);
// Fills the grid from checked bytes (the loader's second half).
void ApplyMapCellFile(const MapCellFileView& file);
// Height x 0.25, 0 outside the map.
float GetCellHeight(int32_t x, int32_t y);
// World x, height and z of a cell.
void GetMapCellWorldPosition(int32_t x, int32_t y, float& outX, float& outHeight, float& outZ);
// Flag bit 1 on every cell of terrain type 3 or less, off on the others.
void RefreshLowTerrainBits();
// Flag bit 0 off everywhere, then on under every squad on the map and every enemy piece (with a side: only those of
// another side group).
void MarkOccupiedCells();
void MarkOccupiedCellsForSide(int32_t side);
// The name of terrain name index n in the current language; "" for an index without a name.
const char* GetTerrainName(int32_t n);
// Whether the map held both cells of terrain class 2 and other cells when it was loaded.
bool MapHasMixedTerrain();
// Terrain entry n of the map; null outside the table.
const TerrainEntry* GetMapTerrainEntry(int32_t n);

// ---- conversions ------------------------------------------------------------------------------------------------

PixelPoint CellToPixel(int32_t x, int32_t y);
// Sets x and z of the vector, leaving y.
void CellToWorld(int32_t x, int32_t y, MapVector& vector);
CellPoint PixelToCell(float px, float py);
MapVector PixelToWorld(float px, float py);
PixelPoint WorldToPixel(float x, float z);
float WorldLengthToPixels(float d);
ScreenPoint WorldToScreen(float x, float y, float z);
// The world point under a screen point at a depth of the projection (-1 the near plane, 0 the nearest drawn depth,
// 1 the far plane): the inverse of WorldToScreen.
MapVector UnprojectScreenPoint(float sx, float sy, float depth);
// The world point (x, 0, z) under a screen point on the ground, or on the plane of a height byte.
MapVector ScreenToGround(float sx, float sy);
MapVector ScreenToPlane(float sx, float sy, int32_t heightByte);
ScreenPoint CellToScreen(int32_t x, int32_t y, float height);
ScreenPoint PixelToScreen(float px, float py);
// The look-at pixel that shows pixel point (px, py) at screen point (sx, sy).
PixelPoint LookAtForScreenPosition(float px, float py, float sx, float sy);
