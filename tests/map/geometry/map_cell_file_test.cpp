// The cell file: what the content kit writes reads back into the grid, and every file that breaks a rule of the
// format is refused and, through the loader, ends the program with the fatal load message.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/fatal_error.h"
#include "contentkit/archive_writer.h"
#include "contentkit/le_bytes.h"
#include "contentkit/map_cell_writer.h"
#include "map/geometry/map_cell_file.h"
#include "map/geometry/map_geometry.h"
#include "rules/providers/map_cell_reward.h"
#include "rules/providers/map_phase.h"
#include "map/map_phase_context.h"
#include "support/data_folder.h"
#include "support/fatal_trap.h"

namespace {

// A three by two map that reaches each branch the tests look at: three terrain classes, one
// no-entry type, and both ends of the signed height byte. Cells run row by row, so cell (x, y) is
// element y * 3 + x of both arrays; (0, 1) is element 3, with entry 2 and height 127.
// MalformedFiles() relies on this map having exactly four entries and six cells.
contentkit::MapCellSource SmallMap() {
    contentkit::MapCellSource map;
    map.width = 3;
    map.height = 2;
    // Entries: 0 plain (type 4), 1 sea (type 9), 2 space (type 12), 3 a no-entry kind (type 3).
    map.terrain = {{4, {1, 2, 3}, 1}, {9, {4, 5, 6}, 3}, {12, {7, 8, 9}, 4}, {3, {1, 1, 1}, 5}};
    map.indices = {0, 1, 2, 2, 1, 3};
    map.heights = {0, -4, 8, 127, -128, 3};
    return map;
}

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. After a failed
// write the test is marked failed but goes on with an empty vector.
std::vector<uint8_t> Bytes(const contentkit::MapCellSource& map) {
    std::string error;
    std::vector<uint8_t> bytes = contentkit::WriteMapCellFile(map, error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

void SetWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) { contentkit::PatchU32(bytes, at, value); }

// The loaded grid is reached through global accessors, so the phase context is reset on both sides
// of each test to keep one test's map out of the next.
class MapCellFileTest : public ::testing::Test {
protected:
    void SetUp() override { ResetMapPhaseContext(); }
    void TearDown() override { ResetMapPhaseContext(); }
};

TEST_F(MapCellFileTest, AWrittenFileReadsBackIntoTheGrid) {
    MapCellFileView view;
    const std::vector<uint8_t> bytes = Bytes(SmallMap());
    ASSERT_TRUE(ReadMapCellFile(bytes, view));
    EXPECT_EQ(view.width, 3);
    EXPECT_EQ(view.height, 2);
    ASSERT_EQ(view.TerrainCount(), 4);
    EXPECT_EQ(view.Terrain(1).background[2], 6);
    EXPECT_EQ(view.Terrain(2).nameIndex, 4u);

    ApplyMapCellFile(view);
    const MapGrid& grid = GetMapGrid();
    EXPECT_EQ(grid.width, 3);
    EXPECT_EQ(grid.height, 2);
    // Cell (1, 0): entry 1, the sea; cell (0, 1): entry 2, space, at the highest height byte.
    EXPECT_EQ(grid.At(1, 0)->terrainRow, 1);
    EXPECT_EQ(grid.At(1, 0)->terrainType, 9);
    EXPECT_EQ(grid.At(0, 1)->terrainType, 12);
    // A height byte counts quarter units: -4 gives -1.0, 127 gives 31.75 and -128 gives -32.0.
    EXPECT_FLOAT_EQ(GetCellHeight(1, 0), -1.0f);
    EXPECT_FLOAT_EQ(GetCellHeight(0, 1), 31.75f);
    EXPECT_FLOAT_EQ(GetCellHeight(1, 1), -32.0f);
    // Column 3 must be checked against the width by itself: 0 * 3 + 3 is a valid element and would
    // give the 31.75 of cell (0, 1).
    EXPECT_FLOAT_EQ(GetCellHeight(3, 0), 0.0f);  // outside the map
    // The class is 1 for land, 0 for sea and 2 for space, here from types 4, 9 and 12.
    EXPECT_EQ(GetMapCellTerrainClass(0, 0), 1);
    EXPECT_EQ(GetMapCellTerrainClass(1, 0), 0);
    EXPECT_EQ(GetMapCellTerrainClass(2, 0), 2);
    EXPECT_TRUE(MapHasMixedTerrain());
    ASSERT_NE(GetMapTerrainEntry(1), nullptr);
    EXPECT_EQ(GetMapTerrainEntry(1)->nameIndex, 3u);
    // Rows 0 to 3 exist, so 4 is the first one past the table.
    EXPECT_EQ(GetMapTerrainEntry(4), nullptr);
    EXPECT_EQ(GetMapCellRewardValue(0, 0), 0);

    // Low terrain: types 3 and below, the no-entry kinds; plain land (type 4) is not.
    RefreshLowTerrainBits();
    // Cell (2, 1) is element 5, which names entry 3 of type 3, the highest type that still counts
    // as low.
    EXPECT_NE(grid.At(2, 1)->flags & kCellLowTerrain, 0);
    EXPECT_EQ(grid.At(0, 0)->flags & kCellLowTerrain, 0);
    EXPECT_EQ(grid.At(1, 0)->flags & kCellLowTerrain, 0);
}

TEST_F(MapCellFileTest, TheDemoStageHasLandWaterAndSpace) {
    MapCellFileView view;
    const std::vector<uint8_t> bytes = Bytes(contentkit::DemoStageCells());
    ASSERT_TRUE(ReadMapCellFile(bytes, view));
    ApplyMapCellFile(view);
    EXPECT_EQ(GetMapGrid().width, 24);
    EXPECT_EQ(GetMapGrid().height, 20);
    EXPECT_EQ(GetMapCellTerrainClass(2, 2), 1);
    EXPECT_EQ(GetMapCellTerrainClass(2, 13), 0);
    EXPECT_EQ(GetMapCellTerrainClass(2, 19), 0) << "the sea reaches the last row";
    EXPECT_EQ(GetMapCellTerrainClass(20, 2), 2);
    EXPECT_FLOAT_EQ(GetCellHeight(9, 4), 1.0f);
    // Only the crag is of a no-entry kind: its three cells; plain, forest, hill, sea and space are open to movement.
    RefreshLowTerrainBits();
    std::vector<std::pair<int32_t, int32_t>> lowCells;
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 24; ++x) {
            if ((GetMapGrid().At(x, y)->flags & kCellLowTerrain) != 0) lowCells.emplace_back(x, y);
        }
    }
    // The scan goes row by row and the whole list is compared, so an extra flagged cell fails the
    // test just as a missing one does.
    EXPECT_EQ(lowCells, (std::vector<std::pair<int32_t, int32_t>>{{12, 1}, {13, 1}, {14, 1}}));
}

// Each malformed file, by the rule it breaks.
struct Malformed {
    const char* what;
    // Damages the bytes of a valid SmallMap() file in place.
    std::function<void(std::vector<uint8_t>&)> spoil;
};

// Each case starts from a valid file. The patched words are width at 0, height at 4, the base at
// 20, the terrain table size at 24 and the height array's offset at 28. The table follows the 48
// byte header at 32 bytes an entry, so the cell indices start at 48 + 4 * 32 = 176; byte 181 is
// the last cell's, and 4 is one past the last entry.
std::vector<Malformed> MalformedFiles() {
    return {
        {"shorter than the header", [](std::vector<uint8_t>& b) { b.resize(47); }},
        {"width 0", [](std::vector<uint8_t>& b) { SetWord(b, 0, 0); }},
        {"height 65", [](std::vector<uint8_t>& b) { SetWord(b, 4, 65); }},
        {"negative width", [](std::vector<uint8_t>& b) { SetWord(b, 0, 0xFFFFFFFFu); }},
        {"more than 1024 cells (33 x 32)",
         [](std::vector<uint8_t>& b) {
             // 33 * 32 is 1056 cells, though neither side is too long by itself. The file grows by
             // two bytes a cell, index and height, so that the cell limit is what refuses it and
             // not a short file.
             SetWord(b, 0, 33);
             SetWord(b, 4, 32);
             b.resize(b.size() + 33 * 32 * 2);
         }},
        {"terrain size not a multiple of 32", [](std::vector<uint8_t>& b) { SetWord(b, 24, 95); }},
        {"terrain table past the end", [](std::vector<uint8_t>& b) { SetWord(b, 24, 32u * 1000); }},
        {"negative base", [](std::vector<uint8_t>& b) { SetWord(b, 20, 0x80000000u); }},
        {"index array past the end", [](std::vector<uint8_t>& b) { SetWord(b, 20, static_cast<uint32_t>(b.size())); }},
        {"height array past the end", [](std::vector<uint8_t>& b) { SetWord(b, 28, 7); }},
        {"offsets that wrap in 32 bits", [](std::vector<uint8_t>& b) { SetWord(b, 28, 0x7FFFFFF0u); }},
        {"a cell naming a missing entry", [](std::vector<uint8_t>& b) { b[48 + 4 * 32 + 5] = 4; }},
        {"no terrain entries", [](std::vector<uint8_t>& b) { SetWord(b, 24, 0); }},
    };
}

TEST_F(MapCellFileTest, MalformedFilesAreRefused) {
    for (const Malformed& m : MalformedFiles()) {
        // Built anew for each case, so damage from one case can't cause the refusal of the next.
        std::vector<uint8_t> bytes = Bytes(SmallMap());
        m.spoil(bytes);
        MapCellFileView view;
        std::string why;
        EXPECT_FALSE(ReadMapCellFile(bytes, view, &why)) << m.what;
        EXPECT_FALSE(why.empty()) << m.what;
        // A refused file must leave the view without a size.
        EXPECT_EQ(view.width, 0) << m.what;
    }
}

TEST_F(MapCellFileTest, TheLoaderEndsTheProgramOnAMalformedOrMissingFile) {
    testsupport::DataFolder folder;
    // Replaces the archive with one that holds only map 1. The file layer restarts after the write
    // so that the next load works from the new archive. A failed ASSERT in here leaves just the
    // lambda, not the test.
    const auto writeArchive = [&](const std::vector<uint8_t>& bytes) {
        contentkit::ArchiveWriter archive;
        archive.Add(contentkit::MapCellFileName(1), bytes);
        std::string error;
        ASSERT_TRUE(archive.WriteFile(folder.Path() + "/data/mapetc/MapDataNox001Win.cpk", error)) << error;
        testsupport::DataFolder::RestartFileLayer();
    };
    writeArchive(Bytes(SmallMap()));
    // No fatal text means the load returned normally; this shows that the later failures come from
    // the damage and not from the archive setup.
    EXPECT_EQ(testsupport::FatalTextOf([] { LoadMapCellGrid(1); }), std::nullopt);
    EXPECT_EQ(GetMapGrid().width, 3);
    // Map 2 was never added to the archive, so this is the missing file case.
    EXPECT_EQ(testsupport::FatalTextOf([] { LoadMapCellGrid(2); }), std::string(kLoadErrorMessage));

    for (const Malformed& m : MalformedFiles()) {
        std::vector<uint8_t> bytes = Bytes(SmallMap());
        m.spoil(bytes);
        writeArchive(bytes);
        EXPECT_EQ(testsupport::FatalTextOf([] { LoadMapCellGrid(1); }), std::string(kLoadErrorMessage)) << m.what;
    }
}

}  // namespace
