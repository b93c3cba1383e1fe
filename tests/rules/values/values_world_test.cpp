// Pilot and robot values over the demo master data: its growth tables and its parts with rule columns.
#include <gtest/gtest.h>

#include "contentkit/demo_master_data.h"
#include "data/squads/tag_dun.h"
#include "rules/effects/effect_params.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/robot_values.h"
#include "rules/tables/ability_table.h"
#include "support/world_fixture.h"

namespace {

using vela::mt::Coordinator;

// Runs the rules over loaded tables, where the other suites write rows by hand. The expected
// numbers are therefore differences from a first reading, not fixed totals.
class ValuesWorldDataTest : public ::testing::Test {
protected:
    // `world` is a member and so is constructed before this runs. The caches are emptied before
    // the index is built, so nothing from an earlier test is left.
    void SetUp() override {
        ClearEffectCaches();
        BuildAbilityIndex();
    }
    // Runs while `world` still exists, since members are destroyed only after TearDown.
    void TearDown() override { ClearEffectCaches(); }

    testsupport::World world;
};

TEST_F(ValuesWorldDataTest, DemoPartsChangeTheRobotFromTheirColumns) {
    Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_TRUE(unit != nullptr && unit->robot != nullptr && unit->robot->data != nullptr && unit->pilot != nullptr);
    RecomputeParameters(unit, kRecomputeAll);
    RobotData& data = *unit->robot->data;
    // Readings from before the test's parts go in; what changes later is owed to them.
    const int16_t mobility = data.mobility;
    const uint8_t movement = data.movement;
    ASSERT_GE(GetPartSlotCount(unit), 2);

    data.parts[0].kind = contentkit::kDemoWillPart;
    data.parts[1].kind = contentkit::kDemoFlightPart;
    // One short of the Will part's limit. The flight part in the other slot counts all the same
    // and sets bit 0 of the movement caps.
    unit->pilot->data->will = 129;
    RecomputeParameters(unit, kRecomputeAll);
    EXPECT_EQ(data.mobility, mobility);
    EXPECT_EQ(data.movementCaps & 1, 1);
    unit->pilot->data->will = 130;
    RecomputeParameters(unit, kRecomputeAll);
    EXPECT_EQ(data.mobility, mobility + 20);

    // Both slots are overwritten, and a recompute starts over from the master, so nothing of the
    // first two parts remains in the values.
    data.parts[0].kind = contentkit::kDemoTerrainPart;
    data.parts[1].kind = contentkit::kDemoMovePart;
    RecomputeParameters(unit, kRecomputeAll);
    EXPECT_EQ(data.terrainRanks[0], 0);
    EXPECT_EQ(data.movement, movement + 1);
}

TEST_F(ValuesWorldDataTest, DemoGrowthRaisesStatsAndSpWithTheLevel) {
    Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_TRUE(unit != nullptr && unit->pilot != nullptr && unit->pilot->data != nullptr);
    PilotData& data = *unit->pilot->data;
    // No experience means level 1, the base for the comparisons below.
    data.experience = 0;
    SetPilotLevelFromExp(unit->pilot);
    const int16_t maxSp1 = data.maxSp;
    const int16_t stat1 = data.stats[0];
    // The first definition skill is learned at level 1; its derived entries, wiped here, come back only when the
    // level-up rebuilds the skill slots.
    const uint8_t learned = data.effectiveSkills[0].id;
    ASSERT_NE(learned, 0);
    data.effectiveSkills[0] = SkillEntry{};
    data.definitionSkills[0] = SkillEntry{};
    // Nine levels' worth on top of level 1 leads to level 10. With at least 1 SP for each step the
    // gain is 9 or more, hence the check against + 8.
    AddPilotExp(unit->pilot, 9 * kExpPerLevel);
    EXPECT_EQ(data.level, 10);
    EXPECT_GT(data.maxSp, maxSp1 + 8);  // every demo growth row gives 1 or 2 SP
    EXPECT_GT(data.stats[0], stat1 + 8);
    EXPECT_EQ(data.effectiveSkills[0].id, learned);
    EXPECT_EQ(data.definitionSkills[0].id, learned);

    rask::mt::TagDun* tag = world.PutInSquad(unit, 1, 0);
    ASSERT_NE(tag, nullptr);
    const int16_t maxSp = data.maxSp;
    // A part on the robot raises the pilot's max SP, and it takes the pilot's refresh, not the
    // robot's recompute, to bring it in.
    unit->robot->data->parts[0].kind = contentkit::kDemoSpPart;
    RefreshPilotFromDefinition(unit->pilot, kRefreshAll);
    EXPECT_EQ(data.maxSp, maxSp + 20);
}

}  // namespace
