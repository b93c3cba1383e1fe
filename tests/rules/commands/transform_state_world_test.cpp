// The transform command over the demo roster's form triple: offered before moving, hidden after moving without the
// transform-after-move effect, offered by the special menu from any form, and greyed for a disabled slot unit.
#include <gtest/gtest.h>

#include <vector>

#include "contentkit/demo_master_data.h"
#include "data/squads/tag_dun.h"
#include "data/onmap/map_grid.h"
#include "rules/commands/map_command_states.h"
#include "rules/demo_world_fixture.h"

namespace {

using vela::mt::Coordinator;

class TransformStateWorldTest : public ruletest::DemoWorldTest {
protected:
    void SetUp() override {
        DemoWorldTest::SetUp();
        ResetMapCellGrid(20, 20);
        for (const contentkit::DemoRosterUnit& member : contentkit::kDemoRoster) {
            Coordinator* unit = world.RegisterRosterUnit(member.robotId, member.pilotId, member.crewFlags);
            ASSERT_NE(unit, nullptr);
            units.push_back(unit);
        }
    }
    void TearDown() override {
        ResetMapCommandStates();
        ResetMapCellGrid(0, 0);
        DemoWorldTest::TearDown();
    }

    std::vector<Coordinator*> units;
};

TEST_F(TransformStateWorldTest, TransformByContextAndAfterMoveEffect) {
    // Roster rows 0-2 are the triple's forms; the first stands in a player squad on open land.
    rask::mt::TagDun* tag = world.PutInSquad(units[0], 1, 0);
    ASSERT_NE(tag, nullptr);
    tag->SetMapXY(5, 5);
    tag->State().stateFlags |= 0x4 | 0x8;
    tag->State().layer = 1;
    MapCommandStates record{};

    BuildMapCommandStates(tag, kMenuBeforeMove, record, nullptr);
    ASSERT_EQ(record.states[kCommandTransform], 1);
    EXPECT_EQ(record.secondary[kCommandTransform], 1);
    BuildMapCommandStates(tag, kMenuAfterMove, record, nullptr);
    EXPECT_EQ(record.states[kCommandTransform], 0);  // no transform-after-move effect
    BuildMapCommandStates(tag, kMenuSpecial, record, nullptr);
    EXPECT_EQ(record.states[kCommandTransform], 1);

    tag->State().layer = 3;  // under: never
    BuildMapCommandStates(tag, kMenuBeforeMove, record, nullptr);
    EXPECT_EQ(record.states[kCommandTransform], 0);
    tag->State().layer = 1;

    units[0]->GetGroupRecord()->stateWord |= 0x4000;  // the slot unit disabled: greyed with its detail
    BuildMapCommandStates(tag, kMenuBeforeMove, record, nullptr);
    EXPECT_EQ(record.states[kCommandTransform], -1);
    EXPECT_EQ(record.secondary[kCommandTransform], -1);
}

}  // namespace
