// The refresh of a pilot's skills and kill rank over the director's units of the demo world.
#include <gtest/gtest.h>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "rules/effects/effect_params.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/tables/ability_table.h"
#include "support/world_fixture.h"

namespace {

class PilotRefreshTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearEffectCaches();
        BuildAbilityIndex();
    }
    void TearDown() override { ClearEffectCaches(); }

    testsupport::World world;
};

TEST_F(PilotRefreshTest, KillRankFollowsTheKillCountByPilotOrById) {
    vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(unit, nullptr);
    PilotData& data = *unit->pilot->data;
    data.killCount = 60;
    data.killRank = 0;
    RefreshPilotSkillsAndKillRank(unit->pilot, -1);
    EXPECT_EQ(data.killRank, 1);

    data.killCount = 80;
    RefreshPilotSkillsAndKillRank(nullptr, contentkit::kDemoFirstPilotId);
    EXPECT_EQ(data.killRank, 2);

    // A pilot named by id whose definition skips the refresh is left alone; given as an object it is not.
    unit->pilot->definition->flags |= 0x40000;
    data.killCount = 0;
    RefreshPilotSkillsAndKillRank(nullptr, contentkit::kDemoFirstPilotId);
    EXPECT_EQ(data.killRank, 2);
    RefreshPilotSkillsAndKillRank(unit->pilot, -1);
    EXPECT_EQ(data.killRank, 0);
    unit->pilot->definition->flags &= ~uint64_t{0x40000};

    RefreshPilotSkillsAndKillRank(nullptr, 12345);  // nobody: nothing happens
}

}  // namespace
