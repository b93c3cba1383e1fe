// The input questions: which actions each asks (and marks consulted), in which order, and the mouse alternatives.
#include "encyclopedia/input_queries.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "encyclopedia/encyclopedia_fixtures.h"

namespace {

// An action number is its bit position in the triggered, held and consulted masks. The 64-bit one
// keeps the shift defined past bit 31: action 21 gives 0x200000.
constexpr uint64_t Bit(int action) { return uint64_t{1} << action; }

class InputQueriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        encytest::ClearInput();
        // The back-log queries read this field, so a bonus scenario left by one test would silence
        // the key in the next.
        std::memset(GetGameProgress().currentScenario, 0, sizeof GetGameProgress().currentScenario);
    }
    void TearDown() override {
        // Disabling comes last because the tests rely on SetUp leaving the input manager enabled.
        SetUp();
        GetInputManager().enabled = 0;
    }
};

TEST_F(InputQueriesTest, AQueryStopsAtItsFirstHitAndMarksWhatItAsked) {
    InputManager& input = GetInputManager();
    // Both actions would answer, yet the mask shows Right alone: it is asked first and its hit
    // ends the query.
    input.triggered = Bit(kActionRight) | Bit(kActionNext);
    EXPECT_TRUE(IsNextTriggered());
    EXPECT_EQ(input.consulted, Bit(kActionRight));

    input.triggered = 0;
    input.consulted = 0;
    EXPECT_FALSE(IsNextTriggeredAlt());
    EXPECT_EQ(input.consulted, Bit(kActionRight) | Bit(kActionDown) | Bit(kActionNext));

    input.triggered = Bit(kActionPrevious);
    input.consulted = 0;
    EXPECT_TRUE(IsPreviousTriggered());
    EXPECT_EQ(input.consulted, Bit(kActionLeft) | Bit(kActionUp) | Bit(kActionPrevious));

    input.enabled = 0;  // disabled: every action still asked, and no answer
    input.triggered = Bit(kActionCancel);
    input.consulted = 0;
    EXPECT_FALSE(IsCancelTriggeredAlt2());
    EXPECT_EQ(input.consulted, Bit(kActionCancel));
}

TEST_F(InputQueriesTest, TheBackLogKeyIsNotAskedDuringABonusScenario) {
    InputManager& input = GetInputManager();
    input.triggered = Bit(kActionBacklog);
    EXPECT_TRUE(IsInputAction21Triggered());
    // Four bytes without a terminator; the zeros from SetUp end the string.
    std::memcpy(GetGameProgress().currentScenario, "3007", 4);
    input.consulted = 0;
    EXPECT_FALSE(IsInputAction21TriggeredAlt());
    // An empty mask means the scenario is checked before the action is asked; the trigger bit is
    // still set here.
    EXPECT_EQ(input.consulted, 0u);
}

TEST_F(InputQueriesTest, AnyInputIsNotCountedWhileTheSkipSpeedChanges) {
    InputManager& input = GetInputManager();
    input.triggered = Bit(kActionAnyInput) | Bit(kActionOk);
    EXPECT_TRUE(IsAnyInputTriggered());
    // The earlier bits stay set, so the changed answer comes from this one alone.
    input.triggered |= Bit(kActionSkipFaster);
    EXPECT_FALSE(IsAnyInputTriggered());
    EXPECT_FALSE(InputQueryOffA() || InputQueryOffB() || InputQueryOffC());
}

TEST_F(InputQueriesTest, MouseAlternatives) {
    MouseState& mouse = GetMouseState();
    EXPECT_FALSE(IsOkTriggered());
    mouse.buttonsClicked = 1;  // a left click this frame
    EXPECT_TRUE(IsOkTriggered());
    mouse.enabled = 0;
    EXPECT_FALSE(IsOkTriggered());

    mouse.enabled = 1;
    // The hold must last: 0.2 is too short and 0.35 is enough, so the threshold lies between them.
    mouse.buttonsHeld = 1;
    mouse.holdTime[0] = 0.2f;
    EXPECT_FALSE(IsFastForwardHeld());
    mouse.holdTime[0] = 0.35f;
    EXPECT_TRUE(IsFastForwardHeld());
    mouse.buttonsHeld = 0;
    GetInputManager().held = Bit(kActionFastFwd);
    EXPECT_TRUE(IsFastForwardHeld());
}

}  // namespace
