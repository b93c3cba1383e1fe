// Units brought back to their own form when another form of their robot is the current one.
#include "data/services/unit_robots.h"

#include <gtest/gtest.h>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/director/director_of_coordinator.h"
#include "data/forms/shape_change.h"
#include "data/forms/shape_change_ops.h"
#include "data/game_manager.h"
#include "data/lists/unit_list_mng.h"
#include "data/records/data_model_state.h"
#include "data/units/container_of_coordinator.h"
#include "support/world_fixture.h"

namespace {

using vela::mt::Coordinator;

constexpr int32_t kPilot = contentkit::kDemoFirstPilotId;

class NormaliseUnitRobotsTest : public ::testing::Test {
protected:
    // A unit of the game (in the main list) unless `listed` is false.
    Coordinator* Unit(int32_t robotId, bool listed = true) {
        Coordinator* unit = world_.MakeUnit(robotId, kPilot);
        if (unit != nullptr && listed) GameManager::Instance().GetDirector()->GetContainer()->GetLists()->Append(unit);
        return unit;
    }
    // `base` out, `current` the form the holder counts (a form change, or with `pair` a pair-set-1 change).
    void MakeCurrent(Coordinator* base, Coordinator* current, bool pair = false) {
        holder_->Register(base);
        ASSERT_TRUE(pair ? vela::mt::RecordChangeIfAllowed4(base, current)
                         : vela::mt::RecordChangeIfAllowed3(base, current));
        ASSERT_TRUE(holder_->HasId(Coordinator::GetRobotId(current)));
        ASSERT_FALSE(holder_->HasId(Coordinator::GetRobotId(base)));
    }

    testsupport::World world_;
    vela::mt::ShapeChangeStateHolder* holder_ = vela::mt::ShapeChangeStateHolder::Instance();
};

// A triple's base form, a form pair's first form and a pair-set-1 first member, each out while a related robot is
// current.
TEST_F(NormaliseUnitRobotsTest, AUnitOutOfItsCurrentFormIsChangedBack) {
    const struct {
        int32_t robotId;
        int32_t currentId;
        bool pair;
    } cases[] = {{0x0820000E, 0x0820020E, false}, {0x03000002, 0x03000102, false}, {0x03800004, 0x03800104, true}};
    for (const auto& c : cases) {
        Coordinator* unit = Unit(c.robotId);
        Coordinator* current = Unit(c.currentId);
        ASSERT_NE(current, nullptr);
        MakeCurrent(unit, current, c.pair);
        GetDataModelState().unitListRefresh = 0;
        CoordinatorListMng list;
        list.Append(unit);

        EXPECT_TRUE(NormaliseUnitRobots(list)) << std::hex << c.robotId;
        EXPECT_TRUE(holder_->HasId(c.robotId)) << std::hex << c.robotId;
        EXPECT_FALSE(holder_->HasId(c.currentId)) << std::hex << c.robotId;
        EXPECT_EQ(GetDataModelState().unitListRefresh, 0xff);
        EXPECT_EQ(list.Count(), 1) << "the list itself is left as it was";
        // Now current, the unit needs nothing more.
        EXPECT_FALSE(NormaliseUnitRobots(list)) << std::hex << c.robotId;
    }
}

TEST_F(NormaliseUnitRobotsTest, UnitsInTheirCurrentFormAndEmptyListsAreLeftAlone) {
    Coordinator* base = Unit(0x0820000E);
    Coordinator* form = Unit(0x0820010E);
    MakeCurrent(base, form);
    Coordinator* plain = Unit(contentkit::kDemoFirstRobotId);  // a robot of one form only
    Coordinator* bare = Unit(-1);
    GetDataModelState().unitListRefresh = 0;
    CoordinatorListMng list;
    for (Coordinator* unit : {form, plain, bare}) list.Append(unit);
    EXPECT_FALSE(NormaliseUnitRobots(list));
    CoordinatorListMng empty;
    EXPECT_FALSE(NormaliseUnitRobots(empty));
    EXPECT_TRUE(holder_->HasId(0x0820010E));
    EXPECT_FALSE(holder_->HasId(0x0820000E));
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0);
}

// The form change finds the unit to change among the game's units: one outside them is refused, which still
// counts as an answer, and nothing changes.
TEST_F(NormaliseUnitRobotsTest, ARefusedChangeIsReportedAndChangesNothing) {
    Coordinator* outside = Unit(0x0820000E, false);
    Coordinator* current = Unit(0x0820010E);
    ASSERT_NE(outside, nullptr);
    MakeCurrent(outside, current);
    GetDataModelState().unitListRefresh = 0;
    CoordinatorListMng list;
    list.Append(outside);
    EXPECT_TRUE(NormaliseUnitRobots(list));
    EXPECT_TRUE(holder_->HasId(0x0820010E));
    EXPECT_FALSE(holder_->HasId(0x0820000E));
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0);
}

}  // namespace
