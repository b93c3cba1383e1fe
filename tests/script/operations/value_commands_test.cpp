// The money, chip, game flag, local flag, DN point, playthrough flag and payment commands run as an event's script
// against the progress record and the stage's records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/progress/game_progress.h"
#include "script/commands/local_flag_commands.h"
#include "script/commands/value_commands.h"
#include "map/providers/event_stage_record.h"
#include "script/flow/event_flags.h"
#include "script/flow/local_flags.h"
#include "script/mapview/script_runner.h"
#include "rules/providers/operation_display.h"
#include "app/input/input_manager.h"
#include "intermission/seams/tac_state.h"
#include "unitdev/rules/tac_customise.h"
#include "save/screens/save_message_box.h"
#include "support/save_box_answer.h"

namespace {

// Clear runs before and after a test, since money, flags and the stage record are global. A test
// whose rows would add to each other's results, such as the DN point awards, also calls it between
// them.
class ValueCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        Clear();
        ASSERT_TRUE(script_.Open());
    }
    void TearDown() override { Clear(); }
    static void Clear() {
        GetGameProgress() = GameProgress{};
        ResetEventStageRecord();
        ClearLocalBlock();
        InitTacState(GetTacState());
        okEveryFrame_ = false;
        testsupport::ResetSaveBox();
    }

    // With okEveryFrame_ "Ok" stays pressed (the payment's dialogs are answered as soon as they take input).
    static void NoFrameEnd() {
        testsupport::SaveBoxFrameEnd();
        if (okEveryFrame_) GetInputManager().triggered |= 1;
    }
    // Static because the runner takes NoFrameEnd as a plain function, which has no fixture object
    // to read it from.
    static inline bool okEveryFrame_ = false;
    mapviewtest::ScriptRunner script_{NoFrameEnd};
};

TEST_F(ValueCommandsTest, MoneyAddsWithFloorStageCountAndAccumulation) {
    struct Case {
        const char* call;
        int32_t money, stageGain, carry;  // before
        int32_t expectedMoney, expectedStageGain, expectedCarry;
    };
    // Arguments left out count as 1. In the first row 300 - 500 would be -200, and all three
    // counters stop at 0. In the last, 5 + 999999999 passes the cap, so money and accumulated
    // money stay at 999999999. With stage count 0 only the stage gain keeps its value: 50 stays
    // while 200 + 1000 gives 1200.
    const Case cases[] = {
        {"SC_MONEY_ADD(-500)", 300, 300, 300, 0, 0, 0},
        {"SC_MONEY_ADD(1000, 0)", 200, 50, 200, 1200, 50, 1200},
        {"SC_MONEY_ADD(1000, 1)", 200, 50, 200, 1200, 1050, 1200},
        // Accumulate 0 leaves the accumulated counter where it is (it never falls below the money).
        {"SC_MONEY_ADD(200, 1, 0)", 100, 0, 5000, 300, 200, 5000},
        {"SC_MONEY_ADD(200, 1, 1)", 100, 0, 5000, 300, 200, 5200},
        // Accumulate is only read after a stage count: nil there keeps the default.
        {"SC_MONEY_ADD(200, nil, 0)", 100, 0, 5000, 300, 200, 5200},
        {"SC_MONEY_ADD(999999999)", 5, 0, 5, 999999999, 999999999, 999999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        GameProgress& progress = GetGameProgress();
        progress.money = c.money;
        progress.stageMoneyGain = c.stageGain;
        progress.carryMoney = c.carry;
        script_.Run(std::string(c.call) + " m = SC_MONEY_GET()");
        EXPECT_EQ(progress.money, c.expectedMoney);
        EXPECT_EQ(progress.stageMoneyGain, c.expectedStageGain);
        EXPECT_EQ(progress.carryMoney, c.expectedCarry);
        EXPECT_EQ(script_.Global("m"), c.expectedMoney);
    }
}

TEST_F(ValueCommandsTest, ChipsAddToEveryCounterAndStageCountZeroLeavesTheStageCounter) {
    GameProgress& progress = GetGameProgress();
    progress.chips = 100;
    progress.carryChips = 100;
    progress.stageChipGain = 40;
    script_.Run("SC_ZCHIP_ADD(-150, 0)");
    EXPECT_EQ(progress.chips, 0);
    EXPECT_EQ(progress.carryChips, 0);
    EXPECT_EQ(progress.stageChipGain, 40);
    // The first call brings the totals from 0 to the cap of 99999999, and the second must leave
    // them there. The stage counter begins at 40 and is held at the same cap.
    script_.Run("SC_ZCHIP_ADD(99999999) SC_ZCHIP_ADD(5)");
    EXPECT_EQ(progress.chips, 99999999);
    EXPECT_EQ(progress.carryChips, 99999999);
    EXPECT_EQ(progress.stageChipGain, 99999999);
}

TEST_F(ValueCommandsTest, GameFlagsOutsideTheScriptRangeAreRefused) {
    // Flag 1158 is the last one a script may set. Both forms of the call are covered: flag 8
    // without a value is set just like flag 7 with 1.
    script_.Run("SC_GFLAG_SET(1158) SC_GFLAG_SET(1159) SC_GFLAG_SET(-1) SC_GFLAG_SET(7, 1) SC_GFLAG_SET(8)");
    EXPECT_EQ(GameFlagGet(1158), 1);
    EXPECT_EQ(GameFlagGet(1159), 0);  // a flag of the record, but not one scripts may name
    EXPECT_EQ(GameFlagGet(7), 1);
    GameFlagSet(1160);
    // Flag 1160 was set directly above, yet the script reads 0. The last two checks show the same
    // split outside scripts: GetGameFlagChecked applies the range and GameFlagGet reads the record
    // as it is.
    script_.Run("a = SC_GFLAG_GET(1158) b = SC_GFLAG_GET(1160) c = SC_GFLAG_GET(-5) SC_GFLAG_SET(7, 2) "
                "SC_GFLAG_SET(8, 0) d = SC_GFLAG_GET(7) e = SC_GFLAG_GET(8)");
    EXPECT_EQ(script_.Global("a"), 1);
    EXPECT_EQ(script_.Global("b"), 0);
    EXPECT_EQ(script_.Global("c"), 0);
    EXPECT_EQ(script_.Global("d"), 0);  // any value but 1 clears
    EXPECT_EQ(script_.Global("e"), 0);
    EXPECT_EQ(GetGameFlagChecked(1160), 0);
    EXPECT_EQ(GameFlagGet(1160), 1);
}

TEST_F(ValueCommandsTest, DnPointGetReadsTheCounter) {
    GetGameProgress().pointCounter = 12;
    script_.Run("n = SC_DN_POINT_GET()");
    EXPECT_EQ(script_.Global("n"), 12);
}

TEST_F(ValueCommandsTest, LocalFlagsSetGetAndCheckPairs) {
    // The calls run in order, so flag 12 is set and then cleared by the 2. Flag 959 is the last of
    // the 960. The rows below use what this leaves: 10 and 11 set, 12 clear.
    script_.Run("SC_LFLAG_SET(10) SC_LFLAG_SET(11, 1) SC_LFLAG_SET(12, 1) SC_LFLAG_SET(12, 2) SC_LFLAG_SET(959) "
                "SC_LFLAG_SET(960) a = SC_LFLAG_GET(10) b = SC_LFLAG_GET(12) c = SC_LFLAG_GET(960)");
    EXPECT_EQ(script_.Global("a"), 1);
    EXPECT_EQ(script_.Global("b"), 0);  // any value but 1 clears
    EXPECT_EQ(script_.Global("c"), 0);  // outside the 960 flags: nothing written, 0 read
    EXPECT_EQ(GetLocalFlag(959), 1);

    struct Case {
        const char* call;
        int32_t expected;
    };
    // The arguments are read as pairs of flag and expected value, and all pairs have to hold; with
    // no pair the result is 1. In the fifth row 12 is clear as expected and -1 then ends the list,
    // so the pair 10, 0, which would fail, is not reached.
    const Case cases[] = {
        {"SC_LFLAG_CHK()", 1},
        {"SC_LFLAG_CHK(10, 1, 11)", 1},       // a missing last expected value counts as 1
        {"SC_LFLAG_CHK(10, 1, 12)", 0},
        {"SC_LFLAG_CHK(10, 0, -1, 1, 12)", 0},  // -1 ends the pairs: only flag 10 is checked
        {"SC_LFLAG_CHK(12, 0, -1, 1, 10, 0)", 1},
        {"SC_LFLAG_CHK(12, 0, 10, 1, 11, 1)", 1},
        {"SC_LFLAG_CHK(12, 0, 10, 1, 11, 0)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        script_.Run(std::string("r = ") + c.call);
        EXPECT_EQ(script_.Global("r"), c.expected);
    }
}

TEST_F(ValueCommandsTest, EventStartNeedsUnstartedEventsTheRequiredOneAndTheFlagState) {
    MarkEventStarted(3);
    GameFlagSet(40);
    GameFlagSet(1160);  // a flag of the record that scripts may not name
    struct Case {
        const char* label;
        // The five values are the event, a second event, the required event, a flag and its
        // expected state; -1 leaves a condition out. The first two must not have started, the
        // required one must have.
        EventConditionRecord record;
        bool expected;
    };
    // The expected state counts only as zero or non-zero: 7 asks for a set flag, and 41 is clear,
    // so the start is refused. Flag 1160 is set in the record but reads as clear, which matches
    // the expected 0.
    const Case cases[] = {
        {"fresh event", {5, -1, -1, -1, 0}, true},
        {"event started", {3, -1, -1, -1, 0}, false},
        {"second event started", {5, 3, -1, -1, 0}, false},
        {"second event not started", {5, 6, -1, -1, 0}, true},
        {"required event started", {5, -1, 3, -1, 0}, true},
        {"required event not started", {5, -1, 6, -1, 0}, false},
        {"flag set, expected set", {5, -1, -1, 40, 1}, true},
        {"flag set, expected clear", {5, -1, -1, 40, 0}, false},
        {"flag clear, expected clear", {5, -1, -1, 41, 0}, true},
        {"flag clear, expected set (any non-zero)", {5, -1, -1, 41, 7}, false},
        {"flag beyond the script range reads clear", {5, -1, -1, 1160, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(IsEventStartAllowed(c.record), c.expected);
    }
}

TEST_F(ValueCommandsTest, DnPointAwardedOnceAStageAndNeverOnBeginnerOrReplay) {
    struct Case {
        const char* label;
        uint8_t gameMode;
        uint32_t stageFlags;
        int32_t dnPointState;
        int32_t calls;
        int32_t expectedMoney, expectedPoints;
    };
    // An award is 10000 money and one point. Called twice it still gives one, because the first
    // call marks the stage; the marks are the two bits checked at the end of the loop.
    const Case cases[] = {
        {"normal, twice", 0, 0, 0, 2, 10000, 1},
        {"hard", 1, 0, 0, 1, 10000, 1},
        {"beginner", 2, 0, 0, 1, 0, 0},
        {"replay after a game over", 0, kStageFlagGameOverReplay, 0, 1, 0, 0},
        {"already obtained", 0, 0, kDnPointObtained, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each row writes its own stage record, but money and points would add up: without this
        // the "hard" row would end at 20000.
        Clear();
        GetGameProgress().gameMode = c.gameMode;
        GetEventStageRecord().stageFlags = c.stageFlags;
        GetEventStageRecord().dnPointState = c.dnPointState;
        std::string body;
        for (int i = 0; i < c.calls; ++i) body += "SC_DN_POINT_ADD(0) ";
        EXPECT_EQ(script_.Run(body), 0);  // show 0 never blocks
        const GameProgress& progress = GetGameProgress();
        EXPECT_EQ(progress.money, c.expectedMoney);
        EXPECT_EQ(progress.stageMoneyGain, c.expectedMoney);
        EXPECT_EQ(progress.carryMoney, c.expectedMoney);
        EXPECT_EQ(progress.pointCounter, c.expectedPoints);
        const bool awarded = c.expectedPoints > 0;
        EXPECT_EQ((GetEventStageRecord().stageFlags & kStageFlagDnPointAwarded) != 0, awarded);
        EXPECT_EQ((GetEventStageRecord().dnPointState & kDnPointObtained) != 0, awarded || c.dnPointState != 0);
    }
}

TEST_F(ValueCommandsTest, DnPointNoticeWaitsForTheBoxThenFifteenFrames) {
    testsupport::ArmSaveBoxConfirm(3);
    // The box stays open for 3 polls and closes on the 4th; 15 frames follow, then the emblem check ends it.
    EXPECT_EQ(script_.Run("SC_DN_POINT_ADD()"), 4 + 15 + 1);
    EXPECT_STREQ(GetSaveMessageBox().lines[0].data(), "文字列は要らない");
    EXPECT_EQ(GetSaveMessageBox().open, 0);
    EXPECT_EQ(GetGameProgress().pointCounter, 1);
    // Nothing to award the second time: no box, no wait.
    testsupport::ResetSaveBox();
    // No Clear comes between the calls, so the point from the first is still recorded and this one
    // is refused. The save box was reset, so an empty first line shows that none was opened.
    EXPECT_EQ(script_.Run("SC_DN_POINT_ADD(1)"), 0);
    EXPECT_EQ(GetSaveMessageBox().lines[0][0], '\0');
}

TEST_F(ValueCommandsTest, PlaythroughFlagSetsFlag33AndItsProgressBit) {
    // Here 2 sets the flag, unlike SC_GFLAG_SET, where any value but 1 clears.
    script_.Run("SC_ZENOX_FLAG_SET(2)");
    EXPECT_EQ(GameFlagGet(33), 1);
    EXPECT_EQ(TestProgressBit32(13), 1);
    script_.Run("SC_ZENOX_FLAG_SET(0)");
    EXPECT_EQ(GameFlagGet(33), 0);
    EXPECT_EQ(TestProgressBit32(13), 1);  // the progress bit stays
}

TEST_F(ValueCommandsTest, PaymentWaitsForItsDialogsUnlessWithheldOrNotShown) {
    // A crystal payout of 10 credits: one dialog, answered Ok once it has opened.
    const auto crystalPayout = [] {
        // These two values are worth 10 credits, and they are written anew before each payment
        // call.
        GetTacState().obtained[4] = 1;
        GetTacState().damageTotal = 200;
    };
    crystalPayout();
    okEveryFrame_ = true;
    EXPECT_GT(script_.Run("SC_PAYMENT_B()"), 0) << "the script waits for the dialog";
    EXPECT_EQ(GetMoney(), 10);
    crystalPayout();
    EXPECT_EQ(script_.Run("SC_PAYMENT_B(0)"), 0) << "computed and added at once";
    EXPECT_EQ(GetMoney(), 20);
    crystalPayout();
    GetEventStageRecord().stageFlags |= kStageFlagNoDnPoint;  // bit 17 withholds the payment
    // A payout is due here as well, so the unchanged 20 shows that the flag held it back, not that
    // there was nothing to pay.
    EXPECT_EQ(script_.Run("SC_PAYMENT_B()"), 0);
    EXPECT_EQ(GetMoney(), 20);
}

}  // namespace
