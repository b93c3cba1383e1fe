// The choice of a scene stepped frame by frame: the cursor keys with wrap, a single option, the mouse over the rows,
// the 59-frame confirmation with its blink, the move animation, input ignored, and the refused option counts.
#include "dialogue/engine/choice.h"

#include <gtest/gtest.h>

#include "app/input/input_actions.h"
#include "app/input/mouse_state.h"
#include "dialogue/widgets/widget_factory.h"
#include "dialogue/scripted_input.h"

namespace choice_test {

using testsupport::ActionBit;
using testsupport::PressActions;

// Drives the choice one ChoiceStep call per frame, with no script engine around it. A test lays
// out rows through SetupChoice, feeds keys through PressActions or writes the mouse state, and
// reads the outcome from the returned row, the choice state and the corners of the highlight
// widget. The choice, the widget factory, the mouse and the pressed actions are shared by the
// tests, so the fixture resets them before and after each one.
constexpr float kRowHeight = 30.0f;

// Three rows are filled whatever the option count, so that refused counts such as 4 or -1 can be
// passed too. The row tops are 100, 140 and 180 and a row is 30 high, which leaves a gap of 10
// below it.
TextLayoutRecord Layout(int32_t options) {
    TextLayoutRecord layout;
    for (int32_t i = 0; i < 3; ++i) layout.rows[static_cast<std::size_t>(i)] = {50.0f, 100.0f + 40.0f * i, 450.0f};
    layout.rowHeight = kRowHeight;
    layout.optionCount = options;
    layout.wrap = 1;
    layout.highlightColour = kChoiceHighlightColour;
    return layout;
}

class ChoiceTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        ResetChoice();
        vela::mt::WidgetFactory::DestroyInstance();
        GetMouseState().Reset();
        PressActions(0);
    }
    // One frame with the input given, then frames without input until `frames` have run; the last result.
    static int32_t Frames(uint64_t firstInput, int frames) {
        // Only the first step sees the input; the other `frames` - 1 steps run with nothing
        // pressed, so one key press cannot start a second move.
        PressActions(firstInput);
        int32_t result = ChoiceStep(nullptr, false);
        PressActions(0);
        for (int i = 1; i < frames; ++i) result = ChoiceStep(nullptr, false);
        return result;
    }
    static const vela::mt::Widget& Highlight() {
        return *vela::mt::WidgetFactory::Instance()->GetChoiceHighlightWidget();
    }
};

TEST_F(ChoiceTest, CursorKeysMoveInSevenFramesAndWrap) {
    struct Case {
        int32_t options;
        int action;
        int32_t cursor;  // after the key's frame and the move's seven
    } cases[] = {
        {3, kActionUp, 2}, {3, kActionDown, 1}, {2, kActionUp, 1}, {2, kActionDown, 1}, {1, kActionUp, 0},
        {1, kActionDown, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.options << " " << c.action);
        // The set-up has to put the cursor back on row 0: the first case leaves it on row 2, and
        // the next one expects 0 until its own move ends.
        ASSERT_TRUE(SetupChoice(Layout(c.options)));
        // Seven calls are the key's frame and six of the move's seven steps; the cursor changes
        // only with the eighth call.
        EXPECT_EQ(Frames(ActionBit(c.action), 7), -1);
        EXPECT_EQ(GetChoiceState().cursor, 0) << "still moving";
        EXPECT_EQ(ChoiceStep(nullptr, false), -1);
        EXPECT_EQ(GetChoiceState().cursor, c.cursor);
        EXPECT_FALSE(GetChoiceState().moving);
    }
}

TEST_F(ChoiceTest, TheMoveDrawsAFaintShrinkingRectangleThenTheTargetRow) {
    ASSERT_TRUE(SetupChoice(Layout(3)));
    Frames(ActionBit(kActionDown), 2);  // the key, then step 0
    // One row down makes this 3, and the width below is 40. Step 0 then gives top 103, bottom 136
    // and left 70; step 1 gives top 109, bottom 157 and right 350. Corner 0 holds the left and top
    // edges, corner 1 the right and bottom ones.
    const float vertical = 1 * kRowHeight * 0.1f;  // one row
    const float width = 400.0f * 0.1f;
    EXPECT_EQ(Highlight().GetCorner(0).colour >> 24, 64u) << "a third of 192";
    EXPECT_FLOAT_EQ(Highlight().GetCorner(0).position.y, 100.0f + vertical * 1);
    EXPECT_FLOAT_EQ(Highlight().GetCorner(1).position.y, 130.0f + vertical * 2);
    EXPECT_FLOAT_EQ(Highlight().GetCorner(0).position.x, 50.0f + width * 0.5f);
    ChoiceStep(nullptr, false);  // step 1
    EXPECT_FLOAT_EQ(Highlight().GetCorner(0).position.y, 100.0f + vertical * 3);
    EXPECT_FLOAT_EQ(Highlight().GetCorner(1).position.y, 130.0f + vertical * 9);
    EXPECT_FLOAT_EQ(Highlight().GetCorner(1).position.x, 450.0f - width * 2.5f);
    for (int step = 2; step < 7; ++step) ChoiceStep(nullptr, false);
    EXPECT_EQ(Highlight().GetCorner(0).colour, kChoiceHighlightColour);
    EXPECT_FLOAT_EQ(Highlight().GetCorner(0).position.y, 140.0f);
    EXPECT_FLOAT_EQ(Highlight().GetCorner(1).position.y, 170.0f);
    EXPECT_FLOAT_EQ(Highlight().GetCorner(0).position.x, 50.0f);
}

TEST_F(ChoiceTest, AConfirmationBlinksFor59FramesBeforeGivingTheRow) {
    ASSERT_TRUE(SetupChoice(Layout(1)));
    PressActions(ActionBit(kActionOk));
    std::vector<uint32_t> alphas;
    int32_t result = -1;
    int frames = 0;
    // The limit of 100 ends the loop when no answer comes; the frame count below then fails
    // instead of the test hanging.
    while (result < 0 && frames < 100) {
        result = ChoiceStep(nullptr, false);
        PressActions(ActionBit(kActionOk) | ActionBit(kActionDown));  // ignored while confirming
        alphas.push_back(Highlight().GetCorner(0).colour >> 24);
        ++frames;
    }
    EXPECT_EQ(frames, kChoiceConfirmFrames);
    EXPECT_EQ(result, 0) << "the single option";
    // Frame 1 takes the alpha; then every two frames it halves and doubles; from the 29th it stays.
    const std::vector<uint32_t> start = {192, 192, 96, 96, 192, 192, 96};
    EXPECT_EQ(std::vector<uint32_t>(alphas.begin(), alphas.begin() + 7), start);
    // Index 27 is frame 28, the last dim one; the loop below starts at frame 29.
    EXPECT_EQ(alphas[27], 96u);
    for (int i = 28; i < frames; ++i) EXPECT_EQ(alphas[static_cast<std::size_t>(i)], 192u) << i;
    EXPECT_FALSE(GetChoiceState().confirming);
}

TEST_F(ChoiceTest, AMousePressOnTheCursorRowConfirmsAndOnAnotherRowMoves) {
    ASSERT_TRUE(SetupChoice(Layout(3)));
    MouseState& mouse = GetMouseState();
    mouse.posX = 200;
    mouse.posY = 185;  // row 2
    mouse.buttonsPressed = 1;
    // A press away from the cursor row only starts the move, so choosing another row by mouse
    // takes two presses.
    EXPECT_EQ(ChoiceStep(nullptr, false), -1);
    mouse.buttonsPressed = 0;
    EXPECT_FALSE(GetChoiceState().confirming);
    for (int i = 0; i < 7; ++i) ChoiceStep(nullptr, false);
    EXPECT_EQ(GetChoiceState().cursor, 2);

    // The button now stays pressed over two steps, so the position alone decides that the first
    // does nothing and the second confirms.
    mouse.posY = 100;  // on row 0's top edge: outside every row
    mouse.buttonsPressed = 1;
    ChoiceStep(nullptr, false);
    EXPECT_FALSE(GetChoiceState().moving);
    EXPECT_FALSE(GetChoiceState().confirming);

    mouse.posY = 200;  // row 2 again, the cursor's
    ChoiceStep(nullptr, false);
    mouse.buttonsPressed = 0;
    EXPECT_TRUE(GetChoiceState().confirming);
    int32_t result = -1;
    // The press above was the first confirmation frame, so one call fewer than the full count
    // remains.
    for (int i = 1; i < kChoiceConfirmFrames; ++i) result = ChoiceStep(nullptr, false);
    EXPECT_EQ(result, 2);
}

TEST_F(ChoiceTest, WithoutInputTheHighlightIsDrawnAndKeysAreIgnored) {
    ASSERT_TRUE(SetupChoice(Layout(3)));
    PressActions(ActionBit(kActionDown) | ActionBit(kActionOk));
    GetMouseState().buttonsPressed = 1;
    // The second argument makes the step ignore input: Down, Ok and the mouse button are all
    // pressed here, yet the highlight is still drawn on row 0.
    EXPECT_EQ(ChoiceStep(nullptr, true), -1);
    EXPECT_FALSE(GetChoiceState().moving);
    EXPECT_FALSE(GetChoiceState().confirming);
    EXPECT_EQ(Highlight().GetCorner(0).colour, kChoiceHighlightColour);
    EXPECT_FLOAT_EQ(Highlight().GetCorner(0).position.y, 100.0f);
}

TEST_F(ChoiceTest, OnlyOneToThreeOptionsAreSetUp) {
    ASSERT_TRUE(SetupChoice(Layout(2)));
    // These are the counts just outside 1 to 3 and a negative one. The two options set up before
    // the loop show that a refusal changes nothing.
    for (int32_t options : {0, 4, -1}) {
        SCOPED_TRACE(options);
        EXPECT_FALSE(SetupChoice(Layout(options)));
        EXPECT_EQ(GetChoiceState().optionCount, 2) << "the state is left as it was";
    }
    ResetChoice();
    EXPECT_EQ(GetChoiceState().optionCount, 0);
    PressActions(ActionBit(kActionOk));
    // -1 stands both for "not answered yet" and for "nothing set up", so a caller cannot tell the
    // two apart by the result.
    EXPECT_EQ(ChoiceStep(nullptr, false), -1) << "no choice set up";
    EXPECT_FALSE(GetChoiceState().confirming);
}

}  // namespace choice_test
