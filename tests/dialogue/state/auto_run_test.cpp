// Auto-advance: the waits of the speed levels, pausing, the speed cycle, the keys and the text wait.
#include "dialogue/state/auto_run.h"

#include <gtest/gtest.h>

#include <string>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "dialogue/state/global_stuff.h"

namespace {

using MtA::AutoRun;
using MtA::AutoRunIndicator;

// AutoRun is a singleton that keeps its level, count and pause between calls, so Reset destroys it
// before and after each test. The tests drive it one Update per frame and read the wait as a
// number of updates.
class AutoRunTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        AutoRun::DestroyInstance();
        MtA::GlobalStuff::DestroyInstance();
        // A case that switches input off switches the mouse record off with it: both are given back on.
        GetInputManager().SetEnabled(true);
        // Comes after input is back on, and leaves no key pressed for the next test.
        SetTriggered(0);
    }
    static void SetTriggered(uint64_t bits) {
        InputManager& input = GetInputManager();
        // The key queries answer false while input is off, so a pressed key needs this set as
        // well.
        input.enabled = 1;
        input.triggered = bits;
    }
    // The 1 is 64 bits wide before the shift, so action numbers above 31 still give the right bit.
    static uint64_t Bit(int action) { return uint64_t{1} << action; }
    // Switched on the way the script engine does, stepped to `level`, the wait of a new line started.
    static AutoRun& OnAtLevel(int32_t level) {
        AutoRun& run = *AutoRun::Instance();
        // Start comes first because SpeedUp leaves an inactive object at level 0. Start itself
        // begins at level 0, so `level` equals the number of steps, up to 4; a fifth step would
        // wrap to 0.
        run.Start(-1);
        for (int32_t i = 0; i < level; ++i) run.SpeedUp();
        run.SetElapsed(-1);
        return run;
    }
    // The number of the update that first answers true, 0 when none of `limit` does.
    static int32_t FramesUntilTimeUp(AutoRun& run, int32_t limit) {
        // Counting from 1 keeps 0 free to mean that no update fired.
        for (int32_t frame = 1; frame <= limit; ++frame) {
            if (run.Update(true)) return frame;
        }
        return 0;
    }
};

TEST_F(AutoRunTest, EachLevelWaitsItsFramesFromTheLastSetElapsedAndFiresOnce) {
    struct Case {
        int32_t level;
        int32_t frames;
    };
    // The wait is 300 frames less 60 for each level: level 1 gives 240 and level 4 gives 60. The
    // limit of 300 is longer than all four.
    for (const Case c : {Case{1, 240}, Case{2, 180}, Case{3, 120}, Case{4, 60}}) {
        AutoRun& run = OnAtLevel(c.level);
        EXPECT_EQ(FramesUntilTimeUp(run, 300), c.frames) << "level " << c.level;
        EXPECT_TRUE(run.IsTimeUp());
        EXPECT_EQ(FramesUntilTimeUp(run, 300), 0) << "no second firing before the next line, level " << c.level;
        // A new line: the wait starts over.
        run.SetElapsed(-1);
        EXPECT_FALSE(run.IsTimeUp());
        EXPECT_EQ(FramesUntilTimeUp(run, 300), c.frames) << "level " << c.level;
        // The next case needs a new object at level 0. `run` refers to the destroyed one from here
        // on, and OnAtLevel fetches the instance again.
        AutoRun::DestroyInstance();
    }
}

TEST_F(AutoRunTest, LevelZeroAndAnInactiveObjectNeverCount) {
    AutoRun& run = *AutoRun::Instance();
    EXPECT_FALSE(run.Update(true));
    EXPECT_EQ(run.SpeedUp(), 0);
    EXPECT_EQ(run.SpeedDown(), 0);
    // Ignored while inactive: the count stays 0 instead of becoming 30.
    run.SetElapsed(30);
    EXPECT_EQ(run.GetElapsed(), 0);
    run.Start(-5);
    EXPECT_EQ(run.GetElapsed(), 0) << "a negative start counts from 0";
    EXPECT_EQ(FramesUntilTimeUp(run, 300), 0) << "started at level 0: not counting";
    EXPECT_EQ(run.GetElapsed(), 0);
    EXPECT_FALSE(run.IsTimeUp());
}

TEST_F(AutoRunTest, APauseFreezesTheWaitAndAResumeGoesOnFromTheSameCount) {
    AutoRun& run = OnAtLevel(4);
    // Update counts a frame with false as well, as the elapsed 20 below shows.
    for (int i = 0; i < 20; ++i) run.Update(false);
    run.Pause();
    EXPECT_EQ(FramesUntilTimeUp(run, 100), 0);
    EXPECT_EQ(run.GetElapsed(), 20);
    run.Resume();
    // Level 4 waits 60 frames and 20 had passed before the pause, so 40 remain.
    EXPECT_EQ(FramesUntilTimeUp(run, 100), 40);
}

TEST_F(AutoRunTest, SpeedStepsWrapBothWaysAndStopTurnsEverythingOff) {
    AutoRun& run = OnAtLevel(0);
    std::string up;
    // Five levels, 0 to 4, so five steps either way return to 0: up passes 4 and wraps to 0, down
    // goes from 0 straight to 4.
    for (int i = 0; i < 5; ++i) up += std::to_string(run.SpeedUp());
    EXPECT_EQ(up, "12340");
    std::string down;
    for (int i = 0; i < 5; ++i) down += std::to_string(run.SpeedDown());
    EXPECT_EQ(down, "43210");
    // Raises the level to 1 and pauses, so that Stop has both to clear.
    run.SpeedUp();
    run.Pause();
    run.Stop();
    EXPECT_FALSE(run.IsActive());
    EXPECT_EQ(run.GetSpeedLevel(), 0);
    EXPECT_FALSE(run.IsPaused());
    run.Start(0);
    EXPECT_EQ(run.GetSpeedLevel(), 0) << "a start is at level 0 again";
}

TEST_F(AutoRunTest, WouldTurnOffLooksOneStepAheadAndLeavesTheLevel) {
    struct Case {
        int32_t level;
        bool slower;
        bool faster;
        bool turnsOff;
    };
    const Case cases[] = {
        {1, true, false, true},  {1, false, true, false}, {4, false, true, true},  {4, true, false, false},
        {2, true, false, false}, {1, true, true, false},  {4, true, true, false}, {1, false, false, false},
    };
    // Turning off means the next step would land on level 0: slower from 1, or faster from 4,
    // which wraps. Slower from 2 only reaches 1, and both keys together cancel out.
    for (const Case& c : cases) {
        AutoRun& run = OnAtLevel(c.level);
        EXPECT_EQ(run.WouldTurnOff(c.slower, c.faster), c.turnsOff)
            << "level " << c.level << " slower " << c.slower << " faster " << c.faster;
        EXPECT_EQ(run.GetSpeedLevel(), c.level);
        AutoRun::DestroyInstance();
    }
    EXPECT_FALSE(AutoRun::Instance()->WouldTurnOff(true, false)) << "inactive";
}

TEST_F(AutoRunTest, TheKeysOfAFrame) {
    AutoRun& run = *AutoRun::Instance();
    struct Case {
        uint64_t bits;
        bool speedKey;
        bool faster;
        bool slower;
        bool autoAction;
    };
    const Case cases[] = {
        {0, false, false, false, false},
        {Bit(kActionSkipFaster), true, true, false, false},
        {Bit(kActionSkipSlower), true, false, true, false},
        {Bit(kActionAnyInput), false, false, false, true},
        {Bit(kActionAnyInput) | Bit(kActionSkipFaster), true, true, false, false},
        {Bit(kActionAnyInput) | Bit(kActionSkipFaster) | Bit(kActionSkipSlower), true, true, true, false},
    };
    // A speed key pressed in the same frame takes precedence: the any-input bit alone is the auto
    // action, but together with faster or slower it is not.
    for (const Case& c : cases) {
        SetTriggered(c.bits);
        EXPECT_EQ(run.IsSpeedKeyTriggered(), c.speedKey) << c.bits;
        EXPECT_EQ(run.IsFasterTriggered(), c.faster) << c.bits;
        EXPECT_EQ(run.IsSlowerTriggered(), c.slower) << c.bits;
        EXPECT_EQ(run.IsAutoActionTriggered(), c.autoAction) << c.bits;
    }
    SetTriggered(Bit(kActionAnyInput));
    // Must follow SetTriggered, which switches input on again.
    GetInputManager().SetEnabled(false);
    EXPECT_FALSE(run.IsAutoActionTriggered()) << "input disabled";
}

TEST_F(AutoRunTest, TheTextWaitIsTwelveFramesPerTwoBytesAndAtLeastASecond) {
    AutoRun& run = *AutoRun::Instance();
    // 90 bytes are 45 pairs, and 45 times 12 is 540 frames. The four bytes of "abcd" give only 24,
    // which is raised to 60. A single byte makes no pair and is refused.
    EXPECT_TRUE(run.SetWaitForText(std::string(90, 'a').c_str()));
    EXPECT_EQ(run.GetCounter(), 540);
    EXPECT_TRUE(run.SetWaitForText("abcd"));
    EXPECT_EQ(run.GetCounter(), 60);
    EXPECT_FALSE(run.SetWaitForText("a"));
    EXPECT_FALSE(run.SetWaitForText(nullptr));
    EXPECT_EQ(run.GetCounter(), 60) << "refused texts leave the counter";
}

TEST_F(AutoRunTest, TheIndicatorSitsWhereTheModeSaysAndFollowsTheOperations) {
    EXPECT_EQ(AutoRun::Instance()->Indicator(), nullptr);
    AutoRun::Instance()->HideIndicator();
    AutoRun::Instance()->DimIndicator();
    EXPECT_EQ(AutoRun::Instance()->Indicator(), nullptr) << "flag operations do not create it";

    // The mode is set before the indicator first exists, since its placement depends on the mode.
    MtA::GlobalStuff::Instance()->SetMode(MtA::kPersonModeSDemo);
    AutoRun& run = OnAtLevel(2);
    const AutoRunIndicator* indicator = run.Indicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->Placement().x, 2004.0f);
    EXPECT_EQ(indicator->Placement().depth, 16776955.0f);
    // The period is the level's wait in milliseconds at 60 frames a second: 180 frames are 3000,
    // and the 30 updates below are 500.
    EXPECT_EQ(indicator->Period(), 3000u) << "180 frames";

    run.StartIndicatorSweep();
    EXPECT_TRUE(indicator->Has(AutoRunIndicator::kRunning | AutoRunIndicator::kSweepStarted));
    for (int i = 0; i < 30; ++i) run.Update(true);
    EXPECT_EQ(indicator->Time(), 500u) << "30 frames";
    // Starting a new line's wait also puts the indicator back to 0, so the two stay in step.
    run.SetElapsed(-1);
    EXPECT_EQ(indicator->Time(), 0u);
    run.StartIndicatorPulse();
    EXPECT_FALSE(indicator->Has(AutoRunIndicator::kSweepStarted));
    EXPECT_EQ(indicator->Period(), AutoRunIndicator::kPulsePeriod);
    run.DimIndicator();
    run.HideIndicator();
    EXPECT_TRUE(indicator->Has(AutoRunIndicator::kDimmed | AutoRunIndicator::kHidden));
    run.UndimIndicator();
    run.ShowIndicator();
    // The flags are asked for one at a time, so that each is shown to be cleared.
    EXPECT_FALSE(indicator->Has(AutoRunIndicator::kDimmed));
    EXPECT_FALSE(indicator->Has(AutoRunIndicator::kHidden));
}

}  // namespace
