// The crew refresh after a unit leaves play: ailments reset, spirit effects gone, the robot's values rebuilt.
#include "rules/roster/crew_refresh.h"

#include <gtest/gtest.h>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "rules/robots/robot_values.h"
#include "rules/rule_calls_standin.h"
#include "support/world_fixture.h"

namespace {

TEST(CrewRefresh, ClearsSpiritFlagsAndRebuildsTheRobot) {
    testsupport::World world;
    vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(unit->pilot->data, nullptr);
    // A full recompute first makes maxHp the baseline that the rebuild must reproduce; the 5000
    // added below would otherwise have nothing exact to be compared with.
    RecomputeParameters(unit, kRecomputeAll);
    const int32_t maxHp = unit->robot->data->maxHp;
    unit->robot->data->maxHp = maxHp + 5000;
    unit->pilot->data->activeSpiritFlags = 0x401;
    // Emptying the call record here makes the count of 1 below belong to RefreshCrew alone, not to
    // the setup.
    standin::ResetRuleCalls();

    RefreshCrew(unit);
    EXPECT_EQ(unit->pilot->data->activeSpiritFlags, 0u);
    EXPECT_EQ(unit->robot->data->maxHp, maxHp);
    EXPECT_EQ(standin::CountRuleCalls("ClearUnitAilmentsAndStatus"), 1);

    // Without this second reset the earlier call would still be counted, and the 0 expected for a
    // null unit would fail.
    standin::ResetRuleCalls();
    RefreshCrew(nullptr);
    EXPECT_EQ(standin::CountRuleCalls("ClearUnitAilmentsAndStatus"), 0);
}

}  // namespace
