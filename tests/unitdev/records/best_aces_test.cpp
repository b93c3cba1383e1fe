// The best aces' ranking over demo units: criterion 0's three passes leave the pilots by experience when squad kind
// and skill value tie, each shown unit's stat record is its pilot's, and the records past the last unit are empty.
#include "unitdev/records/best_aces.h"

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/records/pilot_data.h"
#include "data/window_queries.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(BestAcesTest, CriterionZeroRanksByExperienceWhenTheOtherPassesTie) {
    testsupport::World world;
    CoordinatorListMng units;
    std::vector<vela::mt::Coordinator*> made;
    for (const uint16_t experience : {10, 30, 20}) {
        vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        ASSERT_NE(unit, nullptr);
        ASSERT_TRUE(unit->HasRobotAndPilot());
        unit->pilot->data->experience = experience;
        ASSERT_TRUE(units.Append(unit));
        made.push_back(unit);
    }
    std::array<AceStatRecord, kAcesShown> records;
    for (AceStatRecord& record : records) record.stats[0] = 77;
    RankAces(units, 0, records);
    EXPECT_EQ(units.GetAt(0), made[1]);
    EXPECT_EQ(units.GetAt(1), made[2]);
    EXPECT_EQ(units.GetAt(2), made[0]);
    int32_t expected[6];
    GetUnitPilotStats(made[1], made[1]->pilot, expected);
    for (int n = 0; n < 6; ++n) EXPECT_EQ(records[0].stats[n], expected[n]) << n;
    for (int i = 3; i < kAcesShown; ++i) EXPECT_EQ(records[static_cast<std::size_t>(i)].stats[0], 0) << i;
    units.Clear();
}

}  // namespace
