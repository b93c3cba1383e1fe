// The tag-list commands through Lua: lists built and combined as sets, their life across events, the programs and
// timing of the blocking list commands, moves to given cells, random picks and the members' settings.
#include "script/taglist/taglist_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "data/lists/unit_list_mng.h"
#include "data/records/pilot_data.h"
#include "data/records/group_record.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_membership.h"
#include "platform/os/random.h"
#include "rules/robots/robot_values.h"
#include "rules/script_rules/name_lookups.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/status/ailments.h"
#include "script/taglist/tag_list_slots.h"
#include "script/tags/tag_command_fixture.h"

namespace {

using tagtest::Cell;

// Runs the tag-list commands as Lua text and checks three things: the numbers the script leaves in
// globals, the squads held by the numbered lists, and the state of the squads themselves. Run
// returns how many frames the script took, so 0 means that a command did not yield, and
// tagtest::JobProgram gives the steps that a blocking command queued. Squads are placed by cell
// and side, and key kind 5 in the calls picks them by that side. The list slots and the list watch
// are shared by the whole process, so the fixture empties them before and after each test.
class TaglistCommandsTest : public tagtest::TagCommandTest {
protected:
    void SetUp() override {
        TagCommandTest::SetUp();
        ClearAllLists();
    }
    void TearDown() override {
        ClearAllLists();
        TagCommandTest::TearDown();
    }
    static void ClearAllLists() {
        // Slots are emptied by number, whether or not they hold a list. The watch is state of its
        // own, so it is set to -1 as well; otherwise a test could start with a list number that an
        // earlier test was waiting on.
        for (int32_t list = 0; list < kTagListSlotCount; ++list) ClearTagList(list);
        WatchTagList(-1);
    }
    // The commands take a cell as one number, so the coordinates are packed by Cell first and then
    // spliced into the Lua text.
    static std::string C(int32_t x, int32_t y) { return std::to_string(Cell(x, y)); }
    static std::pair<int, int> CellOf(const rask::mt::TagDun* tag) { return {tag->State().x, tag->State().y}; }
    // The squads of the list in order.
    static std::vector<rask::mt::TagDun*> Members(int32_t list) {
        std::vector<rask::mt::TagDun*> tags;
        // A number without a list gives an empty vector, just like a list without squads. Tests
        // that must tell the two apart look at GetTagList or at a command's -1.
        if (const TagListMng* found = GetTagList(list)) {
            found->ForEachInPlace([&tags](rask::mt::TagDun* tag) {
                tags.push_back(tag);
                // False lets the walk go on to the next squad, which is how lists of several
                // members come back whole and in order.
                return false;
            });
        }
        return tags;
    }
};

TEST_F(TaglistCommandsTest, ListsAreMadeFromTheKeyUpToEightAndCombinedAsSets) {
    rask::mt::TagDun* a = SquadAt(1, 1, 1);
    rask::mt::TagDun* b = SquadAt(2, 1, 2);
    rask::mt::TagDun* c = SquadAt(3, 1, 1);
    rask::mt::TagDun* d = SquadAt(4, 1, 3);
    Run("l = SC_TAGLIST_ASSIGN(5, 1)");
    ASSERT_EQ(Global("l"), 0);
    EXPECT_EQ(Members(0), (std::vector<rask::mt::TagDun*>{a, c})) << "side 1 in in-play order";
    // List 0 is taken, so these seven calls fill numbers 1 to 7. Side 9 has no squads, which shows
    // that an empty list still occupies its number, and the ninth request finds none free.
    Run("for i = 1, 7 do SC_TAGLIST_ASSIGN(5, 9) end ninth = SC_TAGLIST_ASSIGN(5, 1)");
    EXPECT_EQ(Global("ninth"), -1);
    Run("SC_TAGLIST_CLEAR(3) again = SC_TAGLIST_ASSIGN(5, 2)");
    EXPECT_EQ(Global("again"), 3) << "the lowest free number";

    // Side keys: 1 = {a, c}, 2 = {b}, 3 = {d}; selector 17 = every squad.
    struct Case {
        const char* call;
        int result;
        std::vector<rask::mt::TagDun*> list0;
    };
    // The rows run in order on the same list 0, each starting from what the row before left. The
    // result is the member count after the call, -1 for a free number and 0 for a number out of
    // range. For example, SQUEEZE with side bits 6 (binary 110) turns {d, b, a, c} into {b, a, c},
    // since d is on side 3; operation 2 with side 2 then keeps only b, and operation 1 takes b
    // out.
    const Case cases[] = {
        {"SC_TAGLIST_INCLUDE(0, 5, 3)", 3, {a, c, d}},
        {"SC_TAGLIST_INCLUDE(0, 5, 1)", 3, {a, c, d}},  // already held: order and count kept
        {"SC_TAGLIST_INCLUDE(0, 17, 0)", 4, {a, c, d, b}},
        {"SC_TAGLIST_EXCLUDE(0, 5, 1)", 2, {d, b}},
        {"SC_TAGLIST_CALC(0, 0, 5, 1)", 4, {d, b, a, c}},
        {"SC_TAGLIST_SQUEEZE(0, 6, 6)", 3, {b, a, c}},  // side bits 1 and 2, list order kept
        {"SC_TAGLIST_CALC(0, 2, 5, 2)", 1, {b}},
        {"SC_TAGLIST_CALC(0, 1, 5, 2)", 0, {}},
        {"SC_TAGLIST_CALC(0, 3, 17, 0)", 0, {}},  // unknown operation
        {"SC_TAGLIST_INCLUDE(7, 5, 1)", -1, {}},  // cleared below: names no list
        {"SC_TAGLIST_INCLUDE(8, 5, 1)", 0, {}},    // outside 0..7
        {"SC_TAGLIST_INCLUDE(-1, 5, 1)", 0, {}},
    };
    // All eight numbers are in use by now, so one has to be freed for the row that expects -1 from
    // number 7.
    Run("SC_TAGLIST_CLEAR(7)");
    for (const Case& item : cases) {
        Run(std::string("r = ") + item.call);
        EXPECT_EQ(Global("r"), item.result) << item.call;
        EXPECT_EQ(Members(0), item.list0) << item.call;
    }
    Run("r = SC_TAGLIST_EXCLUDE(7, 5, 1) s = SC_TAGLIST_SQUEEZE(7, 5, 1)");
    EXPECT_EQ(Global("r"), -1) << "a cleared number names no list";
    EXPECT_EQ(Global("s"), -1);
}

TEST_F(TaglistCommandsTest, OnlyCarriedListsOutliveTheirEventAndTheSoftResetForgetsAll) {
    SquadAt(1, 1, 1);
    // Both lists hold the same squad, so the carry mark on b is the one difference between them.
    // Number 9 lies outside the slots and marks nothing.
    Run("a = SC_TAGLIST_ASSIGN(5, 1) b = SC_TAGLIST_ASSIGN(5, 1) SC_TAGLIST_CARRY_OVER(b) SC_TAGLIST_CARRY_OVER(9)");
    ReleaseUncarriedTagLists();  // the event ends
    DropUncarriedTagLists();     // the next one starts
    EXPECT_EQ(GetTagList(0), nullptr);
    ASSERT_NE(GetTagList(1), nullptr);
    Run("c = SC_TAGLIST_ASSIGN(5, 1)");
    EXPECT_EQ(Global("c"), 0) << "the dropped number is free again";
    // Clearing a carried list clears its mark, so a new list in that number ends with its event.
    Run("SC_TAGLIST_CLEAR(1) d = SC_TAGLIST_ASSIGN(5, 1)");
    EXPECT_EQ(Global("d"), 1);
    EXPECT_FALSE(IsTagListCarriedOver(1));
    ReleaseUncarriedTagLists();
    EXPECT_EQ(GetTagList(1), nullptr);

    // Neither list was carried through the release above, so both numbers are free and this list
    // gets 0, the number that the carry call and the lookups below rely on.
    Run("SC_TAGLIST_ASSIGN(5, 1) SC_TAGLIST_CARRY_OVER(0)");
    // The pointer is fetched before the reset because the slots forget their lists without
    // destroying them. Afterwards it is the only way left to run the destructor, which ends the
    // object but does not release its memory.
    TagListMng* kept = GetTagList(0);
    ResetTagListSlots();
    EXPECT_EQ(GetTagList(0), nullptr);
    EXPECT_FALSE(IsTagListCarriedOver(0));
    kept->~TagListMng();  // the registry's release-all frees the block in the game
}

TEST_F(TaglistCommandsTest, MoveSendsTheRemainingTagsToTheRemainingCellsInOrder) {
    rask::mt::TagDun* onCell = SquadAt(2, 2, 1);
    rask::mt::TagDun* second = SquadAt(5, 5, 1);
    rask::mt::TagDun* third = SquadAt(7, 7, 1);
    rask::mt::TagDun* carrier = SquadAt(0, 9, 2);
    rask::mt::TagDun* aboard = SquadAt(0, 8, 1);
    ASSERT_TRUE(rask::mt::BoardCarrier(aboard, carrier));
    // Squads are placed by writing their state directly, so the grid is rebuilt before the move
    // searches it for occupied cells. The same holds before the second move, after the squads have
    // changed cells.
    RebuildUnitGrid();
    // Three squads and two cells; the first already stands on the second cell.
    EXPECT_EQ(Run("SC_TAGLIST_ASSIGN(5, 1) SC_TAGLIST_MOVE_N(0, 0, 0, 0, " + C(8, 0) + ", " + C(2, 2) + ")"), 0)
        << "does not wait";
    EXPECT_EQ(CellOf(onCell), std::make_pair(2, 2));
    EXPECT_EQ(CellOf(second), std::make_pair(8, 0));
    EXPECT_EQ(CellOf(third), std::make_pair(7, 7)) << "no cell left for it";
    EXPECT_TRUE(rask::mt::IsTagAboard(aboard)) << "squads aboard leave the list untouched";
    EXPECT_EQ(Members(0), (std::vector<rask::mt::TagDun*>{second, third}));

    // Two squads sent to one cell: the later search keeps clear of the earlier one's cell.
    RebuildUnitGrid();
    EXPECT_EQ(Run("SC_TAGLIST_MOVE_N(0, 0, 0, 0, " + C(4, 4) + ", " + C(4, 4) + ")"), 0);
    EXPECT_EQ(CellOf(second), std::make_pair(4, 4));
    EXPECT_EQ(std::abs(third->State().x - 4) + std::abs(third->State().y - 4), 1) << "next to it";
    // With a speed the squads walk; the wait lasts until neither animates.
    tagtest::AnimationFrames()[third] = 4;
    // The third argument is the speed; at 0 the earlier moves finished within the call. Here the
    // move only starts the walk and the separate wait command holds the script, for the 4 frames
    // given to the third squad.
    EXPECT_EQ(Run("SC_TAGLIST_MOVE_N(0, 0, 16, 0, " + C(9, 9) + ", " + C(9, 0) + ") SC_TAGLIST_WAIT_B(0)"), 4);
    EXPECT_EQ(Run("SC_TAGLIST_WAIT_B(6)"), 1) << "no list: done at the first poll";
}

TEST_F(TaglistCommandsTest, EscapeWithdrawsTogetherInModeOneAndInTurnWithTheCamera) {
    struct Case {
        const char* mode;
        int frames;
    };
    // Each withdrawal animation lasts 3 frames; mode 1 starts all three in the first frame, mode 2 removes every
    // squad at once.
    for (const Case c : {Case{"1", 3 + 1}, Case{"2", 1}}) {
        SCOPED_TRACE(c.mode);
        std::vector<rask::mt::TagDun*> tags{SquadAt(1, 1, 4), SquadAt(3, 3, 4), SquadAt(5, 5, 4)};
        for (rask::mt::TagDun* tag : tags) tagtest::AnimationFrames()[tag] = 3;
        EXPECT_EQ(Run(std::string("l = SC_TAGLIST_ASSIGN(5, 4) SC_TAGLIST_ESCAPE_B(l, ") + c.mode + ")"), c.frames);
        // A withdrawn squad loses its unit but the squad object stays readable, so a null unit is
        // the sign of a finished withdrawal.
        for (rask::mt::TagDun* tag : tags) EXPECT_EQ(tag->Unit(), nullptr);
        ClearAllLists();
    }
    // With the camera each squad waits until it is off the map (kind 2: at once here) before the next one.
    rask::mt::TagDun* tag = SquadAt(6, 6, 7);
    EXPECT_EQ(Run("l = SC_TAGLIST_ASSIGN(5, 7) SC_TAGLIST_ESCAPE_B(l, 0, 2)"), 10) << "the lead-in wait of 10 frames";
    // Cargo is withdrawn once, ahead of the loop. The steps from kMapStepNextListTag to
    // kMapStepLoopBack repeat for each squad, and the wait for the list and its final withdrawal
    // follow after the loop has ended.
    EXPECT_EQ(tagtest::JobProgram(),
              (std::vector<int32_t>{kMapStepWithdrawCargoNow, kMapStepNextListTag, kMapStepCameraToTag,
                                    kMapStepWaitCamera, kMapStepWait, kMapStepWithdraw, kMapStepWaitOnMap,
                                    kMapStepReleaseTagCtrl, kMapStepLoopBack, kMapStepLoopEnd, kMapStepWaitList,
                                    kMapStepWithdrawListNow}));
    EXPECT_EQ(tag->Unit(), nullptr);
    EXPECT_EQ(Run("SC_TAGLIST_ESCAPE_B(5)"), 1) << "no list: the job ends at its first poll";
}

TEST_F(TaglistCommandsTest, BlockingProgramsFollowTheMode) {
    SquadAt(1, 1, 1);
    SquadAt(3, 1, 1);
    Run("SC_TAGLIST_ASSIGN(5, 1)");
    // Each program below closes its loop with these three steps. The slot is released inside the
    // loop, so a long list does not use up the tag-control table.
    const std::vector<int32_t> loopEnd{kMapStepReleaseTagCtrl, kMapStepLoopBack, kMapStepLoopEnd};
    // The first part is taken by value, so it can be extended and returned without touching the
    // caller's vector.
    auto join = [](std::vector<int32_t> a, const std::vector<int32_t>& b, const std::vector<int32_t>& c) {
        a.insert(a.end(), b.begin(), b.end());
        a.insert(a.end(), c.begin(), c.end());
        return a;
    };
    struct Case {
        std::string call;
        std::vector<int32_t> program;
    };
    // The list holds two squads, yet each step appears once: the program is a loop, and its length
    // does not depend on the member count. In DIRECTION the third argument is the mode and the
    // fifth the wait, so (0, 2, 0, 3, 5) adds the camera steps and a wait of 5 frames. The effect
    // command alone ends by waiting for the effect instead of the list.
    const Case cases[] = {
        // Mode 1 (the default) appends no camera and no waits.
        {"SC_TAGLIST_DIRECTION(0, 2)",
         join({kMapStepNextListTag, kMapStepFace}, loopEnd, {kMapStepWaitList})},
        {"SC_TAGLIST_DIRECTION(0, 2, 0, 3, 5)",
         join({kMapStepNextListTag, kMapStepCameraToTag, kMapStepWaitCamera, kMapStepFace, kMapStepWait}, loopEnd,
              {kMapStepWaitList})},
        {"SC_TAGLIST_DIRECTION(0, 2, 0, 3, 0)",  // no wait step for wait 0
         join({kMapStepNextListTag, kMapStepCameraToTag, kMapStepWaitCamera, kMapStepFace}, loopEnd,
              {kMapStepWaitList})},
        {"SC_TAGLIST_DIRECTION_TO(0, " + C(0, 0) + ", 7)",  // above 2: mode 1 for the turns
         join({kMapStepNextListTag, kMapStepFaceCell}, loopEnd, {kMapStepWaitList})},
        {"SC_TAGLIST_MOVEOUT_RECT_B(0, " + C(0, 0) + ", " + C(4, 4) + ")",
         join({kMapStepNextListTag, kMapStepMoveOutOfArea}, loopEnd, {kMapStepWaitList})},
        {"SC_TAGLIST_MOVEOUT_RECT_B(0, " + C(0, 0) + ", " + C(4, 4) + ", 7, 3, 16, 2)",  // above 2: mode 0
         join({kMapStepNextListTag, kMapStepCameraToTag, kMapStepWaitCamera, kMapStepWait, kMapStepMoveOutOfArea,
               kMapStepWaitMoveAndCamera, kMapStepWait},
              loopEnd, {kMapStepWaitList})},
        {"SC_TAGLIST_LAYER_CHANGE_B(0, 0, 1, 1)",
         join({kMapStepNextListTag, kMapStepCameraToTag, kMapStepWaitCamera, kMapStepChangeLayer, kMapStepWait},
              loopEnd, {kMapStepWaitList})},
        {"SC_TAGLIST_MAPEFF_B(0, 3, 0)",
         join({kMapStepNextListTag, kMapStepCameraToTag, kMapStepWaitCamera, kMapStepWait, kMapStepEffectOnTag,
               kMapStepWait},
              loopEnd, {kMapStepWaitEffect})},
    };
    for (const Case& c : cases) {
        Run(c.call);
        EXPECT_EQ(tagtest::JobProgram(), c.program) << c.call;
        // The program must be read before this point, because the reset empties it. Freeing the
        // slots too gives each row the same starting state.
        ReleaseTagCtrlSlot(kTagCtrlAllSlots);
        GetMapActionJob().Reset();
    }
}

TEST_F(TaglistCommandsTest, TurnsLayersAndEffectsActOnEveryMember) {
    rask::mt::TagDun* a = SquadAt(2, 2, 1);
    rask::mt::TagDun* b = SquadAt(6, 2, 1);
    Run("SC_TAGLIST_ASSIGN(5, 1)");
    // From (2, 2) the cell is 2 across and 7 down, from (6, 2) it is -2 across and 7 down. The
    // longer axis decides, so both squads face down although the cell lies on opposite sides of
    // them.
    EXPECT_EQ(Run("SC_TAGLIST_DIRECTION_TO(0, " + C(4, 9) + ")"), 1);
    EXPECT_EQ(a->State().facing, b->State().facing) << "both turned down toward the cell";
    EXPECT_EQ(Run("SC_TAGLIST_DIRECTION(0, 3)"), 1);
    EXPECT_EQ(a->State().facing, 3);
    EXPECT_EQ(b->State().facing, 3);

    // Mode 2 and the skip flag change the layer at once and do not yield; kind 1 takes the squads to layer 0.
    EXPECT_EQ(Run("SC_TAGLIST_LAYER_CHANGE_B(0, 2, 1)"), 0);
    EXPECT_EQ(a->State().layer, 0);
    EXPECT_EQ(b->State().layer, 0);
    // No pending action shows that the layer was written directly and not through an animation.
    EXPECT_EQ(a->State().pendingAction, 0);
    EXPECT_EQ(Run("SC_TAGLIST_LAYER_CHANGE_B(0, 2, 1)"), 0) << "nothing to change";

    EXPECT_EQ(Run("SC_TAGLIST_MAPEFF_B(0, 3, 2)"), 0) << "mode 2 plays nothing";
    // The skip flag stays set for the rest of the test, so the checks that depend on the mode
    // alone come before it.
    StartEventSkip();
    EXPECT_EQ(Run("SC_TAGLIST_MAPEFF_B(0, 3)"), 1) << "under the skip flag done at the next frame";
    EXPECT_EQ(Run("SC_TAGLIST_DIRECTION(0, 1, 0, 3, 30)"), 1) << "no camera, no wait";
    EXPECT_EQ(a->State().facing, 1);
}

TEST_F(TaglistCommandsTest, DepartureLaunchesOnlyTheSquadsAboard) {
    rask::mt::TagDun* carrier = SquadAt(5, 5, 2);
    rask::mt::TagDun* aboard = SquadAt(5, 4, 1);
    rask::mt::TagDun* onFoot = SquadAt(1, 1, 1);
    // Nobody aboard: returns at once and the list is left empty.
    EXPECT_EQ(Run("SC_TAGLIST_ASSIGN(5, 1) SC_TAGLIST_DEPARTURE_B(0)"), 0);
    EXPECT_TRUE(Members(0).empty());
    ASSERT_TRUE(rask::mt::BoardCarrier(aboard, carrier));
    RebuildUnitGrid();
    Run("SC_TAGLIST_INCLUDE(0, 5, 1)");
    EXPECT_EQ(Run("SC_TAGLIST_DEPARTURE_B(0, 2)"), 1);
    // INCLUDE put both squads back, and the departure has again dropped the one on foot before
    // launching the other.
    EXPECT_EQ(Members(0), std::vector<rask::mt::TagDun*>{aboard});
    EXPECT_FALSE(rask::mt::IsTagAboard(aboard));
    EXPECT_EQ(CellOf(onFoot), std::make_pair(1, 1));
}

TEST_F(TaglistCommandsTest, RandomPicksTakeTheirSquadOutAndNameItsPilot) {
    // No squads exist yet, so ASSIGN creates an empty list 0. The strings are compared inside Lua
    // and turned into 1 or 0, because the test reads the outcome as a number.
    Run("r = SC_TAGLIST_REMOVE_RAND_PID(0) e1, e2 = SC_TAGLIST_REMOVE_RAND_PID_X2(0) "
        "SC_TAGLIST_ASSIGN(5, 1) s = SC_TAGLIST_REMOVE_RAND_PID(0) "
        "ok = (r == 'pid_Invalid' and e1 == r and e2 == r and s == r) and 1 or 0");
    EXPECT_EQ(Global("ok"), 1) << "no list, then an empty one";

    rask::mt::TagDun* a = SquadAt(1, 1, 1);
    rask::mt::TagDun* b = SquadAt(2, 1, 1);
    // Both squads carry the same demo pilot, so the returned name cannot tell which one was drawn;
    // the members left in the list do.
    const std::string key = GetPilotText24ById(contentkit::kDemoRaiderPilotId);
    ASSERT_FALSE(key.empty());
    // The generator's first draw from seed 1 is 41: position 41 % 2 = 1.
    plat::os::GameRandom().Seed(1);
    Run("SC_TAGLIST_INCLUDE(0, 5, 1) p = SC_TAGLIST_REMOVE_RAND_PID(0) ok = (p == '" + key + "') and 1 or 0");
    EXPECT_EQ(Global("ok"), 1);
    EXPECT_EQ(Members(0), std::vector<rask::mt::TagDun*>{a});
    (void)b;
    // One squad is left, so any draw modulo 1 picks it. The second name belongs to the unit in
    // slot 1, which this squad lacks.
    Run("p, q = SC_TAGLIST_REMOVE_RAND_PID_X2(0) ok = (p == '" + key + "' and q == 'pid_Invalid') and 1 or 0");
    EXPECT_EQ(Global("ok"), 1) << "no slot-1 unit";
    EXPECT_TRUE(Members(0).empty());
}

TEST_F(TaglistCommandsTest, SettingsReachEveryMember) {
    rask::mt::TagDun* a = SquadAt(1, 1, 1);
    rask::mt::TagDun* b = SquadAt(2, 1, 1);
    rask::mt::TagDun* other = SquadAt(3, 1, 2);
    // The list holds the squads themselves and does not look them up by key again. Later commands
    // therefore still reach both after their side has changed from 1 to 6.
    Run("SC_TAGLIST_ASSIGN(5, 1) SC_TAGLIST_FLAG_SET(0, 0x1) SC_TAGLIST_SET_BELONG(0, 6) SC_TAGLIST_ACTNUM_SET(0, 0) "
        "SC_TAGLIST_PIECE_COL_SET(0, 1)");
    for (rask::mt::TagDun* tag : {a, b}) {
        EXPECT_NE(tag->State().stateFlags & (1u << 12), 0u) << "flag mask 0x1 is flags bit 12";
        EXPECT_EQ(tag->State().side, 6);
        EXPECT_EQ(tag->Unit()->GetGroupRecord()->side, 6);
        // Mask 0x18 covers the two bits that hold the remaining actions. Setting 0 clears them,
        // and calling the command without a number below restores the full count.
        EXPECT_EQ(tag->State().stateFlags & 0x18u, 0u) << "no actions left";
        EXPECT_NE(tag->State().stateFlags & 0x20u, 0u) << "not selectable";
    }
    EXPECT_EQ(other->State().side, 2);
    EXPECT_EQ(other->State().stateFlags & 0x20u, 0u);
    Run("SC_TAGLIST_FLAG_SET(0, 0x1, 0) SC_TAGLIST_ACTNUM_SET(0) SC_TAGLIST_PIECE_COL_SET(0, 0)");
    EXPECT_EQ(a->State().stateFlags & (1u << 12), 0u);
    EXPECT_NE(a->State().stateFlags & 0x18u, 0u) << "its full action count";
    EXPECT_EQ(a->State().stateFlags & 0x20u, 0u);

    // The second argument 1 takes the assigned squad out of the list, so the next call finds b at
    // the front. The result is the tag-control slot, or -1 when the number names no list.
    Run("s = SC_TAGLIST_ASSIGN_TO_TAGCTRL(0, 1) t = SC_TAGLIST_ASSIGN_TO_TAGCTRL(0) n = SC_TAGLIST_ASSIGN_TO_TAGCTRL(5)");
    EXPECT_EQ(Global("s"), 0);
    EXPECT_EQ(GetTagCtrlTag(0), a);
    EXPECT_EQ(Global("t"), 1);
    EXPECT_EQ(GetTagCtrlTag(1), b) << "a left the list";
    EXPECT_EQ(Global("n"), -1);
}

TEST_F(TaglistCommandsTest, UnitValuesChangeForEachSlotZeroUnit) {
    rask::mt::TagDun* a = SquadAt(1, 1, 1);
    rask::mt::TagDun* b = SquadAt(2, 1, 1);
    // The arguments are list, value, operation and operand. HP goes to 0 first so that the later
    // call on list 9 would show up as a refill if it reached these units.
    Run("SC_TAGLIST_ASSIGN(5, 1) SC_TAGLIST_PARAM_CTRL(0, 0, 3, 0)");
    EXPECT_EQ(GetHp(a->Unit()), 0) << "HP op 3 with 0";
    EXPECT_EQ(GetHp(b->Unit()), 0);
    const int32_t willBefore = 100;
    for (rask::mt::TagDun* tag : {a, b}) vela::mt::PilotRecordOf(tag->Unit())->will = willBefore;
    // Value 16 is the will and operation 0 adds, so 100 becomes 105.
    Run("SC_TAGLIST_PARAM_CTRL(0, 16, 0, 5) SC_TAGLIST_SET_SPWP(0, 2) SC_TAGLIST_SET_SPWP(0, 7, 1, 1) "
        "SC_TAGLIST_PARAM_CTRL(9, 0, 4, 0)");
    for (rask::mt::TagDun* tag : {a, b}) {
        EXPECT_EQ(vela::mt::PilotRecordOf(tag->Unit())->will, willBefore + 5);
        EXPECT_EQ(GetRobotAilmentLevel(tag->Unit()->robot, 2), 2) << "ailment 2 on the robot";
        EXPECT_EQ(GetRobotAilmentLevel(tag->Unit()->robot, 7), 0) << "a fourth argument of 1 sets nothing";
        EXPECT_EQ(GetHp(tag->Unit()), 0) << "no list: nothing refilled";
    }
    // Clearing a spirit's effect takes its bit off every member's pilot.
    for (rask::mt::TagDun* tag : {a, b}) vela::mt::PilotRecordOf(tag->Unit())->activeSpiritFlags = SpiritFlagMask(4);
    // The flags held nothing but the bit of spirit 4, so clearing that spirit must leave exactly
    // 0.
    Run("SC_TAGLIST_SP_REFLECT(0, 0, 4)");
    for (rask::mt::TagDun* tag : {a, b}) EXPECT_EQ(vela::mt::PilotRecordOf(tag->Unit())->activeSpiritFlags, 0u);
}

}  // namespace
