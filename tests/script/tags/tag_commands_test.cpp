// The tag commands through Lua: the programs the job-based commands fill, the moves out of cells and rectangles,
// withdrawals, layer checks filling the tag-control table, tension values, layer tests and turns.
#include "script/tags/tag_commands.h"

#include <gtest/gtest.h>

#include <span>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/squads/carriers.h"
#include "data/squads/tag_membership.h"
#include "data/forms/shape_change.h"
#include "data/forms/shape_change_ops.h"
#include "rules/roster/unit_lists.h"
#include "script/tags/tag_command_fixture.h"

namespace {

using tagtest::Cell;

class TagCommandsTest : public tagtest::TagCommandTest {
protected:
    static std::vector<int32_t> Program() { return tagtest::JobProgram(); }
    static std::string C(int32_t x, int32_t y) { return std::to_string(Cell(x, y)); }
    static std::pair<int, int> CellOf(const rask::mt::TagDun* tag) { return {tag->State().x, tag->State().y}; }
};

TEST_F(TagCommandsTest, JobCommandsFillTheirProgramsByCameraWaitAndEffect) {
    SquadAt(1, 1, 1);
    struct Case {
        std::string call;
        std::vector<int32_t> program;
        bool ends = true;  // an effect's wait lasts while nothing plays the effect to its end here
    };
    const Case cases[] = {
        {"SC_TAG_MOVE_B(5, 1, " + C(6, 1) + ", 16, 0, 2, -1, 0)",  // cam 0: no camera steps
         {kMapStepWait, kMapStepMoveTag, kMapStepWaitMoveAndCamera, kMapStepReleaseTagCtrl}},
        {"SC_TAG_MOVE_B(5, 1, " + C(1, 1) + ", 16, 0, 2, 7)",
         {kMapStepCameraToTag, kMapStepWaitCamera, kMapStepWait, kMapStepEffectOnTag, kMapStepMoveTag,
          kMapStepWaitMoveAndCamera, kMapStepWaitEffect, kMapStepReleaseTagCtrl},
         false},
        {"SC_TAG_PUT_CURSOR_B(5, 1, 2)",
         {kMapStepCameraToTag, kMapStepWaitCamera, kMapStepShowCursor, kMapStepWait, kMapStepHideCursor,
          kMapStepReleaseTagCtrl}},
        {"SC_TAG_PUT_CURSOR_B(5, 1, -1)",  // a negative wait leaves the cursor shown
         {kMapStepCameraToTag, kMapStepWaitCamera, kMapStepShowCursor, kMapStepReleaseTagCtrl}},
        {"SC_TAG_DIRECTION_B(5, 1, 2, 0, 1)", {kMapStepWait, kMapStepFace, kMapStepReleaseTagCtrl}},
        {"SC_TAG_LAYER_CHANGE_B(5, 1, 1, 1, 2, 3)",
         {kMapStepCameraToTag, kMapStepWaitCamera, kMapStepWait, kMapStepChangeLayer, kMapStepWaitMoveAndCamera,
          kMapStepReleaseTagCtrl}},
    };
    for (const Case& c : cases) {
        Run(c.call);
        EXPECT_EQ(Program(), c.program) << c.call;
        if (!c.ends) ReleaseTagCtrlSlot(kTagCtrlAllSlots);
        // The program's last step released its slot.
        for (int32_t slot = 0; slot < kTagCtrlSlotCount; ++slot) EXPECT_EQ(GetTagCtrlTag(slot), nullptr) << c.call;
        tagtest::PlayAnimations();
    }
}

TEST_F(TagCommandsTest, AMoveGoesToTheResolvedCellAndUnderTheSkipFlagAtOnce) {
    rask::mt::TagDun* tag = SquadAt(1, 1, 1);
    SquadAt(3, 4, 2);
    // Speed 0 places the squad: an occupied target resolves to its nearest free cell.
    EXPECT_EQ(Run("SC_TAG_MOVE_B(5, 1, " + C(3, 4) + ", 0, 0, 3, -1, 0)"), 3) << "the wait's three frames";
    // Of the free cells around (3, 4), (2, 4) and (3, 3) are nearest the squad; the earlier found wins.
    EXPECT_EQ(CellOf(tag), std::make_pair(2, 4));
    // A move along a route is waited for: the frame the command yields in, then the move's four.
    tagtest::AnimationFrames()[tag] = 4;
    EXPECT_EQ(Run("SC_TAG_MOVE_B(5, 1, " + C(7, 7) + ", 16, 0, 0, -1, 0)"), 1 + 4);
    StartEventSkip();
    EXPECT_EQ(Run("SC_TAG_MOVE_B(5, 1, " + C(0, 9) + ")"), 1);
    EXPECT_EQ(CellOf(tag), std::make_pair(0, 9));
    EXPECT_EQ(tag->State().pendingAction, 0);
}

TEST_F(TagCommandsTest, EscapeWithCameraZeroAndKindTwoRemovesAtOnce) {
    rask::mt::TagDun* first = SquadAt(1, 1, 1);
    rask::mt::TagDun* second = SquadAt(2, 2, 2);
    tagtest::AnimationFrames()[second] = 5;
    EXPECT_EQ(Run("SC_TAG_ESCAPE_B(5, 1, 0, 0, 2)"), 0) << "does not block";
    EXPECT_EQ(first->Unit(), nullptr);
    EXPECT_EQ(Run("SC_TAG_ESCAPE_B(5, 2, 0)"), 1 + 5) << "kind 0 waits for its animation";
    EXPECT_EQ(second->Unit(), nullptr);
    for (int32_t slot = 0; slot < kTagCtrlSlotCount; ++slot) EXPECT_EQ(GetTagCtrlTag(slot), nullptr);
    EXPECT_EQ(Run("SC_TAG_ESCAPE_B(5, 9)"), 1) << "no squad: the job ends at its first poll";
}

TEST_F(TagCommandsTest, MovesOutOfARectangleSendEachSquadToItsOwnFreeCell) {
    // Every squad in columns 2..4 and rows 3..5, and one outside that must stay.
    std::vector<rask::mt::TagDun*> inside{SquadAt(2, 3, 1), SquadAt(3, 4, 1), SquadAt(4, 5, 1), SquadAt(2, 5, 1)};
    rask::mt::TagDun* outside = SquadAt(5, 4, 2);
    EXPECT_EQ(Run("SC_TAGS_MOVEOUT_POS_B(0, 0, 200, " + C(2, 3) + ", " + C(4, 5) + ")"), 0) << "nothing animates";
    std::set<std::pair<int, int>> cells{{outside->State().x, outside->State().y}};
    for (rask::mt::TagDun* tag : inside) {
        const int x = tag->State().x;
        const int y = tag->State().y;
        EXPECT_FALSE(x >= 2 && x <= 4 && y >= 3 && y <= 5) << x << "," << y;
        cells.insert({x, y});
    }
    EXPECT_EQ(cells.size(), 5u) << "all on different cells";
    EXPECT_EQ(outside->State().x, 5);

    // With a speed they walk and the command waits until every squad in play is idle; a single cell argument.
    tagtest::AnimationFrames()[inside[0]] = 3;
    const int x = inside[0]->State().x;
    const int y = inside[0]->State().y;
    EXPECT_EQ(Run("SC_TAGS_MOVEOUT_POS_B(16, 0, " + C(x, y) + ")"), 3);
    // Corners in the wrong order collect nobody; an exclude list that is not assigned excludes nobody.
    EXPECT_EQ(Run("SC_TAGS_MOVEOUT_POS_B(0, 0, 200, " + C(9, 9) + ", " + C(0, 0) + ")"), 0);
    EXPECT_EQ(outside->State().x, 5);
    EXPECT_EQ(Run("SC_TAGS_MOVEOUT_POS_EXCLUDE_LIST_B(3, 0, 0, " + C(5, 4) + ")"), 0);
    EXPECT_NE(CellOf(outside), std::make_pair(5, 4));
}

TEST_F(TagCommandsTest, SingleCellMovesOutPlaceTheSquadOnTheNearestFreeCell) {
    rask::mt::TagDun* a = SquadAt(5, 5, 1);
    rask::mt::TagDun* b = SquadAt(5, 6, 2);
    // (5, 6) is taken: the ring from (5, 5) goes on to (4, 5).
    Run("SC_TAG_MOVEOUT_SECRETLY(" + C(5, 5) + ")");
    EXPECT_EQ(CellOf(a), std::make_pair(4, 5));
    RebuildUnitGrid();
    EXPECT_EQ(Run("SC_TAG_MOVEOUT_RECT_B(" + C(5, 6) + ", 0, 0)"), 1) << "placed at once, done at the first poll";
    EXPECT_EQ(CellOf(b), std::make_pair(5, 7));
    EXPECT_EQ(Run("SC_TAG_MOVEOUT_RECT_B(" + C(9, 0) + ")"), 0) << "no squad on the cell";
    Run("SC_TAG_MOVEOUT_SECRETLY(" + C(9, 0) + ")");
}

TEST_F(TagCommandsTest, TensionValuesAreClampedAndLayersJudged) {
    rask::mt::TagDun* tag = SquadAt(1, 1, 1);
    Run("SC_TAG_SET_TAG_TENSION(5, 1, -1, 7, 9) a, b, c = SC_TAG_GET_TAG_TENSION(5, 1) "
        "x, y, z = SC_TAG_GET_TAG_TENSION(5, 9)");
    EXPECT_EQ(tag->State().tensionValues[0], 0);
    EXPECT_EQ(tag->State().tensionValues[1], 2);
    EXPECT_EQ(tag->State().tensionValues[2], 5);
    EXPECT_EQ(Global("a"), 0);
    EXPECT_EQ(Global("b"), 2);
    EXPECT_EQ(Global("c"), 5);
    EXPECT_EQ(Global("x") + Global("y") + Global("z"), 0);

    tag->State().layer = 2;
    struct Case {
        const char* call;
        int result;
    };
    for (const Case c : {Case{"SC_TAG_JUDGE_LAYER(5, 1, 3)", 1}, Case{"SC_TAG_JUDGE_LAYER(5, 1)", 0},
                         Case{"SC_TAG_JUDGE_LAYER(5, 1, 0)", 1}, Case{"SC_TAG_JUDGE_LAYER(5, 1, 5)", 0},
                         Case{"SC_TAG_JUDGE_LAYER(5, 9, 0)", 0}}) {
        Run(std::string("r = ") + c.call);
        EXPECT_EQ(Global("r"), c.result) << c.call;
    }
}

TEST_F(TagCommandsTest, LayerChecksHoldTheirSlotsAndAFullTableStillAnimatesWithoutWaiting) {
    // A squad that cannot fly, in the air: its cell gives it the ground layer through an animation.
    rask::mt::TagDun* tag = SquadAt(4, 4, 1);
    tagtest::AnimationFrames()[tag] = 2;
    for (int i = 0; i < 16; ++i) {
        tag->State().layer = 0;
        EXPECT_EQ(Run("SC_TAG_LAYER_CHECK_B(5, 1)"), 2) << i;
        EXPECT_EQ(GetTagCtrlTag(i), tag) << "the slot stays assigned";
    }
    tag->State().layer = 0;
    EXPECT_EQ(Run("SC_TAG_LAYER_CHECK_B(5, 1)"), 0);
    EXPECT_NE(tag->State().pendingAction, 0) << "the animation started all the same";
    tag->State().pendingAction = 0;
    EXPECT_EQ(Run("SC_TAG_LAYER_CHECK_B(5, 1, 0)"), 0);
    EXPECT_EQ(tag->State().layer, 1) << "without animation the layer is set at once";
    EXPECT_EQ(Run("SC_TAG_LAYER_CHECK_B(5, 1)"), 0) << "the cell allows the layer";
}

TEST_F(TagCommandsTest, TurnsWaitUnlessSkippingAndFacingEachOther) {
    rask::mt::TagDun* a = SquadAt(2, 2, 1);
    rask::mt::TagDun* b = SquadAt(2, 7, 2);
    EXPECT_EQ(Run("SC_TAG_DIRECTION_B(5, 1, 3, 0, 4)"), 4);
    EXPECT_EQ(a->State().facing, 3);
    EXPECT_EQ(Run("SC_TAG_DIRECTION_TO_B(5, 1, " + C(0, 2) + ", 0, 0)"), 1);
    EXPECT_EQ(a->State().facing, 1) << "left toward the cell";
    StartEventSkip();
    EXPECT_EQ(Run("SC_TAG_DIRECTION_B(5, 1, 2)"), 0) << "at once, without yielding";
    EXPECT_EQ(a->State().facing, 2);
    ClearEventSkip();
    Run("SC_TAG_DIRECTION_TOGETHER(5, 1, 5, 2)");
    EXPECT_EQ(a->State().facing, 2) << "down toward b";
    EXPECT_EQ(b->State().facing, 0) << "up toward a";
    for (int32_t slot = 0; slot < kTagCtrlSlotCount; ++slot) EXPECT_EQ(GetTagCtrlTag(slot), nullptr);
}

TEST_F(TagCommandsTest, BoardingWalksOntoTheCarrierAndDepartureLeavesItsCell) {
    rask::mt::TagDun* carrier = SquadAt(6, 6, 2);
    rask::mt::TagDun* tag = SquadAt(2, 6, 1);
    auto besideCarrier = [](int x, int y) { return std::abs(x - 6) + std::abs(y - 6) == 1; };
    // Walk onto the carrier's cell (four frames), then board it.
    tagtest::AnimationFrames()[tag] = 4;
    EXPECT_EQ(Run("SC_TAG_BOARDING_B(5, 1, 5, 2, 0)"), 1 + 4);
    EXPECT_EQ(rask::mt::GetTagCarrierTag(tag), carrier);
    EXPECT_EQ(Program(), (std::vector<int32_t>{kMapStepWait, kMapStepMoveTag, kMapStepWaitMoveAndCamera, kMapStepBoard,
                                               kMapStepReleaseTagCtrl, kMapStepReleaseSecondTagCtrl}));
    EXPECT_EQ(GetMapActionJob().move.x, 6);
    EXPECT_EQ(GetMapActionJob().move.y, 6);
    for (int32_t slot = 0; slot < kTagCtrlSlotCount; ++slot) EXPECT_EQ(GetTagCtrlTag(slot), nullptr);
    // Aboard the named carrier already: nothing to do, nothing yields.
    EXPECT_EQ(Run("SC_TAG_BOARDING_B(5, 1, 5, 2, 0)"), 0);
    EXPECT_EQ(rask::mt::GetTagCarrierTag(tag), carrier);

    // Launched, the squad walks off the carrier's cell to a free one beside it (the walk is the map's: here its
    // target is what the program sent it to).
    EXPECT_EQ(Run("SC_TAG_DEPARTURE_B(5, 1)"), 1 + 4);
    EXPECT_FALSE(rask::mt::IsTagAboard(tag));
    EXPECT_EQ(Program(), (std::vector<int32_t>{kMapStepDisembark, kMapStepMoveTag, kMapStepWaitMoveAndCamera,
                                               kMapStepReleaseTagCtrl}));
    EXPECT_TRUE(besideCarrier(GetMapActionJob().move.x, GetMapActionJob().move.y))
        << GetMapActionJob().move.x << "," << GetMapActionJob().move.y;
    EXPECT_EQ(Run("SC_TAG_DEPARTURE_B(5, 1)"), 0) << "not aboard: nothing";

    // Under the skip flag the squad boards at once, and leaves at once for a cell beside the carrier.
    StartEventSkip();
    EXPECT_EQ(Run("SC_TAG_BOARDING_B(5, 1, 5, 2)"), 1) << "done at the first poll";
    EXPECT_EQ(rask::mt::GetTagCarrierTag(tag), carrier);
    EXPECT_EQ(Run("SC_TAG_DEPARTURE_B(5, 1)"), 1);
    EXPECT_FALSE(rask::mt::IsTagAboard(tag));
    EXPECT_TRUE(besideCarrier(tag->State().x, tag->State().y)) << tag->State().x << "," << tag->State().y;
}

// A form change is asked of the unit rules first (a test of the robot named by its key); refused (a robot without
// forms, or a robot key that is not a string), the command does nothing and does not yield. Possible (the demo
// triple's base form while another form is current), the job's program holds the change, with camera, wait, effect
// and layer steps as the arguments and the skip flag say.
TEST_F(TagCommandsTest, AFormChangeAsksTheRelationFirstAndARefusalDoesNothing) {
    rask::mt::TagDun* tag = SquadAt(3, 3, 1);
    vela::mt::ShapeChangeStateHolder::DestroyInstance();
    std::vector<vela::mt::Coordinator*> forms;
    for (const contentkit::DemoRosterUnit& member : std::span(contentkit::kDemoRoster).first(3)) {
        forms.push_back(world_.RegisterRosterUnit(member.robotId, member.pilotId, member.crewFlags));
        ASSERT_NE(forms.back(), nullptr);
    }
    EXPECT_EQ(Run("SC_TAG_FORM_CHANGE_B(5, 1, \"RB_CARRIER\")"), 0);
    EXPECT_EQ(Run("SC_TAG_FORM_CHANGE_B(5, 1, 7)"), 0);
    EXPECT_EQ(Run("SC_TAG_FORM_CHANGE_B(5, 1, \"RB_SHIFT_A\")"), 0) << "already the current form";
    EXPECT_EQ(tag->State().pendingAction, 0);
    for (int32_t slot = 0; slot < kTagCtrlSlotCount; ++slot) EXPECT_EQ(GetTagCtrlTag(slot), nullptr);

    // Made: the change, its effect and the layer chosen again (unless layer kind 5); under the skip flag without
    // camera, wait, effect or animation.
    ASSERT_TRUE(vela::mt::RecordChangeIfAllowed3(forms[0], forms[1]));
    const int32_t base = contentkit::kDemoRoster[0].robotId;
    struct Case {
        std::string call;
        bool skipping;
        std::vector<int32_t> program;
    };
    const Case cases[] = {
        {"SC_TAG_FORM_CHANGE_B(5, 1, \"RB_SHIFT_A\", 0, 2, 5)", false,
         {kMapStepWait, kMapStepChangeForm, kMapStepEffectOnTag, kMapStepWaitEffect, kMapStepWaitMoveAndCamera,
          kMapStepReleaseTagCtrl}},
        {"SC_TAG_FORM_CHANGE_B(5, 1, \"RB_SHIFT_A\")", false,
         {kMapStepCameraToTag, kMapStepWaitCamera, kMapStepWait, kMapStepChangeForm, kMapStepEffectOnTag,
          kMapStepWaitEffect, kMapStepChangeLayer, kMapStepWaitMoveAndCamera, kMapStepReleaseTagCtrl}},
        {"SC_TAG_FORM_CHANGE_B(5, 1, \"RB_SHIFT_A\")", true,
         {kMapStepWait, kMapStepChangeForm, kMapStepChangeLayer, kMapStepWaitMoveAndCamera, kMapStepReleaseTagCtrl}},
    };
    for (const Case& c : cases) {
        if (c.skipping) StartEventSkip();
        Run(c.call);
        EXPECT_EQ(Program(), c.program) << c.call;
        EXPECT_EQ(GetMapActionJob().formRobotId, base) << c.call;
        ReleaseTagCtrlSlot(kTagCtrlAllSlots);
        ClearEventSkip();
    }
    EXPECT_EQ(GetMapActionJob().layerAnimate, 0) << "under the skip flag the layer is set at once";
    EXPECT_TRUE(vela::mt::ShapeChangeStateHolder::Instance()->HasId(contentkit::kDemoRoster[1].robotId))
        << "the test changed nothing";
    vela::mt::ShapeChangeStateHolder::DestroyInstance();
}

}  // namespace
