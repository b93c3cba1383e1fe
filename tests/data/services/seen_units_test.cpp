// Seen pilots, robots and further entries over the encyclopedia's seen arrays.
#include "data/services/seen_units.h"

#include <gtest/gtest.h>

#include <array>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/services/seen_entries.h"
#include "support/master_data_fixture.h"
#include "support/world_fixture.h"

namespace {

// The seen bits live in the global system progress, so it is cleared on both sides of each test.
class SeenUnitsTest : public ::testing::Test {
protected:
    void SetUp() override { GetSystemProgress() = SystemProgress{}; }
    void TearDown() override {
        // Left on, the switch would make unseen entries count as seen in later tests.
        SetEncyclopediaViewAll(false);
        GetSystemProgress() = SystemProgress{};
    }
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
    // There is nothing to check afterwards: a null unit just has to be accepted.
    MarkUnitSeen(nullptr);
}

TEST_F(SeenUnitsTest, RobotsNeedAnEntryAndTheirBit) {
    const mt_zukan::IdAndIndex pilot{contentkit::kDemoFirstPilotId, 0};
    testsupport::LoadEncyclopediaIndexes({pilot}, {{contentkit::kDemoCarrierRobotId, 0}});
    // This sets the bit of index 0, which belongs to the carrier robot, so the first robot is
    // unseen for want of an entry alone.
    GetSystemProgress().encyclopediaBits0[0] = 0x01;
    EXPECT_FALSE(IsRobotSeen(contentkit::kDemoFirstRobotId)) << "no entry";
    testsupport::LoadEncyclopediaIndexes({pilot}, {{contentkit::kDemoFirstRobotId, 783}, {contentkit::kDemoFixedRobotId, 784}});
    EXPECT_FALSE(IsRobotSeen(contentkit::kDemoFirstRobotId));
    // 783 = 97 * 8 + 7, hence byte 97 and mask 1 << 7 = 0x80. Index 784 would need byte 98, which
    // the array does not have.
    GetSystemProgress().encyclopediaBits0[97] = 0x80;  // robot bit 783, as a loaded record holds it
    EXPECT_TRUE(IsRobotSeen(contentkit::kDemoFirstRobotId));
    EXPECT_FALSE(IsRobotSeen(contentkit::kDemoFixedRobotId)) << "an index past the array";
}

TEST_F(SeenUnitsTest, FurtherEntriesBelow256AndTheViewAllSwitch) {
    // 255 is the last entry that can be marked; 256 and -1 are passed over without disturbing the
    // others.
    const std::array<int32_t, 4> entries{3, 255, 256, -1};
    MarkEntriesSeen(entries);
    EXPECT_TRUE(IsEntrySeenOrAll(3));
    EXPECT_TRUE(IsEntrySeenOrAll(255));
    EXPECT_FALSE(IsEntrySeenOrAll(256));
    EXPECT_FALSE(IsEntrySeenOrAll(4));
    // The switch comes before the range check: even 1000, which could never be marked, now counts
    // as seen.
    SetEncyclopediaViewAll(true);
    EXPECT_TRUE(IsEntrySeenOrAll(4));
    EXPECT_TRUE(IsEntrySeenOrAll(1000));
}

}  // namespace
