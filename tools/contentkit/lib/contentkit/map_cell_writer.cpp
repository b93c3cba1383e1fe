// The cell file writer and the demo stage's cells.
#include "contentkit/map_cell_writer.h"

#include <cstdio>

#include "contentkit/demo_master_data.h"
#include "contentkit/le_bytes.h"

namespace contentkit {

std::vector<uint8_t> WriteMapCellFile(const MapCellSource& source, std::string& error) {
    const std::size_t cells = std::size_t{source.width} * source.height;
    if (source.indices.size() != cells || source.heights.size() != cells) {
        error = "map cells: the index and height arrays must hold width x height cells";
        return {};
    }
    for (uint8_t index : source.indices) {
        if (index >= source.terrain.size()) {
            error = "map cells: a cell names a terrain entry the table lacks";
            return {};
        }
    }
    const auto terrainSize = static_cast<uint32_t>(source.terrain.size() * 32);
    std::vector<uint8_t> out;
    PutU32(out, source.width);
    PutU32(out, source.height);
    for (int i = 0; i < 3; ++i) PutU32(out, 0);
    PutU32(out, 48);                             // A
    PutU32(out, terrainSize);                    // S
    PutU32(out, static_cast<uint32_t>(cells));   // B
    for (int i = 0; i < 4; ++i) PutU32(out, 0);
    for (const MapTerrainSource& entry : source.terrain) {
        PutU8(out, entry.type);
        for (uint8_t b : entry.background) PutU8(out, b);
        for (int i = 0; i < 24; ++i) PutU8(out, 0);
        PutU32(out, entry.nameIndex);
    }
    // With A = 48 the index array starts at A + S, right after the table, and the heights B bytes later.
    PutBytes(out, source.indices);
    for (int8_t h : source.heights) PutU8(out, static_cast<uint8_t>(h));
    return out;
}

std::string MapCellFileName(int32_t mapNumber) {
    char name[64];
    std::snprintf(name, sizeof name, "MapTop/map%03d/atm_%03d.bin", mapNumber, mapNumber);
    return name;
}

MapCellSource DemoStageCells() {
    // Terrain entries: 0 plain (type 4, land), 1 forest (type 5, land), 2 sea (type 9, water), 3 space (type 12),
    // 4 mountain (type 8, land), 5 crag (type 0, one of the no-entry kinds 0..3, named as a mountain); name indices
    // 1..5 of the terrain names.
    MapCellSource map;
    map.width = 24;
    map.height = 20;
    map.terrain = {{4, {1, 1, 1}, 1},  {5, {2, 2, 2}, 2}, {9, {3, 3, 3}, 3},
                   {12, {4, 4, 4}, 4}, {8, {5, 5, 5}, 5}, {0, {5, 5, 5}, 5}};
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            uint8_t entry = 0;
            int8_t height = 0;
            if (x >= kDemoSpaceFirstColumn) {
                entry = 3;  // the space to the east
            } else if (y >= kDemoSeaFirstRow) {
                entry = 2;  // the sea to the south
            } else if (y == 1 && x >= 12 && x <= 14) {
                entry = 5;  // a crag no squad enters
                height = 3;
            } else if (x >= 8 && x <= 10 && y >= 3 && y <= 6) {
                entry = 4;  // a hill
                height = static_cast<int8_t>(2 + (x == 9 ? 2 : 0));
            } else if ((x + y) % 7 == 0) {
                entry = 1;
                height = 1;
            }
            map.indices.push_back(entry);
            map.heights.push_back(height);
        }
    }
    return map;
}

std::vector<DemoStageSquad> DemoStageSquads() {
    return {
        {kDemoFirstRobotId, kDemoFirstPilotId, 0, 3, 5, false, 0},
        {kDemoFixedRobotId, kDemoFixedPilotId, 0, 4, 6, false, 0},
        {0x03800004, kDemoPairPilotId, 2, 5, 4, true, 15},
        {0x08A0030F, kDemoSecondPairPilotId, 4, 14, 5, true, 30},
        {0x15500114, kDemoGroupPilotId, 4, 15, 7, true, 10},
        {kDemoCrewRobotId, kDemoCrewMainPilotId, 8, 16, 3, true, 20},
    };
}

}  // namespace contentkit
