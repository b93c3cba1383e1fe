// The encyclopedia tables: filling, the text pass and the view.
#include "contentkit/demo_master_data.h"
#include "data/master/chunk_file.h"
#include "data/master/runtime_build.h"
#include "support/master_data_fixture.h"

#include <gtest/gtest.h>

namespace {

using rask::mt::DataOfRuntimeBuild;

// Loads master data into the shared DataOfRuntimeBuild instance and reads its encyclopedia tables
// back, both directly and through a view of pointers. Rows of a text table arrive as offsets and
// read as texts only once a separately loaded text block has been resolved against them. Because
// the instance outlives a test, it is reset before and after each one.
class EncyclopediaTablesTest : public testing::Test {
protected:
    void SetUp() override { testsupport::ResetMasterData(); }
    void TearDown() override { testsupport::ResetMasterData(); }
    static mt_zukan::EncyclopediaTables& Tables() { return DataOfRuntimeBuild::Instance()->Encyclopedia(); }
};

TEST_F(EncyclopediaTablesTest, DemoTablesResolveTheirTexts) {
    const contentkit::MasterDataSet set = contentkit::BuildDemoMasterData("EN");
    testsupport::LoadMasterDataInMemory(set);
    EncyclopediaTableView view{};
    // A marker in the caller's own part of the view: filling the view must leave it at 77.
    view.callerWords[0] = 77;
    mt_zukan::Type_JoinedStringInZukan* texts = DataOfRuntimeBuild::Instance()->GetEncyclopediaView(view);
    EXPECT_EQ(view.callerWords[0], 77u);
    EXPECT_EQ(texts, view.texts);
    ASSERT_EQ(view.keywordName->Size(), 6u);
    EXPECT_STREQ(view.keywordName->begin()[2].Text(), "Keyword 2");
    EXPECT_STREQ(view.pidPronounce->begin()[1].Text(), "ぱがぱいろっと1");
    EXPECT_EQ(view.pilotIds->Size(), set.pilots.size());
    EXPECT_EQ(view.constants->begin()[2], 6u);  // the keyword count
    EXPECT_STREQ(view.productItemNames->begin()[0].Text(), "Iron Coast");

    // The view points into the shared tables, so this empties the table itself; the second call
    // gives the same address with size 0 and does not refill it.
    view.keywordName->Clear();
    DataOfRuntimeBuild::Instance()->GetEncyclopediaView(view);
    EXPECT_EQ(view.keywordName, &Tables().keywordName);
    EXPECT_EQ(view.keywordName->Size(), 0u);
}

TEST_F(EncyclopediaTablesTest, TextTablesWaitForTheTextBlock) {
    contentkit::ChunkFileWriter file;
    // Offsets into the text block loaded further down, which holds "one", a zero and "two": 0 is
    // "one", 4 is "two", and 100 lies past its seven bytes.
    const mt_zukan::CharaPointerOnly names[] = {{0}, {4}, {100}};
    file.Add("prdnm_p", contentkit::RowBytes(std::span<const mt_zukan::CharaPointerOnly>(names)));
    const std::vector<uint8_t> image = file.Build();
    // LoadChunks takes the chunks alone, so the 40 bytes of file header are skipped.
    rask::mt::BinaryFileManager::LoadChunks({image.data() + 40, image.size() - 40});
    EXPECT_FALSE(DataOfRuntimeBuild::Instance()->ResolveEncyclopediaTexts());
    EXPECT_EQ(Tables().productNamePilot.Count(), 3u);
    EXPECT_EQ(Tables().productNamePilot.Size(), 0u);  // no end pointer: reads as empty

    contentkit::ChunkFileWriter block;
    block.Add("jstr-zkn", std::vector<uint8_t>{'o', 'n', 'e', 0, 't', 'w', 'o'});
    const std::vector<uint8_t> blockImage = block.Build();
    // The block comes in a second load, which keeps the rows of the first.
    rask::mt::BinaryFileManager::LoadChunks({blockImage.data() + 40, blockImage.size() - 40});
    EXPECT_FALSE(DataOfRuntimeBuild::Instance()->ResolveEncyclopediaTexts());  // five text tables are missing
    ASSERT_EQ(Tables().productNamePilot.Size(), 3u);
    EXPECT_STREQ(Tables().productNamePilot.begin()[0].Text(), "one");
    EXPECT_STREQ(Tables().productNamePilot.begin()[1].Text(), "two");  // terminated by the block's added zero
    EXPECT_EQ(Tables().productNamePilot.begin()[2].Text(), nullptr);   // outside the block: a missing text
}

}  // namespace
