// The line walk, the quadratic ease and the squads' battle words.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "map/camera/line_stepper.h"
#include "map/map_world.h"
#include "map/squad_battle_words.h"

namespace {

// Collects the points a walk reports until Step returns something other than 0. The starting point
// is not in the list, because the first Step call already moves on, and the call that ends the
// loop adds nothing.
std::vector<std::pair<int32_t, int32_t>> WalkLine(LineStepper& stepper) {
    std::vector<std::pair<int32_t, int32_t>> points;
    int32_t x = 0;
    int32_t y = 0;
    while (stepper.Step(x, y) == 0) points.emplace_back(x, y);
    return points;
}

TEST(LineStepperTest, TheDefaultCountWalksTheLongerAxisAndEndsOnThePoint) {
    LineStepper stepper;
    // A count of 0 takes one step per unit of the longer axis, here 5. The other axis moves 2 * i
    // / 5 with the fraction dropped: 0, 0, 1, 1, 2.
    stepper.Init(0, 0, 5, 2, 0);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}};
    EXPECT_EQ(WalkLine(stepper), expected);

    // After the last step: -1, the outputs untouched.
    int32_t x = 77;
    int32_t y = 88;
    EXPECT_EQ(stepper.Step(x, y), -1);
    EXPECT_EQ(x, 77);
    EXPECT_EQ(y, 88);
    EXPECT_FALSE(stepper.IsActive());

    // Backwards on both axes.
    stepper.Init(5, 2, 0, 0, -3);
    // A negative count also falls back to the longer axis. The offset is cut toward zero, so y
    // stays 2 until step 3, where -6 / 5 gives -1.
    const std::vector<std::pair<int32_t, int32_t>> back = {{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}};
    EXPECT_EQ(WalkLine(stepper), back);
}

TEST(LineStepperTest, MoreStepsThanTheAxisMovesStillEndOnThePoint) {
    LineStepper stepper;
    // With 8 steps for 3 pixels, x gains 3 * i / 8 cut to a whole number, so points repeat. The
    // single pixel of y comes only on step 8.
    stepper.Init(10, 20, 13, 19, 8);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{10, 20}, {10, 20}, {11, 20}, {11, 20},
                                                               {11, 20}, {12, 20}, {12, 20}, {13, 19}};
    EXPECT_EQ(WalkLine(stepper), expected);

    // A cursor step of one cell, 64 pixels in 8 steps: 8 pixels each.
    stepper.Init(32, 32, 96, 32, 8);
    const std::vector<std::pair<int32_t, int32_t>> cell = {{40, 32}, {48, 32}, {56, 32}, {64, 32},
                                                           {72, 32}, {80, 32}, {88, 32}, {96, 32}};
    EXPECT_EQ(WalkLine(stepper), cell);
}

TEST(LineStepperTest, AWalkFromAPointToItselfTakesOneStep) {
    LineStepper stepper;
    stepper.Init(7, -3, 7, -3, 0);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{7, -3}};
    EXPECT_EQ(WalkLine(stepper), expected);
    stepper.Stop();
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_EQ(stepper.Step(x, y), -1);
}

TEST(LineStepperTest, TheQuadraticEaseRunsFromStartToEnd) {
    // The end value is passed before the start value, then the total and the elapsed steps.
    EXPECT_FLOAT_EQ(EaseQuadratic(100.0f, 20.0f, 8, 0), 20.0f);
    EXPECT_FLOAT_EQ(EaseQuadratic(100.0f, 20.0f, 8, 4), 40.0f);  // 20 - 16 * -80 / 64
    EXPECT_FLOAT_EQ(EaseQuadratic(100.0f, 20.0f, 8, 8), 100.0f);
    // Total and elapsed are 16-bit values: 65544 is 8.
    EXPECT_FLOAT_EQ(EaseQuadratic(100.0f, 20.0f, 65544, 4), 40.0f);
    // With a total of 0 there is no ratio to form, and the result is the end value.
    EXPECT_FLOAT_EQ(EaseQuadratic(100.0f, 20.0f, 0, 0), 100.0f);
}

class SquadBattleWordsTest : public maptest::MapWorld {};

TEST_F(SquadBattleWordsTest, EverySquadInPlayLosesItsBattleWords) {
    EXPECT_EQ(ClearSquadBattleWords(), 0);
    rask::mt::TagDun* first = Squad(0, 1, 1);
    rask::mt::TagDun* second = Squad(4, 2, 2);
    first->State().battleWords[0] = 0x1122334455667788ull;
    first->State().battleWords[1] = 1;
    second->State().battleWords[1] = ~0ull;
    first->State().phaseBattleCount = 5;
    // Two squads are cleared yet the result is 1, so it is not a count of squads.
    EXPECT_EQ(ClearSquadBattleWords(), 1);
    EXPECT_EQ(first->State().battleWords[0], 0u);
    EXPECT_EQ(first->State().battleWords[1], 0u);
    EXPECT_EQ(second->State().battleWords[1], 0u);
    // Only the battle words are reset; the battle count in the same state must survive.
    EXPECT_EQ(first->State().phaseBattleCount, 5);
}

}  // namespace
