// The position commands through Lua: SC_POS packing and its pairs, the remembered last key, the screen offsets with
// and without a map view, and the MAPOS commands over the placement search's cells.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/records/robot_data.h"
#include "data/records/unit_objects.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_dun.h"
#include "map/camera/map_camera_matrices.h"
#include "data/onmap/map_grid.h"
#include "map/map_phase_context.h"
#include "script/map_position.h"
#include "script/mapview/script_runner.h"
#include "data/providers/placement_search.h"
#include "map/providers/map_positions.h"
#include "support/world_fixture.h"

namespace {

void NoFrameEnd() {}

class PositionCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        ResetMapPhaseContext();
        ResetMapCellGrid(10, 10);
        ClearForbiddenCells(0);
        ASSERT_TRUE(runner_.Open());
    }
    void TearDown() override {
        ReleaseMapProjection();
        ClearForbiddenCells(0);
        ForgetLastPositionKey();
        ResetMapPhaseContext();
    }
    rask::mt::TagDun* SquadAt(int16_t x, int16_t y) {
        vela::mt::Coordinator* unit = world_.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        rask::mt::TagDun* tag = world_.PutInSquad(unit, 1, 1);
        unit->robot->data->movementCaps = 0b010;
        tag->State().onMap = 1;
        tag->State().x = x;
        tag->State().y = y;
        tag->State().layer = 1;
        return tag;
    }
    // The value of a Lua expression evaluated in an event.
    double Eval(const std::string& expression) {
        runner_.Run("R = " + expression);
        return runner_.Global("R");
    }

    testsupport::World world_;
    mapviewtest::ScriptRunner runner_{NoFrameEnd};
};

TEST_F(PositionCommandsTest, PosAddsOffsetsAndKeyCellsIntoOnePackedNumber) {
    SquadAt(10, 12);
    SetMapCursorCell(4, 9);
    const std::string pilot = std::to_string(contentkit::kDemoFirstPilotId);
    struct Case {
        std::string call;
        double packed;
    };
    const Case cases[] = {
        {"SC_POS(3, 4)", 3 * 65536 + 4},
        {"SC_POS(3, 4, -2, 1)", 1 * 65536 + 5},
        {"SC_POS(-200, 9, 3, 4)", 3 * 65536 + 4},  // a kind below -127 is ignored
        {"SC_POS(128, 0, -127, 0)", 1 * 65536},     // the edges of the offset kinds
        {"SC_POS(3, 4, 5)", 3 * 65536 + 4},         // an odd last argument is ignored
        {"SC_POS(-2, 7)", -2 * 65536 + 7},          // x is signed in the high half
        {"SC_POS(129, " + pilot + ", 0, -1)", 10 * 65536 + 11},
        {"SC_POS(129, 'PL_FIRST')", 10 * 65536 + 12},  // a pilot key text
        {"SC_POS(129, 12345, 1, 1)", 1 * 65536 + 1},   // a key naming nothing adds nothing
        {"SC_POS(141, 0, 1, 0)", 5 * 65536 + 9},       // the cursor cell
        {"SC_POS(139, {'x', 1, 2, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 'slot', 6, 7})", 6 * 65536 + 7},
        {"SC_POS(140, {'x', 1, 2, 3, 4, 5, 6, 7}, 1, 1)", 7 * 65536 + 8},
        {"SC_POS(139, 5, 2, 2)", 2 * 65536 + 2},  // not a table: nothing from it
        {"SC_POS(140, {'x', 1, 2}, 2, 2)", 2 * 65536 + 2},  // a table cut short: nothing from it
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.call), c.packed) << c.call;
}

TEST_F(PositionCommandsTest, PosRemembersTheLastUnitKeyOfTheRememberedKindsOnly) {
    SquadAt(10, 12);
    SetMapCursorCell(4, 9);
    const int32_t pilot = contentkit::kDemoFirstPilotId;
    struct Case {
        std::string call;
        int32_t kind;
        int32_t number;
    };
    const Case cases[] = {
        {"SC_POS(129, " + std::to_string(pilot) + ", 0, -1)", 129, pilot},
        {"SC_POS(129, 'PL_FIRST')", 129, pilot},  // the text kept as the id it names
        {"SC_POS(3, 4)", kLastPositionNone, -1},  // every SC_POS forgets the last key first
        {"SC_POS(141, 0)", kLastPositionNone, -1},  // resolved, but not a remembered kind
        {"SC_POS(129, 12345)", kLastPositionNone, -1},  // not resolved
    };
    for (const Case& c : cases) {
        Eval(c.call);
        EXPECT_EQ(GetLastPositionKey().kind, c.kind) << c.call;
        EXPECT_EQ(GetLastPositionKey().number, c.number) << c.call;
    }
}

TEST_F(PositionCommandsTest, TheLastPositionUnitBecomesTheShownMemberOfItsSquad) {
    rask::mt::TagDun* tag = SquadAt(10, 12);
    SetMapCursorCell(4, 9);
    const std::string pilot = std::to_string(contentkit::kDemoFirstPilotId);
    struct Case {
        std::string call;
        uint8_t selected;  // the squad's shown slot afterwards, from 5
    };
    const Case cases[] = {
        {"SC_POS(129, " + pilot + ")", 0},
        {"SC_POS(137, " + pilot + ")", 0},  // the pilot's cursor cell is its squad's cell
        {"SC_POS(141, 0)", 5},              // no unit remembered
        {"SC_POS(129, " + pilot + ", 3, 4)", 0},
    };
    for (const Case& c : cases) {
        tag->State().selectedSlot = 5;
        Eval(c.call);
        ShowLastPositionUnit();
        EXPECT_EQ(tag->State().selectedSlot, c.selected) << c.call;
    }
}

TEST_F(PositionCommandsTest, ScreenOffsetsAreZeroAtTheScreenCentreAndWithoutAMapView) {
    EXPECT_EQ(Eval("SC_SCREEN_X(6, 4)"), 0);
    EXPECT_EQ(Eval("SC_SCREEN_Y(6, 4)"), 0);
    // A camera looking at the ground point of cell (6, 4): (3, 0, 2).
    MapCamera& camera = CreateMapProjection(1).camera;
    camera.pose.lookAtX = 3.0f;
    camera.pose.lookAtZ = 2.0f;
    EXPECT_EQ(Eval("SC_SCREEN_X(6, 4)"), 0);
    EXPECT_EQ(Eval("SC_SCREEN_Y(6, 4)"), 0);
    EXPECT_EQ(Eval("SC_SCREEN_X(5, 3, 1, 1)"), 0) << "the pairs are summed as SC_POS sums them";
    // The same cell off centre, in the 1280 x 720 base screen whatever the projection's own screen is.
    const double x = Eval("SC_SCREEN_X(9, 4)");
    const double y = Eval("SC_SCREEN_Y(6, 8)");
    EXPECT_NE(x, 0);
    EXPECT_NE(y, 0);
    SetProjectionScreen(640.0f, 360.0f);
    EXPECT_NEAR(Eval("SC_SCREEN_X(9, 4)"), x, 1.0);
    EXPECT_NEAR(Eval("SC_SCREEN_Y(6, 8)"), y, 1.0);
    SetProjectionScreen(1920.0f, 1080.0f);
}

TEST_F(PositionCommandsTest, EmptySearchCommandsBlockFreeAndCheckCells) {
    SquadAt(3, 3);
    runner_.Run(
        "SC_MAPOS_EMPTY_SEARCH_INIT()\n"
        "A = SC_MAPOS_EMPTY_SEARCH_CHK(SC_POS(3, 3))\n"
        "B = SC_MAPOS_EMPTY_SEARCH_CHK(SC_POS(4, 4))\n"
        "SC_MAPOS_EMPTY_SEARCH_ADD(SC_POS(4, 4))\n"
        "C = SC_MAPOS_EMPTY_SEARCH_CHK(SC_POS(4, 4))\n"
        "SC_MAPOS_EMPTY_SEARCH_DEL(SC_POS(4, 4))\n"
        "D = SC_MAPOS_EMPTY_SEARCH_CHK(SC_POS(4, 4))\n"
        "E = SC_MAPOS_EMPTY_SEARCH_CHK(SC_POS(10, 0)) + SC_MAPOS_EMPTY_SEARCH_CHK(SC_POS(-1, 0))\n"
        "F, G = SC_MAPOS_EMPTY_SEARCH_GET_NEAR(SC_POS(3, 3))\n"
        "H, I = SC_MAPOS_EMPTY_SEARCH_GET_NEAR(SC_POS(5, 5))\n");
    EXPECT_EQ(runner_.Global("A"), 0) << "the squad's cell";
    EXPECT_EQ(runner_.Global("B"), 1);
    EXPECT_EQ(runner_.Global("C"), 0);
    EXPECT_EQ(runner_.Global("D"), 1);
    EXPECT_EQ(runner_.Global("E"), 0) << "cells off the map are never free";
    EXPECT_EQ(runner_.Global("F"), 3) << "the ring's first cell below the squad";
    EXPECT_EQ(runner_.Global("G"), 4);
    EXPECT_EQ(runner_.Global("H"), 5) << "a free cell is its own answer";
    EXPECT_EQ(runner_.Global("I"), 5);
}

TEST_F(PositionCommandsTest, NearestFromAnotherCellKeepsTheBitmapAndReservesTheAnswer) {
    SquadAt(3, 3);
    // Around the squad's (3, 3) the ring gives (3, 4), (2, 3), (3, 2), (4, 3); from (0, 3) the nearest is (2, 3).
    runner_.Run(
        "SC_MAPOS_EMPTY_SEARCH_INIT()\n"
        "A, B = SC_MAPOS_EMPTY_SEARCH_GET_NEAR(SC_POS(3, 3), SC_POS(0, 3))\n"
        "C = SC_MAPOS_EMPTY_SEARCH_CHK(SC_POS(2, 3))\n"
        "D, E = SC_MAPOS_EMPTY_SEARCH_GET_NEAR(SC_POS(3, 3), SC_POS(0, 3))\n");
    EXPECT_EQ(runner_.Global("A"), 2);
    EXPECT_EQ(runner_.Global("B"), 3);
    EXPECT_EQ(runner_.Global("C"), 0) << "the answer is reserved";
    // The bitmap is not rebuilt: (2, 3) stays taken, and of (3, 4) and (3, 2), equally near (0, 3), the earlier.
    EXPECT_EQ(runner_.Global("D"), 3);
    EXPECT_EQ(runner_.Global("E"), 4);
}

TEST_F(PositionCommandsTest, ForbiddenCellCommandsFillAndClearTheSet) {
    runner_.Run(
        "SC_MAPOS_VIRTUAL_FORBID_FLAG(1)\n"
        "SC_MAPOS_VIRTUAL_FORBID_POS_ADD(SC_POS(1, 1), SC_POS(2, 5), SC_POS(-1, 0))\n"
        "SC_MAPOS_VIRTUAL_FORBID_RECT_ADD(SC_POS(8, 9), SC_POS(7, 8))\n"
        "SC_MAPOS_EMPTY_SEARCH_INIT()\n"
        "A = SC_MAPOS_EMPTY_SEARCH_CHK(SC_POS(2, 5))\n");
    const ForbiddenCellSet& set = ForbiddenCells();
    EXPECT_EQ(set.enabled, 1);
    for (const auto& [x, y] : {std::pair{1, 1}, {2, 5}, {7, 8}, {8, 8}, {7, 9}, {8, 9}}) {
        EXPECT_TRUE(set.cells.Test(PlacementCellNumber(x, y))) << x << "," << y;
    }
    EXPECT_FALSE(set.cells.Test(PlacementCellNumber(6, 8)));
    EXPECT_EQ(runner_.Global("A"), 0) << "forbidden cells block while the set is on";
    runner_.Run("SC_MAPOS_VIRTUAL_FORBID_FLAG(2)");
    EXPECT_EQ(ForbiddenCells().enabled, 0) << "only 1 switches the set on";
    EXPECT_FALSE(ForbiddenCells().cells.Test(PlacementCellNumber(1, 1)));
}

}  // namespace
