// The best aces' ranking over demo units: criterion 0's three passes leave the pilots by experience when squad kind
// and skill value tie, each shown unit's stat record is its pilot's, and the records past the last unit are empty;
// criteria 1 to 6 each put first the pilot that leads in its own stat.
#include "unitdev/records/best_aces.h"

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/records/pilot_data.h"
#include "data/window_queries.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

TEST(BestAcesTest, CriterionZeroRanksByExperienceWhenTheOtherPassesTie) {
    testsupport::World world;
    CoordinatorListMng units;
    std::vector<vela::mt::Coordinator*> made;
    for (const uint16_t experience : {10, 30, 20}) {
        vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoRaiderRobotId, contentkit::kDemoRaiderPilotId);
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

// Criteria 1..6 sort by the keys 40..45: pilot stats 1, 2, 4, 3, 5 and 6, the highest first. Six pilots each lead in
// one stored stat; each criterion must put first the one that leads in its stat, a different one every time.
TEST(BestAcesTest, EachCriterionPutsFirstThePilotLeadingInItsStat) {
    testsupport::World world;
    CoordinatorListMng units;
    std::vector<vela::mt::Coordinator*> made;
    for (int leader = 0; leader < 6; ++leader) {
        vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoRaiderRobotId, contentkit::kDemoRaiderPilotId);
        ASSERT_NE(unit, nullptr);
        ASSERT_TRUE(unit->HasRobotAndPilot());
        for (int k = 0; k < 6; ++k) unit->pilot->data->stats[k] = static_cast<int16_t>(k == leader ? 200 : 100);
        ASSERT_TRUE(units.Append(unit));
        made.push_back(unit);
    }
    // The unit whose stat n (1..6, as the pilot's six stats give them) is the high one.
    const auto leaderIn = [&](int n) -> vela::mt::Coordinator* {
        for (vela::mt::Coordinator* unit : made) {
            int32_t stats[6];
            GetUnitPilotStats(unit, unit->pilot, stats);
            if (stats[n - 1] == 200) return unit;
        }
        return nullptr;
    };
    constexpr int kStatOfCriterion[7] = {0, 1, 2, 4, 3, 5, 6};
    std::vector<vela::mt::Coordinator*> firsts;
    std::array<AceStatRecord, kAcesShown> records;
    for (int criterion = 1; criterion <= 6; ++criterion) {
        SCOPED_TRACE(criterion);
        vela::mt::Coordinator* expected = leaderIn(kStatOfCriterion[criterion]);
        ASSERT_NE(expected, nullptr);
        RankAces(units, criterion, records);
        EXPECT_EQ(units.GetAt(0), expected);
        EXPECT_EQ(records[0].stats[kStatOfCriterion[criterion] - 1], 200);
        firsts.push_back(static_cast<vela::mt::Coordinator*>(units.GetAt(0)));
    }
    std::sort(firsts.begin(), firsts.end());
    EXPECT_EQ(std::unique(firsts.begin(), firsts.end()), firsts.end()) << "six criteria, six leaders";
    units.Clear();
}

}  // namespace
