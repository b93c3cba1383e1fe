// The tag-control commands through Lua: slots by unit key, moves started on several slots and waited for together,
// cells and rectangles, withdrawals, layer changes and the settings of a slot's squad.
#include "script/tags/tagctrl_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "data/records/group_record.h"
#include "script/tags/tag_command_fixture.h"

namespace {

using tagtest::Cell;

// Adds nothing to the shared fixture but gives these tests their own suite name. Each test
// therefore starts with every slot free, no squads and an empty event skip. Lua globals last from
// one Run to the next within a test, which is how s can be assigned once and used by later
// scripts.
class TagctrlCommandsTest : public tagtest::TagCommandTest {};

TEST_F(TagctrlCommandsTest, AssignGivesTheLowestFreeSlotAndClearFreesOneOrAll) {
    rask::mt::TagDun* tag = SquadAt(2, 2, 3);
    Run("a = SC_TAGCTRL_ASSIGN(5, 3) b = SC_TAGCTRL_ASSIGN(5, 3) none = SC_TAGCTRL_ASSIGN(5, 9)");
    EXPECT_EQ(Global("a"), 0);
    EXPECT_EQ(Global("b"), 1) << "the same key twice: two slots";
    EXPECT_EQ(Global("none"), -1);
    EXPECT_EQ(GetTagCtrlTag(0), tag);
    EXPECT_EQ(GetTagCtrlTag(1), tag);

    // 16 and -2 lie just outside what the command accepts, so slot 1 must still be held
    // afterwards; only slot 0 comes free.
    Run("SC_TAGCTRL_CLEAR(0) SC_TAGCTRL_CLEAR(16) SC_TAGCTRL_CLEAR(-2)");
    EXPECT_EQ(GetTagCtrlTag(0), nullptr);
    EXPECT_EQ(GetTagCtrlTag(1), tag) << "numbers outside 0..15 free nothing";
    // Slot 1 is still held, so the fifteen calls fill slot 0 and slots 2 to 15, and the sixteenth
    // call finds the table full.
    Run("for i = 1, 15 do SC_TAGCTRL_ASSIGN(5, 3) end full = SC_TAGCTRL_ASSIGN(5, 3)");
    EXPECT_EQ(Global("full"), -1) << "a 17th slot";
    Run("SC_TAGCTRL_CLEAR()");
    for (int32_t slot = 0; slot < kTagCtrlSlotCount; ++slot) EXPECT_EQ(GetTagCtrlTag(slot), nullptr);
}

TEST_F(TagctrlCommandsTest, MovesOnTwoSlotsAreWaitedForTogetherOrOneByOne) {
    rask::mt::TagDun* a = SquadAt(1, 1, 1);
    rask::mt::TagDun* b = SquadAt(1, 5, 2);
    // The lengths differ so that the frame count tells which squad was waited for: waiting for
    // both takes 6, the longer of the two, not the sum 9.
    tagtest::AnimationFrames()[a] = 3;
    tagtest::AnimationFrames()[b] = 6;
    struct Case {
        const char* wait;
        int frames;
    };
    // A free slot's wait ends at its first poll.
    for (const Case c : {Case{"SC_TAGCTRL_WAIT_B()", 6}, Case{"SC_TAGCTRL_WAIT_B(s1)", 3},
                         Case{"SC_TAGCTRL_WAIT_B(7)", 1}}) {
        SCOPED_TRACE(c.wait);
        // Each round starts from the same state: s1 and s2 become slots 0 and 1 again, and slot 7
        // stays free. The columns are written straight into the squads, so the grid has to be
        // rebuilt to match.
        ReleaseTagCtrlSlot(kTagCtrlAllSlots);
        a->State().x = 1;
        b->State().x = 1;
        RebuildUnitGrid();
        const int frames = Run(std::string("s1 = SC_TAGCTRL_ASSIGN(5, 1) s2 = SC_TAGCTRL_ASSIGN(5, 2) "
                                           "SC_TAGCTRL_MOVE_N(s1, ") +
                               std::to_string(Cell(6, 1)) + ", 0) SC_TAGCTRL_MOVE_N(s2, " +
                               std::to_string(Cell(6, 5)) + ", 0) " + c.wait);
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(a->State().pendingAction == 0, c.frames >= 3) << "a arrives in its third frame";
        EXPECT_EQ(b->State().pendingAction == 0, c.frames == 6) << "b in its sixth";
        // Plays out what the wait left running. After the one-frame wait b still has five frames
        // to go, and a count left half played would shorten its next animation.
        for (int i = 0; i < 6; ++i) tagtest::PlayAnimations();
    }
    // Under the skip flag a move places the squad at once and the wait ends at once.
    StartEventSkip();
    // Slot 0 still holds a from the last round's assignment.
    EXPECT_EQ(Run("SC_TAGCTRL_MOVE_N(0, " + std::to_string(Cell(8, 8)) + ") SC_TAGCTRL_WAIT_B()"), 1);
    EXPECT_EQ(a->State().x, 8);
    EXPECT_EQ(a->State().y, 8);
    EXPECT_EQ(a->State().pendingAction, 0);
}

TEST_F(TagctrlCommandsTest, CellsAndRectanglesOfASlotsSquad) {
    rask::mt::TagDun* tag = SquadAt(4, 6, 1);
    Run("s = SC_TAGCTRL_ASSIGN(5, 1)");
    struct Case {
        int32_t corner1, corner2;  // corner2 -1: left out
        int inside;
    };
    // Columns and rows are tested separately. Packed, (4, 6) is 262150, which lies between (0, 7)
    // = 7 and (4, 9) = 262153, yet row 6 is above row 7 and the answer is 0.
    const Case cases[] = {
        {Cell(4, 6), -1, 1},         {Cell(4, 5), -1, 0},         // one corner: a single cell
        {Cell(2, 3), Cell(4, 6), 1}, {Cell(4, 6), Cell(2, 3), 1}, // both ends included, any order
        {Cell(5, 6), Cell(9, 9), 0}, {Cell(0, 7), Cell(4, 9), 0},
    };
    for (const Case& c : cases) {
        const std::string args = std::to_string(c.corner1) + (c.corner2 < 0 ? "" : ", " + std::to_string(c.corner2));
        Run("r = SC_TAGCTRL_MAP_AREA_CHK(s, " + args + ")");
        EXPECT_EQ(Global("r"), c.inside) << args;
    }
    // The rectangle from 0, the cell (0, 0), to (9, 9) covers the whole map, so the 0 for slot 5
    // can only come from its having no squad.
    Run("x, y = SC_TAGCTRL_GET_MAP_XY(s) fx, fy = SC_TAGCTRL_GET_MAP_XY(5) r = SC_TAGCTRL_MAP_AREA_CHK(5, 0, " +
        std::to_string(Cell(9, 9)) + ")");
    EXPECT_EQ(Global("x"), 4);
    EXPECT_EQ(Global("y"), 6);
    EXPECT_EQ(Global("fx"), -1) << "a free slot";
    EXPECT_EQ(Global("fy"), -1);
    EXPECT_EQ(Global("r"), 0);

    Run("SC_TAGCTRL_SET_MAP_XY(s, " + std::to_string(Cell(7, 2)) + ") SC_TAGCTRL_DIRECTION(s, 1)");
    EXPECT_EQ(tag->State().x, 7);
    EXPECT_EQ(tag->State().y, 2);
    EXPECT_EQ(tag->State().facing, 1);
    // The squad now stands on (7, 2), so (7, 9) is straight down its column; the facing of 1 set
    // before makes the turn to 2 visible.
    Run("SC_TAGCTRL_DIRECTION_TO(s, " + std::to_string(Cell(7, 9)) + ")");
    EXPECT_EQ(tag->State().facing, 2) << "down toward the cell";
    tag->State().onMap = 0;
    Run("x, y = SC_TAGCTRL_GET_MAP_XY(s)");
    EXPECT_EQ(Global("x"), -1) << "off the map, the slot still holds the squad";
    EXPECT_EQ(GetTagCtrlTag(0), tag);
}

TEST_F(TagctrlCommandsTest, EscapeWaitsForItsAnimationExceptKindTwo) {
    rask::mt::TagDun* first = SquadAt(1, 1, 1);
    rask::mt::TagDun* second = SquadAt(2, 2, 2);
    tagtest::AnimationFrames()[first] = 4;
    EXPECT_EQ(Run("s = SC_TAGCTRL_ASSIGN(5, 2) SC_TAGCTRL_ESCAPE_B(s, 2)"), 0) << "kind 2 does not block";
    EXPECT_EQ(second->Unit(), nullptr);
    EXPECT_EQ(Run("s = SC_TAGCTRL_ASSIGN(5, 1) SC_TAGCTRL_ESCAPE_B(s)"), 4);
    EXPECT_EQ(first->Unit(), nullptr) << "removed once its animation ended";
    // A free slot returns without yielding, unlike SC_TAGCTRL_WAIT_B, which takes one frame for
    // its first poll.
    EXPECT_EQ(Run("SC_TAGCTRL_ESCAPE_B(9)"), 0);
}

TEST_F(TagctrlCommandsTest, LayerChangesWaitOnlyInTheirBlockingFormAndWhenAnimated) {
    rask::mt::TagDun* tag = SquadAt(3, 3, 1);
    tagtest::AnimationFrames()[tag] = 5;
    Run("s = SC_TAGCTRL_ASSIGN(5, 1)");
    struct Case {
        const char* call;
        int frames;
        int layer;
    };
    // To the air, animated: the command waits for the animation, at whose end the map sets the layer.
    EXPECT_EQ(Run("SC_TAGCTRL_LAYER_CHANGE_B(s, 1)"), 5);
    EXPECT_EQ(tag->State().pendingAction, 0);
    // SetUp leaves the watch at -1, so the 0 comes from this command and remains after its wait
    // has ended.
    EXPECT_EQ(GetTagCtrlWatch().slot, 0);
    // The fixture's frame end only clears the pending action, so the test sets the layer itself.
    // The command's layer argument is one more than the stored value: 1 asks for layer 0, the air,
    // and 2 for layer 1, the ground.
    tag->State().layer = 0;
    EXPECT_EQ(Run("SC_TAGCTRL_LAYER_CHANGE_B(s, 1)"), 0) << "already in the air";
    EXPECT_EQ(Run("SC_TAGCTRL_LAYER_CHANGE_B(s, 2, 0)"), 0);
    EXPECT_EQ(tag->State().layer, 1) << "back on the ground at once";
    EXPECT_EQ(Run("SC_TAGCTRL_LAYER_CHANGE_N(s, 1)"), 0);
    EXPECT_NE(tag->State().pendingAction, 0) << "animated, not waited for";
    EXPECT_EQ(Run("SC_TAGCTRL_LAYER_CHANGE_B(12, 1)"), 0);
}

TEST_F(TagctrlCommandsTest, TheSettingsOfASlotsSquad) {
    rask::mt::TagDun* tag = SquadAt(3, 3, 1);
    Run("s = SC_TAGCTRL_ASSIGN(5, 1) SC_TAGCTRL_FLAG_SET(s, 0x101) SC_TAGCTRL_SET_BELONG(s, 6)");
    // The script's flag value is not the stored mask: 0x101 here and 0x001 below both act on bit
    // 12. A third argument of 0 clears it.
    EXPECT_NE(tag->State().stateFlags & (1u << 12), 0u);
    EXPECT_EQ(tag->State().side, 6);
    // The side is kept both in the squad's state and in its unit's group record, and the command
    // must change both.
    ASSERT_NE(tag->Unit()->GetGroupRecord(), nullptr);
    EXPECT_EQ(tag->Unit()->GetGroupRecord()->side, 6);
    Run("SC_TAGCTRL_FLAG_SET(s, 0x001, 0)");
    EXPECT_EQ(tag->State().stateFlags & (1u << 12), 0u);

    const std::string longName(120, 'k');
    Run("SC_TAGCTRL_SET_TAGNAME(s, 'Vanguard')");
    EXPECT_STREQ(tag->GetDisplayName(), "Vanguard");
    // The number comes second on purpose: were 12 taken as a name, it would replace the 96 letters
    // checked below.
    Run("SC_TAGCTRL_SET_TAGNAME(s, '" + longName + "') SC_TAGCTRL_SET_TAGNAME(s, 12)");
    EXPECT_EQ(std::string(tag->GetDisplayName()), std::string(96, 'k')) << "cut to 96 bytes; a number is no name";
    // Slot 3 is free, so the squad in slot 0 must keep side 6.
    Run("SC_TAGCTRL_SET_BELONG(3, 2) SC_TAGCTRL_FLAG_SET(3, 1)");
    EXPECT_EQ(tag->State().side, 6);
}

}  // namespace
