// The pilot value groups: which rows reach the player-named pilots, and which starts are refused.
#include "encyclopedia/entries/protagonist_profile.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/master_data_fixture.h"

namespace {

class ProtagonistProfileTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::LoadNamedPilotWithValueRows(); }
    void TearDown() override { testsupport::ResetMasterData(); }
};

TEST_F(ProtagonistProfileTest, AGroupsRowsReachTheNamedPilotsSpiritEntries) {
    // Row r carries spirit kind 1 + r % 35.
    struct Case {
        int n;
        bool result;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {288, true, {9, 10, 11, 12, 13, 14}},  // the last group
        {7, false, {8, 9, 10, 11, 12, 13}},    // inside a group: copied, but not a group start
        {6, true, {7, 8, 9, 10, 11, 12}},
        {289, false, {7, 8, 9, 10, 11, 12}},   // past the table: nothing copied
        {-6, false, {7, 8, 9, 10, 11, 12}},    // before the table: nothing copied
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetProtagonistProfile(c.n), c.result) << c.n;
        EXPECT_EQ(testsupport::NamedPilotSpiritKinds(), c.kinds) << c.n;
    }
}

TEST_F(ProtagonistProfileTest, NothingWithoutTheTables) {
    testsupport::ResetMasterData();
    EXPECT_FALSE(SetProtagonistProfile(0));
}

}  // namespace
