// The spirit information over the demo master data.
#include "contentkit/demo_master_data.h"
#include "data/master/runtime_build.h"
#include "data/spirit_info_helper.h"
#include "support/master_data_fixture.h"

#include <gtest/gtest.h>

namespace {

// The helper and the master data are shared by the whole test program, so both are thrown away
// before each test and again after it. Without the first pass, rows loaded elsewhere would break
// the checks on an empty table.
class SpiritInfoTest : public testing::Test {
protected:
    void SetUp() override {
        KZT_SpiritInfoHelper::DestroyInstance();
        testsupport::ResetMasterData();
    }
    void TearDown() override {
        KZT_SpiritInfoHelper::DestroyInstance();
        testsupport::ResetMasterData();
    }
};

TEST_F(SpiritInfoTest, RowsAreFilledOnceTheTableIsLoaded) {
    KZT_SpiritInfoHelper* helper = KZT_SpiritInfoHelper::Instance();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->firstRow, nullptr);
    EXPECT_EQ(GetSpiritCount(), 0);
    EXPECT_EQ(GetSpiritRow(0), nullptr);
    EXPECT_STREQ(GetSpiritRowName(0), "");

    // The count is asked before Instance(), so the query alone is enough to refill a helper that
    // was created while the table was still empty.
    testsupport::LoadMasterDataInMemory(contentkit::BuildDemoMasterData("EN"));
    const int32_t count = GetSpiritCount();
    ASSERT_GT(count, 7);
    EXPECT_EQ(KZT_SpiritInfoHelper::Instance(), helper) << "the same object, filled again";
    EXPECT_EQ(helper->rowCount, count);
    EXPECT_EQ(GetSpiritRow(0), GetFirstSpiritRow());
    EXPECT_STREQ(GetSpiritRowName(7), "True Aim");
    // Row numbers run from 0 to count - 1. Outside that range the row is null, but the name is an
    // empty string.
    EXPECT_EQ(GetSpiritRow(-1), nullptr);
    EXPECT_EQ(GetSpiritRow(count), nullptr);
    EXPECT_NE(GetSpiritRow(count - 1), nullptr);
    EXPECT_STREQ(GetSpiritRowName(count), "");
}

}  // namespace
