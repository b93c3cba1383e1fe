// Unit conditions the windows test: ailments, the side-group-0 test through the crew's acting unit, and the squad
// end flags.
#include "app/progress/game_progress.h"
#include "data/records/data_model_state.h"
#include "data/windows/unit_states.h"
#include "rules/status/ailments.h"
#include "sort_world.h"

#include <gtest/gtest.h>

namespace {

using sorttest::SortUnit;
using sorttest::SortWorld;

// Pilot and robot ailments are kept apart, so each step sets one kind, checks both queries and
// clears it before the next step. A null unit has neither kind.
TEST(UnitConditionsTest, AilmentsOfPilotAndRobot) {
    SortWorld world;
    SortUnit& u = world.Make();
    EXPECT_FALSE(UnitPilotHasAilment(nullptr));
    EXPECT_FALSE(UnitRobotHasAilment(nullptr));
    EXPECT_FALSE(UnitPilotHasAilment(&u.unit));
    EXPECT_FALSE(UnitRobotHasAilment(&u.unit));

    SetPilotAilmentLevel(&u.pilot, 1, 2);
    EXPECT_TRUE(UnitPilotHasAilment(&u.unit));
    EXPECT_FALSE(UnitRobotHasAilment(&u.unit)) << "a pilot ailment is not the robot's";
    ClearPilotAilments(&u.pilot);
    SetRobotAilmentLevel(&u.robotData, 2, 1);
    EXPECT_FALSE(UnitPilotHasAilment(&u.unit));
    EXPECT_TRUE(UnitRobotHasAilment(&u.unit));
    ClearRobotAilments(&u.robot);

    // A flagged fixed pilot counts as afflicted while the game-state bit is set.
    u.pilotDefinition.flags = 0x80000;
    // The definition flag alone does not make the pilot afflicted: it stays set to the end, yet
    // the answer returns to false once the game-state bit is cleared. The bit lives in global
    // state, so clearing it also keeps it from reaching other tests.
    GetDataModelState().gameStateFlags |= 0x80000000u;
    EXPECT_TRUE(UnitPilotHasAilment(&u.unit));
    GetDataModelState().gameStateFlags &= ~0x80000000u;
    EXPECT_FALSE(UnitPilotHasAilment(&u.unit));

    SortUnit& bare = world.Make(false);
    EXPECT_FALSE(UnitPilotHasAilment(&bare.unit));
}

// A unit without a group record counts as outside, while a null unit does not, so the two missing
// cases must not be merged into one early return.
TEST(UnitConditionsTest, OutsideSideGroup0ByTheGroupRecordsSide) {
    SortWorld world;
    SortUnit& u = world.Make();
    RobotGroupRecord group{};
    EXPECT_FALSE(IsUnitOutsideSideGroup0(nullptr));
    EXPECT_TRUE(IsUnitOutsideSideGroup0(&u.unit)) << "no group record";
    u.unit.SetGroupRecord(&group);
    // Sides 3 and 4 are the border: 3 is still inside group 0 and 4 is the first one outside. The
    // record is changed after it was attached, so the unit must read it through its pointer on
    // each call.
    for (auto [side, outside] : {std::pair{0, false}, {3, false}, {4, true}, {12, true}, {15, true}}) {
        group.side = static_cast<uint8_t>(side);
        EXPECT_EQ(IsUnitOutsideSideGroup0(&u.unit), outside) << side;
    }
    group.side = 5;
    // The squad form asks about the unit the squad holds. A squad without a unit and a null squad
    // both answer false, as a null unit does.
    rask::mt::TagDun* tag = world.MakeTag(1, &u);
    EXPECT_TRUE(IsTagUnitOutsideSideGroup0(tag));
    EXPECT_FALSE(IsTagUnitOutsideSideGroup0(world.MakeTag(1, nullptr)));
    EXPECT_FALSE(IsTagUnitOutsideSideGroup0(nullptr));
    // The group record is a local declared after the world and therefore dies first. Letting go of
    // it here keeps the unit from pointing at a dead object while the world is torn down.
    u.unit.ClearGroupRecord();
}

TEST(UnitConditionsTest, SquadEndFlags) {
    SortWorld world;
    SortUnit& u = world.Make();
    SortUnit& loose = world.Make();
    rask::mt::TagDun* tag = world.MakeTag(1, &u);
    // Stage byte 0 is global and takes part in the "not done" answer, so it is set to 0 for the
    // table and put back on the last line. The checks in between do not end the test when they
    // fail, so the byte is still restored.
    const uint8_t savedBlock = GetGameProgress().stageBytes[0];
    GetGameProgress().stageBytes[0] = 0;
    // "Not done" needs both 0x1000 and 0x2000 to be clear, and 0x4000 has no effect on it. The
    // first query looks at 0x1000 alone, so 0x2000 makes both answers false.
    const struct {
        uint32_t flags;
        bool flag1000, notDone;
    } cases[] = {{0, false, true}, {0x1000, true, false}, {0x2000, false, false}, {0x3000, true, false},
                 {0x4000, false, true}};
    for (const auto& test : cases) {
        tag->State().stateFlags = test.flags;
        EXPECT_EQ(IsWindowUnitTagFlag1000(&u.unit), test.flag1000) << std::hex << test.flags;
        EXPECT_EQ(vela::mt::IsTagNotDone(&u.unit), test.notDone) << std::hex << test.flags;
    }
    // Without a squad both answers are false, so a false "not done" does not prove that the unit
    // has acted.
    EXPECT_FALSE(IsWindowUnitTagFlag1000(&loose.unit));
    EXPECT_FALSE(vela::mt::IsTagNotDone(&loose.unit));
    EXPECT_FALSE(vela::mt::IsTagNotDone(nullptr));
    tag->State().stateFlags = 0;
    // With flags 0 the first table row answered true. Only the stage byte differs here, so a
    // nonzero byte alone turns the answer to false.
    GetGameProgress().stageBytes[0] = 1;
    EXPECT_FALSE(vela::mt::IsTagNotDone(&u.unit)) << "a progress block restored from save data";
    GetGameProgress().stageBytes[0] = savedBlock;
}

}  // namespace
