// The pilot data repair before the intermission runs once (game flag 48) and mends only values out of range.
#include "data/providers/im_resources.h"

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "rules/roster/unit_lists.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace contentkit;

TEST(PilotRepairTest, NegativeTrainingAndSkillLevelsOutOfRangeAreMendedOnce) {
    testsupport::World world;
    vela::mt::Coordinator* unit = world.MakeUnit(kDemoFixedRobotId, kDemoFixedPilotId);
    ASSERT_NE(unit, nullptr);
    GetMainUnitList().Append(unit);
    GameFlagClear(48);
    PilotData& data = *unit->pilot->data;
    data.statTraining[0] = -5;
    data.statTraining[3] = 7;
    // Slots past the definition's eight, which the level's skill rebuild leaves to the programs bought.
    data.skillProgram[10] = {1, 0, 0, 0};     // level 0
    data.skillProgram[11] = {1, 0, 99, 0};    // above the group's levels
    data.skillProgram[12] = {0, 0, -3, 0};    // no skill: left alone
    data.skillProgram[13] = {1, 0, -2, 0};    // negative
    data.experience = 1200;
    data.level = 1;

    RepairPilotDataOnce();
    EXPECT_NE(GameFlagGet(48), 0);
    EXPECT_EQ(data.statTraining[0], 0);
    EXPECT_EQ(data.statTraining[3], 7);
    EXPECT_EQ(data.skillProgram[10].boughtLevels, 1);
    EXPECT_EQ(data.skillProgram[11].boughtLevels, 1);
    EXPECT_EQ(data.skillProgram[12].boughtLevels, -3);
    EXPECT_EQ(data.skillProgram[13].boughtLevels, 1);
    EXPECT_EQ(data.level, 3) << "a changed pilot's level follows its experience (1200 / 500 + 1)";

    // Once the flag is set nothing is repaired again.
    data.statTraining[1] = -1;
    RepairPilotDataOnce();
    EXPECT_EQ(data.statTraining[1], -1);
    GameFlagClear(48);
}

}  // namespace
