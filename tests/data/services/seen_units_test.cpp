// Seen pilots, robots and further entries over the encyclopedia's seen arrays.
#include "data/services/seen_units.h"

#include <gtest/gtest.h>

#include <array>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "encyclopedia/seen_entries_standin.h"
#include "support/world_fixture.h"

namespace {

class SeenUnitsTest : public ::testing::Test {
protected:
    void SetUp() override { standin::ResetSeenEntries(); }
    void TearDown() override { standin::ResetSeenEntries(); }
    testsupport::World world;
};

TEST_F(SeenUnitsTest, AUnitMarksItsPilotSeen) {
    vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(unit, nullptr);
    EXPECT_FALSE(IsPilotSeen(contentkit::kDemoFirstPilotId));
    MarkUnitSeen(unit);
    EXPECT_TRUE(IsPilotSeen(contentkit::kDemoFirstPilotId));
    EXPECT_FALSE(IsPilotSeen(contentkit::kDemoFixedPilotId));
    EXPECT_FALSE(IsPilotSeen(-1));
    MarkUnitSeen(nullptr);
}

TEST_F(SeenUnitsTest, RobotsNeedAnEntryAndTheirBit) {
    EXPECT_FALSE(IsRobotSeen(contentkit::kDemoFirstRobotId)) << "no entry";
    standin::SetRobotEncyclopediaIndex(contentkit::kDemoFirstRobotId, 783);
    EXPECT_FALSE(IsRobotSeen(contentkit::kDemoFirstRobotId));
    standin::SetSeenBit784(783);
    EXPECT_TRUE(IsRobotSeen(contentkit::kDemoFirstRobotId));
    standin::SetRobotEncyclopediaIndex(contentkit::kDemoFixedRobotId, 784);
    EXPECT_FALSE(IsRobotSeen(contentkit::kDemoFixedRobotId)) << "an index past the array";
}

TEST_F(SeenUnitsTest, FurtherEntriesBelow256AndTheViewAllSwitch) {
    const std::array<int32_t, 4> entries{3, 255, 256, -1};
    MarkEntriesSeen(entries);
    EXPECT_TRUE(IsEntrySeenOrAll(3));
    EXPECT_TRUE(IsEntrySeenOrAll(255));
    EXPECT_FALSE(IsEntrySeenOrAll(256));
    EXPECT_FALSE(IsEntrySeenOrAll(4));
    standin::SetEncyclopediaViewAll(true);
    EXPECT_TRUE(IsEntrySeenOrAll(4));
    EXPECT_TRUE(IsEntrySeenOrAll(1000));
}

}  // namespace
