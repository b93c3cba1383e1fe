// The cell file of a map ("MapTop/map%03d/atm_%03d.bin" in the map archive): a 48-byte header (width, height, A, S,
// B at 0, 4, 20, 24, 28), the terrain entries (32 bytes each: type, three battle-background bytes, name index at 28)
// at 48, the cells' terrain entry indices at A + S and their signed heights at A + S + B. The writer puts the cell
// arrays right after the terrain entries (A = 48, B = width x height). Beside it, the demo stage: its cells and squads.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace contentkit {

struct MapTerrainSource {
    uint8_t type = 0;
    uint8_t background[3] = {};
    uint32_t nameIndex = 0;
};

struct MapCellSource {
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<MapTerrainSource> terrain;
    std::vector<uint8_t> indices;  // width x height, row by row
    std::vector<int8_t> heights;   // width x height, row by row
};

// The file's bytes; empty, with a message, when the arrays do not match the size or an index names no entry.
std::vector<uint8_t> WriteMapCellFile(const MapCellSource& source, std::string& error);
// The entry name of map n's cell file.
std::string MapCellFileName(int32_t mapNumber);

// The demo stage (map 1): 24 x 20 cells of land, water and space with hills and a crag no squad enters (cells (12, 1)
// to (14, 1)), and its terrain names' index rows. The land is the cells west of the space's first column and north
// of the sea's first row; the sea and the space take only the layers that may stand there; the player's corner,
// (3, 12), is land, so that the squads placed there walk off it.
inline constexpr int32_t kDemoSpaceFirstColumn = 18;
inline constexpr int32_t kDemoSeaFirstRow = 13;
MapCellSource DemoStageCells();

// A squad of the demo stage: a unit of the demo roster, its side, cell, whether the computer controls it, and its
// pilot's acting order.
struct DemoStageSquad {
    int32_t robotId;
    int32_t pilotId;
    uint8_t side;
    int16_t x;
    int16_t y;
    bool computer;
    int16_t actOrder;
};
// Two player squads, a computer-controlled friendly squad and three enemy squads (their orders 30, 10, 20: the second
// enemy acts first).
std::vector<DemoStageSquad> DemoStageSquads();

}  // namespace contentkit
