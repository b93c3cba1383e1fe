// What a stage's entry and an event's end do to the player's units, on the demo world: the stage reset puts the units
// of the event squads back into their current forms, and the end of an event's view recomputes the units of the
// squads placed while it ran.
#include <gtest/gtest.h>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/director/director_of_coordinator.h"
#include "data/forms/shape_change.h"
#include "data/forms/shape_change_ops.h"
#include "data/game_manager.h"
#include "data/records/robot_data.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "data/units/container_of_coordinator.h"
#include "data/onmap/map_grid.h"
#include "rules/robots/robot_values.h"
#include "data/event_manager.h"
#include "script/event_view.h"
#include "app/files/stage_package.h"
#include "support/stage_archive_fixture.h"
#include "support/world_fixture.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

class StageEntryUnitsTest : public testing::Test {
protected:
    void SetUp() override {
        rask::mt::BuildPlayerTags();
        ResetMapCellGrid(20, 20);
        ResetEventState(0);
        vela::mt::ShapeChangeStateHolder::DestroyInstance();
        ASSERT_TRUE(testsupport::WriteStageArchive(
            world_.DataPath(), {testsupport::StageOf("evt", {{"stage", "function EventCheck_StageStart() end"}})}));
        testsupport::SetCurrentStage("evt");
    }
    void TearDown() override {
        DestroyEventManager();
        DestroyStagePackages();
        vela::mt::ShapeChangeStateHolder::DestroyInstance();
        ResetEventState(0);
        ResetMapCellGrid(0, 0);
    }

    // A unit in the container's first list (the main unit list).
    Coordinator* Unit(int32_t robotId, int32_t pilotId = contentkit::kDemoFirstPilotId) {
        Coordinator* unit = world_.MakeUnit(robotId, pilotId);
        if (unit != nullptr) GameManager::Instance().GetDirector()->GetContainer()->GetLists()->Append(unit);
        return unit;
    }

    testsupport::World world_;
};

// Two triples' base forms whose other forms are current, each in a squad of the event sorties (kind 2): the stage's
// entry puts the first back into its own form; the second sits in a squad whose switch byte is 1 and stays.
TEST_F(StageEntryUnitsTest, TheStageEntryPutsEventSquadUnitsBackIntoTheirCurrentForms) {
    vela::mt::ShapeChangeStateHolder* holder = vela::mt::ShapeChangeStateHolder::Instance();
    const int32_t baseIds[2] = {0x0820000E, 0x0820030E};
    const int32_t currentIds[2] = {0x0820010E, 0x0820040E};
    Coordinator* bases[2] = {};
    for (int i = 0; i < 2; ++i) {
        bases[i] = Unit(baseIds[i]);
        Coordinator* current = Unit(currentIds[i]);
        ASSERT_TRUE(bases[i] != nullptr && current != nullptr);
        holder->Register(bases[i]);
        ASSERT_TRUE(vela::mt::RecordChangeIfAllowed3(bases[i], current));
        ASSERT_FALSE(holder->HasId(baseIds[i]));
    }
    TagDun* plain = rask::mt::FindTagInAllTags(2, 0);
    TagDun* switched = rask::mt::FindTagInAllTags(2, 1);
    ASSERT_TRUE(plain->AddUnit(bases[0]) && switched->AddUnit(bases[1]));
    rask::mt::SetTagByte11(plain, 0);
    rask::mt::SetTagByte11(switched, 1);
    rask::mt::RebuildPartyLists();

    InitEventManager("evt", 2);
    EXPECT_TRUE(holder->HasId(baseIds[0])) << "the event squad's unit is in its own form again";
    EXPECT_FALSE(holder->HasId(baseIds[1]));
    EXPECT_EQ(plain->Unit(), bases[0]);
}

// Flag 0x400 marks a squad placed while the event ran: at the end of its view the units of marked squads get their
// values recomputed, the others keep theirs.
TEST_F(StageEntryUnitsTest, TheEndOfAnEventsViewRecomputesTheUnitsOfMarkedSquads) {
    Coordinator* marked = Unit(contentkit::kDemoFirstRobotId);
    Coordinator* other = Unit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    ASSERT_TRUE(marked != nullptr && other != nullptr);
    TagDun* markedTag = world_.PutInSquad(marked, 1, 3);
    TagDun* otherTag = world_.PutInSquad(other, 1, 4);
    ASSERT_TRUE(markedTag != nullptr && otherTag != nullptr);
    FullRestore(marked);
    FullRestore(other);
    RobotData* markedRobot = vela::mt::RobotRecordOf(marked);
    RobotData* otherRobot = vela::mt::RobotRecordOf(other);
    const int32_t markedMaximum = markedRobot->maxHp;
    ASSERT_GT(markedMaximum, 1);
    markedRobot->maxHp = 1;
    otherRobot->maxHp = 1;
    markedTag->State().stateFlags |= 0x400;

    EndEventView();
    EXPECT_EQ(markedRobot->maxHp, markedMaximum);
    EXPECT_EQ(otherRobot->maxHp, 1);
}

}  // namespace
