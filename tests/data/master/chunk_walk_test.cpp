// The chunk walk and its dispatch by tag (malformed files: malformed_files_test.cpp).
#include "contentkit/master_data_set.h"
#include "data/master/chunk_file.h"
#include "data/master/runtime_build.h"
#include "support/master_data_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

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

TEST_F(ChunkWalkTest, SameFileNames) {
    EXPECT_TRUE(rask::mt::IsSameFileName("CommonData\\MtData\\EN\\rpw_jstr.cpk", "x/RPW_JSTR.CPK"));
    EXPECT_TRUE(rask::mt::IsSameFileName("rpw_jstr.cpk", "a/b/rpw_jstr.cpk"));
    EXPECT_FALSE(rask::mt::IsSameFileName("rpw_jstr.cpk", "a\\b/rpw_jstr.cpk"));  // a '\' wins over a later '/'
    EXPECT_FALSE(rask::mt::IsSameFileName("a\\rpw_data.cpk", "a\\rpw_jstr.cpk"));
    EXPECT_FALSE(rask::mt::IsSameFileName(nullptr, "a"));
}

}  // namespace
