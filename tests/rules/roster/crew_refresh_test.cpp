// The crew refresh after a unit leaves play: ailments reset, spirit effects gone, the robot's values rebuilt.
#include "rules/roster/crew_refresh.h"

#include <gtest/gtest.h>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "rules/robots/robot_values.h"
#include "rules/status/ailments.h"
#include "rules/units/lock_timers.h"
#include "support/world_fixture.h"

namespace {

TEST(CrewRefresh, ClearsSpiritFlagsAndRebuildsTheRobot) {
    testsupport::World world;
    vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(unit->pilot->data, nullptr);
    RecomputeParameters(unit, kRecomputeAll);
    const int32_t maxHp = unit->robot->data->maxHp;
    unit->robot->data->maxHp = maxHp + 5000;
    unit->pilot->data->activeSpiritFlags = 0x401;
    SetPilotAilmentLevel(unit->pilot, 5, 2);
    SetRobotAilmentLevel(unit->robot->data, 2, 3);
    unit->pilot->data->lockFlags |= (2u << 12) | (1u << 16);
    ASSERT_EQ(GetPilotAilmentLevel(unit->pilot, 5), 2);
    ASSERT_EQ(GetRobotAilmentLevel(unit->robot, 2), 3);
    ASSERT_EQ(GetLockTimer(unit->pilot, 1), 2);

    RefreshCrew(unit);
    EXPECT_EQ(unit->pilot->data->activeSpiritFlags, 0u);
    EXPECT_EQ(unit->robot->data->maxHp, maxHp);
    EXPECT_EQ(GetPilotAilmentLevel(unit->pilot, 5), 0);
    EXPECT_EQ(GetRobotAilmentLevel(unit->robot, 2), 0);
    for (int32_t timer = 1; timer <= 3; ++timer) EXPECT_EQ(GetLockTimer(unit->pilot, timer), 0) << timer;
    RefreshCrew(nullptr);  // nothing to refresh
}

}  // namespace
