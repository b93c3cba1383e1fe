// The input questions: which actions each asks (and marks consulted), in which order, and the mouse alternatives.
#include "encyclopedia/pages/input_queries.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "encyclopedia/encyclopedia_fixtures.h"

namespace {

// Puts the input questions to the process-wide InputManager and MouseState with hand-written state
// in place of a device. A test sets action bits in held, triggered or repeated, calls a query,
// then compares both the answer and the consulted mask, where the query leaves the bits of the
// actions it asked. Those marks add up from call to call, so consulted is cleared before another
// query is measured. Mouse and game progress are shared state too, and the fixture wipes them
// around each test.
constexpr uint64_t Bit(int action) { return uint64_t{1} << action; }

class InputQueriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        encytest::ClearInput();
        // An empty scenario name is the ground state; a name left by another test could keep the
        // backlog key from being asked.
        std::memset(GetGameProgress().currentScenario, 0, sizeof GetGameProgress().currentScenario);
    }
    void TearDown() override {
        SetUp();
        // Has to follow the reset: ClearInput leaves input switched on, which the tests here count
        // on.
        GetInputManager().enabled = 0;
    }
};

TEST_F(InputQueriesTest, AQueryStopsAtItsFirstHitAndMarksWhatItAsked) {
    InputManager& input = GetInputManager();
    // Two of the three "next" actions hold at once. Right is asked first and hits, so Down and
    // Next get no mark.
    input.triggered = Bit(kActionRight) | Bit(kActionNext);
    EXPECT_TRUE(IsNextTriggered());
    EXPECT_EQ(input.consulted, Bit(kActionRight));

    input.triggered = 0;
    input.consulted = 0;
    EXPECT_FALSE(IsNextTriggeredAlt());
    // A miss has to go through the whole set, so the three marks together show which actions
    // belong to it.
    EXPECT_EQ(input.consulted, Bit(kActionRight) | Bit(kActionDown) | Bit(kActionNext));

    // Previous is the last of its set, so Left and Up are asked, and marked, before the hit.
    input.triggered = Bit(kActionPrevious);
    input.consulted = 0;
    EXPECT_TRUE(IsPreviousTriggered());
    EXPECT_EQ(input.consulted, Bit(kActionLeft) | Bit(kActionUp) | Bit(kActionPrevious));

    input.enabled = 0;  // disabled: every action still asked, and no answer
    input.triggered = Bit(kActionCancel);
    input.consulted = 0;
    EXPECT_FALSE(IsCancelTriggeredAlt2());
    // The mark is set even with input off: asking and answering are separate, and only the answer
    // depends on enabled.
    EXPECT_EQ(input.consulted, Bit(kActionCancel));
}

// Every query over the set it reads: the input state, the answer, and the actions marked consulted.
TEST_F(InputQueriesTest, EachQueryReadsItsSetAndMarksItsActions) {
    enum Set { kHeld, kTriggered, kRepeated };
    // The bits go into the one mask that set names and the other two stay empty, so a row such as
    // "Cancel held only" shows that a query does not read the wrong mask.
    struct Case {
        const char* name;
        bool (*query)();
        Set set;
        uint64_t bits;
        bool result;
        uint64_t consulted;
    };
    const uint64_t leftUpPrevious = Bit(kActionLeft) | Bit(kActionUp) | Bit(kActionPrevious);
    const uint64_t rightDownNext = Bit(kActionRight) | Bit(kActionDown) | Bit(kActionNext);
    // Any-input asks these two first and gives up on a hit. With Slower and AnyInput both
    // triggered, the marks are the two speeds alone, because AnyInput is not reached.
    const uint64_t speeds = Bit(kActionSkipFaster) | Bit(kActionSkipSlower);
    // The "Off" rows trigger the low 56 bits (64 minus the 8 shifted out) and still expect no
    // answer and no mark, so these queries ask nothing at all.
    const Case cases[] = {
        {"Cancel", IsCancelTriggered, kTriggered, Bit(kActionCancel), true, Bit(kActionCancel)},
        {"Cancel alt 1", IsCancelTriggeredAlt1, kTriggered, Bit(kActionCancel), true, Bit(kActionCancel)},
        {"Cancel alt 2", IsCancelTriggeredAlt2, kTriggered, Bit(kActionCancel), true, Bit(kActionCancel)},
        {"Cancel alt 3", IsCancelTriggeredAlt3, kTriggered, Bit(kActionCancel), true, Bit(kActionCancel)},
        {"Cancel held only", IsCancelTriggered, kHeld, Bit(kActionCancel), false, Bit(kActionCancel)},
        {"Ok", IsOkTriggered, kTriggered, Bit(kActionOk), true, Bit(kActionOk)},
        {"Ok without", IsOkTriggered, kTriggered, Bit(kActionCancel), false, Bit(kActionOk)},
        {"Fast forward", IsFastForwardHeld, kHeld, Bit(kActionFastFwd), true, Bit(kActionFastFwd)},
        {"Fast forward triggered only", IsFastForwardHeld, kTriggered, Bit(kActionFastFwd), false,
         Bit(kActionFastFwd)},
        {"Skip", IsSkipTriggered, kTriggered, Bit(kActionSkip), true, Bit(kActionSkip)},
        {"Skip long", IsSkipLongTriggered, kTriggered, Bit(kActionSkipLong), true, Bit(kActionSkipLong)},
        {"Skip long, skip only", IsSkipLongTriggered, kTriggered, Bit(kActionSkip), false, Bit(kActionSkipLong)},
        {"Skip stream", IsSkipStreamHeld, kHeld, Bit(kActionSkipStream), true, Bit(kActionSkipStream)},
        {"Skip stream triggered only", IsSkipStreamHeld, kTriggered, Bit(kActionSkipStream), false,
         Bit(kActionSkipStream)},
        {"Backlog", IsInputAction21Triggered, kTriggered, Bit(kActionBacklog), true, Bit(kActionBacklog)},
        {"Backlog alt", IsInputAction21TriggeredAlt, kTriggered, 0, false, Bit(kActionBacklog)},
        {"Next by Down", IsNextTriggered, kTriggered, Bit(kActionDown), true,
         Bit(kActionRight) | Bit(kActionDown)},
        {"Next alt by Next", IsNextTriggeredAlt, kTriggered, Bit(kActionNext), true, rightDownNext},
        {"Next by Up", IsNextTriggered, kTriggered, Bit(kActionUp), false, rightDownNext},
        {"Previous by Left", IsPreviousTriggered, kTriggered, Bit(kActionLeft), true, Bit(kActionLeft)},
        {"Previous alt by Up", IsPreviousTriggeredAlt, kTriggered, Bit(kActionUp), true,
         Bit(kActionLeft) | Bit(kActionUp)},
        {"Previous repeated only", IsPreviousTriggered, kRepeated, leftUpPrevious, false, leftUpPrevious},
        {"Previous only", IsPreviousOnlyTriggered, kTriggered, Bit(kActionPrevious), true, Bit(kActionPrevious)},
        {"Previous only by Left", IsPreviousOnlyTriggered, kTriggered, Bit(kActionLeft), false,
         Bit(kActionPrevious)},
        {"Up repeated", IsUpRepeated, kRepeated, Bit(kActionUp), true, Bit(kActionUp)},
        {"Up triggered only", IsUpRepeated, kTriggered, Bit(kActionUp), false, Bit(kActionUp)},
        {"Down repeated", IsDownRepeated, kRepeated, Bit(kActionDown), true, Bit(kActionDown)},
        {"Any input", IsAnyInputTriggered, kTriggered, Bit(kActionAnyInput), true, speeds | Bit(kActionAnyInput)},
        {"Any input, slower", IsAnyInputTriggered, kTriggered, Bit(kActionAnyInput) | Bit(kActionSkipSlower), false,
         speeds},
        {"Off A", InputQueryOffA, kTriggered, ~uint64_t{0} >> 8, false, 0},
        {"Off B", InputQueryOffB, kTriggered, ~uint64_t{0} >> 8, false, 0},
        {"Off C", InputQueryOffC, kTriggered, ~uint64_t{0} >> 8, false, 0},
    };
    InputManager& input = GetInputManager();
    for (const Case& c : cases) {
        // Without a reset per row, the marks and bits of the row before would leak into this one.
        encytest::ClearInput();
        // Ok and fast forward also accept the mouse; with it off, the answer comes from the action
        // bits alone.
        GetMouseState().enabled = 0;
        (c.set == kHeld ? input.held : c.set == kTriggered ? input.triggered : input.repeated) = c.bits;
        // The query must run before consulted is read, since it is the call that sets the marks.
        EXPECT_EQ(c.query(), c.result) << c.name;
        EXPECT_EQ(input.consulted, c.consulted) << c.name;
    }
}

TEST_F(InputQueriesTest, TheBackLogKeyIsNotAskedDuringABonusScenario) {
    InputManager& input = GetInputManager();
    input.triggered = Bit(kActionBacklog);
    EXPECT_TRUE(IsInputAction21Triggered());
    // Copies four characters without a terminator; the zeros written by SetUp end the string.
    std::memcpy(GetGameProgress().currentScenario, "3007", 4);
    input.consulted = 0;
    EXPECT_FALSE(IsInputAction21TriggeredAlt());
    // No mark at all means the scenario is checked before the action is asked.
    EXPECT_EQ(input.consulted, 0u);
}

TEST_F(InputQueriesTest, AnyInputIsNotCountedWhileTheSkipSpeedChanges) {
    InputManager& input = GetInputManager();
    // Ok is triggered as well, to show that another action does not disturb the answer.
    input.triggered = Bit(kActionAnyInput) | Bit(kActionOk);
    EXPECT_TRUE(IsAnyInputTriggered());
    // Added with an or, so AnyInput stays triggered and the changed answer can come only from the
    // skip-speed bit.
    input.triggered |= Bit(kActionSkipFaster);
    EXPECT_FALSE(IsAnyInputTriggered());
    EXPECT_FALSE(InputQueryOffA() || InputQueryOffB() || InputQueryOffC());
}

TEST_F(InputQueriesTest, MouseAlternatives) {
    MouseState& mouse = GetMouseState();
    EXPECT_FALSE(IsOkTriggered());
    mouse.buttonsClicked = 1;  // a left click this frame
    EXPECT_TRUE(IsOkTriggered());
    // The click is still recorded in buttonsClicked, yet it no longer counts once the mouse is
    // off.
    mouse.enabled = 0;
    EXPECT_FALSE(IsOkTriggered());

    mouse.enabled = 1;
    mouse.buttonsHeld = 1;
    // A held button counts as fast forward only after a while: 0.2 is too short and 0.35 is
    // enough, so the limit lies between them.
    mouse.holdTime[0] = 0.2f;
    EXPECT_FALSE(IsFastForwardHeld());
    mouse.holdTime[0] = 0.35f;
    EXPECT_TRUE(IsFastForwardHeld());
    // The button goes up, and the held key is now what asks for fast forward.
    mouse.buttonsHeld = 0;
    GetInputManager().held = Bit(kActionFastFwd);
    EXPECT_TRUE(IsFastForwardHeld());
}

}  // namespace
