// The chunk walk and its dispatch by tag, and the table of malformed files: each is refused or cut as stated,
// never read outside the entry (the test build runs under AddressSanitizer, and each file sits in a buffer of
// exactly its own size).
#include "contentkit/master_data_set.h"
#include "data/master/chunk_file.h"
#include "data/master/runtime_build.h"
#include "support/master_data_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using rask::mt::BinaryFileManager;
using rask::mt::DataOfRuntimeBuild;
using rask::mt::MasterTable;

class ChunkWalkTest : public testing::Test {
protected:
    void SetUp() override { testsupport::ResetMasterData(); }
    void TearDown() override { testsupport::ResetMasterData(); }
    static DataOfRuntimeBuild& Db() { return *DataOfRuntimeBuild::Instance(); }
    // Walks a file's run.
    static void Walk(const std::vector<uint8_t>& file) { testsupport::LoadChunkFileInMemory(file, true); }
};

std::vector<uint8_t> Bytes(std::size_t n, uint8_t fill = 0) { return std::vector<uint8_t>(n, fill); }

TEST_F(ChunkWalkTest, TagsReachTheirTables) {
    contentkit::ChunkFileWriter file;
    file.Add("pilo", Bytes(112));             // a beginning of "pilot"
    file.Add("grow", Bytes(16));              // the growth table
    file.Add("grow", Bytes(5));               // too short for a growth row: the growth index bytes take it
    file.Add("12345678", Bytes(32));          // the first keyed-text table
    file.Add("pids_prs", Bytes(16));          // no table: skipped
    file.Add("unknown", Bytes(8));
    Walk(file.Build());
    EXPECT_EQ(Db().RowCount(MasterTable::kPilot), 1u);
    EXPECT_EQ(Db().RowCount(MasterTable::kGrow), 0u);  // the short chunk was refused by the growth table first
    EXPECT_NE(Db().Rows(MasterTable::kGrow), nullptr);
    EXPECT_EQ(Db().RowCount(MasterTable::kGrowIndex), 5u);
    EXPECT_EQ(Db().RowCount(MasterTable::kKeyedText1), 2u);
    EXPECT_EQ(Db().Rows(MasterTable::kKeyedText2), nullptr);
}

TEST_F(ChunkWalkTest, SecondChunkReplacesAndRemainderIsDropped) {
    contentkit::ChunkFileWriter file;
    file.Add("pilot", Bytes(112 * 3));
    file.Add("pilot", Bytes(112 * 2 + 50));
    file.Add("kid_pro", Bytes(7));  // an odd length keeps three whole elements
    Walk(file.Build());
    EXPECT_EQ(Db().RowCount(MasterTable::kPilot), 2u);
    EXPECT_EQ(Db().Encyclopedia().keywordsByReading.Count(), 3u);
    EXPECT_EQ(Db().Encyclopedia().keywordsByReading.Size(), 3u);
}

TEST_F(ChunkWalkTest, WalkEndsExactlyAtTheRunLength) {
    contentkit::ChunkFileWriter file;
    file.Add("skill", Bytes(16));
    file.Add("spirit", Bytes(40));
    std::vector<uint8_t> image = file.Build();
    // The run covers the first chunk only; the bytes after it are not chunks of this file.
    const uint32_t firstChunk = 32 + 16;
    std::memcpy(image.data() + 36, &firstChunk, 4);
    Walk(image);
    EXPECT_EQ(Db().RowCount(MasterTable::kSkill), 1u);
    EXPECT_EQ(Db().Rows(MasterTable::kSpirit), nullptr);
    EXPECT_FALSE(BinaryFileManager::LoadChunks({}));
}

// One row per check on outside data: the file, then what must hold afterwards.
TEST_F(ChunkWalkTest, MalformedFilesAreRefusedOrCut) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        uint64_t skillRows;   // rows of the "skill" chunk that comes first in every case
        uint64_t spiritRows;  // rows of the "spirit" chunk that comes second
    };
    auto base = [](uint32_t spiritChunkLength, uint32_t spiritDataLength, int64_t runLength = -1,
                   std::size_t spiritBytes = 40) {
        contentkit::ChunkFileWriter file;
        file.Add("skill", Bytes(16));
        file.AddRaw("spirit", Bytes(spiritBytes), spiritChunkLength, spiritDataLength);
        return file.Build(runLength);
    };
    std::vector<uint8_t> tiny(20, 0);
    const Case cases[] = {
        {"well formed", base(72, 40), 1, 1},
        {"chunk length 0", base(0, 40), 1, 0},
        {"chunk length below the header", base(31, 0), 1, 0},
        {"chunk length past the run", base(73, 40), 1, 0},
        {"data length past the chunk", base(72, 41), 1, 0},
        {"data length far past the chunk", base(72, 0xFFFFFFFF), 1, 0},
        {"run length past the entry", base(72, 40, 1000), 0, 0},
        {"run shorter than a chunk header", base(72, 40, 20), 0, 0},
        {"file shorter than its header", tiny, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ResetMasterData();
        // An exact-size copy, so that any read past the entry is caught.
        std::vector<uint8_t> exact(c.file.begin(), c.file.end());
        exact.shrink_to_fit();
        testsupport::LoadChunkFileInMemory(exact, true);
        EXPECT_EQ(Db().RowCount(MasterTable::kSkill), c.skillRows);
        EXPECT_EQ(Db().RowCount(MasterTable::kSpirit), c.spiritRows);
    }
}

TEST_F(ChunkWalkTest, MalformedRowsAreMended) {
    contentkit::MasterDataSet set;
    set.strings.Add("text");
    set.AddRobot(0x10, 0, "R", "C", {0, 1});
    set.AddRobot(0x11, 0, "S", "D", {3});
    set.weaponSets[1].count = 5;  // rows past the weapon table
    set.AddRobot(0x12, 0, "T", "E", {4});
    set.weaponSets[2].count = -1;
    contentkit::ChunkFileWriter file;
    set.AddStringChunks(file);
    set.AddDataChunks(file);
    // A text block without a terminating zero, and an index whose offsets point outside it.
    testsupport::ResetMasterData();
    testsupport::LoadChunkFileInMemory(file.Build(), false);
    WeaponSet* sets;
    WeaponSet* end;
    ASSERT_TRUE(Db().GetWeaponOneTable(sets, end));
    EXPECT_NE(sets[0].entries, nullptr);
    EXPECT_EQ(sets[0].count, 2);
    EXPECT_EQ(sets[1].entries, nullptr);
    EXPECT_EQ(sets[1].count, 0);
    EXPECT_EQ(sets[2].entries, nullptr);
    EXPECT_EQ(sets[2].count, 0);

    testsupport::ResetMasterData();
    contentkit::ChunkFileWriter texts;
    texts.Add("j-string", std::vector<uint8_t>{'a', 'b', 'c'});
    const StringIndexRow index[] = {{0, 0}, {1, 3}, {2, -1}, {3, 2}};
    texts.Add("jstr-i2i", contentkit::RowBytes(std::span<const StringIndexRow>(index)));
    testsupport::LoadChunkFileInMemory(texts.Build(), true);
    EXPECT_STREQ(Db().LookupString(0), "abc");  // the block got its terminating zero
    EXPECT_STREQ(Db().LookupString(3), "c");
    EXPECT_EQ(Db().LookupString(1), nullptr);  // at the end of the block
    EXPECT_EQ(Db().LookupString(2), nullptr);  // before it
}

TEST_F(ChunkWalkTest, SameFileNames) {
    EXPECT_TRUE(rask::mt::IsSameFileName("CommonData\\MtData\\EN\\rpw_jstr.cpk", "x/RPW_JSTR.CPK"));
    EXPECT_TRUE(rask::mt::IsSameFileName("rpw_jstr.cpk", "a/b/rpw_jstr.cpk"));
    EXPECT_FALSE(rask::mt::IsSameFileName("rpw_jstr.cpk", "a\\b/rpw_jstr.cpk"));  // a '\' wins over a later '/'
    EXPECT_FALSE(rask::mt::IsSameFileName("a\\rpw_data.cpk", "a\\rpw_jstr.cpk"));
    EXPECT_FALSE(rask::mt::IsSameFileName(nullptr, "a"));
}

}  // namespace
