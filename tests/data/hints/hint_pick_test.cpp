// The weighted random hint: which hints may be drawn, the story stage that picks the weights, and the walk over
// the running total with the game's seeded generator.
#include "data/hints/hint_pick.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "data/hints/hint_table.h"
#include "platform/os/random.h"
#include "support/hint_rows.h"

namespace {

constexpr HintCondition kOpen{-1, 0};
constexpr HintCondition kNever{30, 1};  // game flag 30 stays clear in these tests

HintRecord Row(int32_t id, HintCondition first, HintCondition second, int32_t stage = 0, int32_t weight = 1) {
    HintRecord row{"hint", id, 0, {first, second}, {}};
    row.weights[stage] = weight;
    return row;
}

class HintPickTest : public testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override {
        Clear();
        ResetHintTable();
    }
    static void Clear() {
        testsupport::BlankHintRows();
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
        GetInputManager().activeFamily = InputDeviceFamily::KeyboardMouse;
        plat::os::GameRandom().Seed(1);
    }
};

// One hint in the table, weighted for stage 0: drawn (as its number, 7) when eligible, -1 when not.
TEST_F(HintPickTest, EligibilityByConditionsIdsAndDevice) {
    struct Case {
        const char* what;
        HintRecord row;
        InputDeviceFamily family;
        int32_t flagSet;  // -1: none
        bool drawn;
    };
    const Case cases[] = {
        {"first condition open", Row(3, kOpen, kNever), InputDeviceFamily::KeyboardMouse, -1, true},
        {"second condition open", Row(3, kNever, kOpen), InputDeviceFamily::KeyboardMouse, -1, true},
        {"neither condition holds", Row(3, kNever, kNever), InputDeviceFamily::KeyboardMouse, -1, false},
        {"flag equals its value 1", Row(3, {40, 1}, kNever), InputDeviceFamily::KeyboardMouse, 40, true},
        {"flag 40 is 1, not 0", Row(3, {40, 0}, kNever), InputDeviceFamily::KeyboardMouse, 40, false},
        {"clear flag equals value 0", Row(3, {40, 0}, kNever), InputDeviceFamily::KeyboardMouse, -1, true},
        {"id 101 never", Row(101, kOpen, kOpen), InputDeviceFamily::PadXInput, -1, false},
        {"id 105 never", Row(105, kOpen, kOpen), InputDeviceFamily::PadPS4, -1, false},
        {"pad hint on keyboard", Row(21, kOpen, kOpen), InputDeviceFamily::KeyboardMouse, -1, false},
        {"pad hint without input", Row(99, kOpen, kOpen), InputDeviceFamily::NoInput, -1, false},
        {"pad hint on a pad", Row(83, kOpen, kOpen), InputDeviceFamily::PadXInput, -1, true},
        {"pad hint on a Steam pad", Row(7, kOpen, kOpen), InputDeviceFamily::SteamGeneric, -1, true},
        {"id 8 on keyboard", Row(8, kOpen, kOpen), InputDeviceFamily::KeyboardMouse, -1, true},
        {"weight 0 at the stage", Row(3, kOpen, kOpen, 0, 0), InputDeviceFamily::PadXInput, -1, false},
        {"weight only at stage 1", Row(3, kOpen, kOpen, 1, 5), InputDeviceFamily::PadXInput, -1, false},
        {"negative weight", Row(3, kOpen, kOpen, 0, -4), InputDeviceFamily::PadXInput, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        ASSERT_TRUE(SetHintRecord(7, c.row));
        GetInputManager().activeFamily = c.family;
        if (c.flagSet >= 0) GameFlagSet(c.flagSet);
        EXPECT_EQ(PickRandomHint(), c.drawn ? 7 : -1);
    }
}

TEST_F(HintPickTest, AnEmptyTableGivesMinusOne) { EXPECT_EQ(PickRandomHint(), -1); }

// The highest of flags 21..28 that is set names the stage; flag 20 is no stage.
TEST_F(HintPickTest, StoryStageIsTheHighestStoryFlag) {
    struct Case {
        std::initializer_list<int32_t> flags;
        int32_t stage;
    };
    const Case cases[] = {{{}, 0}, {{20}, 0}, {{21}, 1}, {{21, 24}, 4}, {{24, 22}, 4}, {{28}, 8}, {{29}, 0}};
    for (const Case& c : cases) {
        Clear();
        for (const int32_t flag : c.flags) GameFlagSet(flag);
        EXPECT_EQ(GetHintStoryStage(), c.stage) << "first flag " << (c.flags.size() ? *c.flags.begin() : -1);
    }
    // The stage picks the weights: hint 2 is weighted for stage 4 only, hint 9 for stage 0 only.
    Clear();
    ASSERT_TRUE(SetHintRecord(2, Row(3, kOpen, kOpen, 4, 6)));
    ASSERT_TRUE(SetHintRecord(9, Row(4, kOpen, kOpen, 0, 6)));
    EXPECT_EQ(PickRandomHint(), 9);
    GameFlagSet(21);
    EXPECT_EQ(PickRandomHint(), -1) << "stage 1 weighs neither";
    GameFlagSet(24);
    EXPECT_EQ(PickRandomHint(), 2);
}

// Hints 10 (weight 3), 20 (weight 0), 30 (weight 5); an ineligible heavy hint 0 adds nothing to the sum of 8.
// Seed 1 draws 41, 18467, 6334, 26500, 19169: r = 1, 3, 6, 4, 1. r = 3 equals hint 10's total, so it passes on,
// over hint 20's unchanged total, to hint 30.
TEST_F(HintPickTest, TheDrawWalksTheRunningTotal) {
    ASSERT_TRUE(SetHintRecord(0, Row(101, kOpen, kOpen, 0, 1000)));
    ASSERT_TRUE(SetHintRecord(10, Row(1, kOpen, kOpen, 0, 3)));
    ASSERT_TRUE(SetHintRecord(20, Row(2, kOpen, kOpen, 0, 0)));
    ASSERT_TRUE(SetHintRecord(30, Row(3, kOpen, kOpen, 0, 5)));
    for (const int32_t expected : {10, 30, 30, 30, 10}) EXPECT_EQ(PickRandomHint(), expected);
}

// A sum too small to draw from gives -1 and leaves the generator untouched.
TEST_F(HintPickTest, NoDrawWhenTheSumIsNotPositive) {
    ASSERT_TRUE(SetHintRecord(1, Row(1, kOpen, kOpen, 0, 2)));
    ASSERT_TRUE(SetHintRecord(2, Row(2, kOpen, kOpen, 0, -2)));
    EXPECT_EQ(PickRandomHint(), -1);
    EXPECT_EQ(plat::os::GameRandom().Next(), 41) << "the first number of seed 1 is still to come";
}

// The game's own rows: hint n is scene n + 1, in band n * 9 / 132 of the story (hints 0..14 open from the start,
// 15..29 once flag 21 is set, ... 118..131 once flag 28 is). Over many draws at a stage only unlocked hints of that
// stage or earlier bands come, never the scenes 101 and 105 (hints 100 and 104) nor, on the keyboard, the pad hints
// (hints 6, 20, 21, 82, 87 and 98).
TEST_F(HintPickTest, TheGameRowsDrawTheStagesUnlockedHints) {
    struct Case {
        int32_t storyFlags;  // flags 21 .. 20 + storyFlags set
        InputDeviceFamily family;
        int32_t lastHint;
        std::vector<int32_t> never;
    };
    const Case cases[] = {
        {0, InputDeviceFamily::KeyboardMouse, 14, {6}},
        {0, InputDeviceFamily::PadXInput, 14, {}},
        {2, InputDeviceFamily::KeyboardMouse, 43, {6, 20, 21}},
        {8, InputDeviceFamily::NoInput, 131, {6, 20, 21, 82, 87, 98, 100, 104}},
        {8, InputDeviceFamily::PadPS4, 131, {100, 104}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.storyFlags << " story flags, family " << static_cast<int>(c.family));
        ResetHintTable();
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
        for (int32_t flag = 21; flag <= 20 + c.storyFlags; ++flag) GameFlagSet(flag);
        GetInputManager().activeFamily = c.family;
        std::vector<int> drawn(kHintCount, 0);
        for (int i = 0; i < 4000; ++i) {
            const int32_t n = PickRandomHint();
            ASSERT_GE(n, 0);
            ASSERT_LE(n, c.lastHint);
            ++drawn[static_cast<std::size_t>(n)];
        }
        for (const int32_t n : c.never) EXPECT_EQ(drawn[static_cast<std::size_t>(n)], 0) << n;
        EXPECT_GT(drawn[static_cast<std::size_t>(c.lastHint)], 0) << "the stage's own band is drawn";
        EXPECT_GT(drawn[0], 0) << "so are the first band's hints";
    }
}

}  // namespace
