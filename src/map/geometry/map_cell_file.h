// The cell file of a map ("MapTop/map%03d/atm_%03d.bin" in the map archive): a 48-byte header, the map's terrain
// entries (32 bytes each) and two byte arrays of width x height cells, the terrain entry index and the signed height
// of every cell, row by row.
//
//   header:  width at 0, height at 4, A (the cell arrays' base) at 20, S (the terrain table's size) at 24,
//            B (the height array's offset after the index array) at 28; the other words are not read
//   48:      S bytes of terrain entries
//   A + S:   terrain entry index per cell
//   A + S + B: height per cell
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

inline constexpr std::size_t kMapCellFileHeaderSize = 48;
inline constexpr std::size_t kTerrainEntrySize = 32;
// The most cells a map holds (width x height); the unit grid and the cell grid are sized for it.
inline constexpr int32_t kMapCellLimit = 1024;

struct MapCellFileHeader {
    uint32_t width;
    uint32_t height;
    uint32_t unread8[3];
    uint32_t cellBase;      // A
    uint32_t terrainSize;   // S
    uint32_t heightOffset;  // B
    uint32_t unread32[4];
};
static_assert(sizeof(MapCellFileHeader) == kMapCellFileHeaderSize);
static_assert(offsetof(MapCellFileHeader, width) == 0);
static_assert(offsetof(MapCellFileHeader, height) == 4);
static_assert(offsetof(MapCellFileHeader, cellBase) == 20);
static_assert(offsetof(MapCellFileHeader, terrainSize) == 24);
static_assert(offsetof(MapCellFileHeader, heightOffset) == 28);

// One terrain entry of a map: its terrain type, the battle background of the three position kinds of a squad, and
// the index of its name (GetTerrainName).
struct TerrainEntry {
    uint8_t type;
    uint8_t background[3];
    uint8_t unread4[24];
    uint32_t nameIndex;
};
static_assert(sizeof(TerrainEntry) == kTerrainEntrySize);
static_assert(offsetof(TerrainEntry, background) == 1);
static_assert(offsetof(TerrainEntry, nameIndex) == 28);

// A checked cell file: every span lies inside the file, the map has 1..64 columns and rows and at most 1024 cells,
// and every cell's terrain index names one of the terrain entries.
struct MapCellFileView {
    uint16_t width = 0;
    uint16_t height = 0;
    std::span<const uint8_t> terrain;  // whole terrain entries
    std::span<const uint8_t> indices;  // width x height
    std::span<const uint8_t> heights;  // width x height, signed bytes

    int32_t TerrainCount() const { return static_cast<int32_t>(terrain.size() / kTerrainEntrySize); }
    // Entry n (n below TerrainCount()).
    TerrainEntry Terrain(int32_t n) const;
};

// Checks the file and fills `view`; false, with the reason in `why` when given, for a file that breaks any rule
// above.
bool ReadMapCellFile(std::span<const uint8_t> bytes, MapCellFileView& view, std::string* why = nullptr);
