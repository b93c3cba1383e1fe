// The skill-route window: the skill tree's moves around its hidden and empty cells, the top page and the pages, Ok
// on a program that is not shown, the develop dialog that blocks the input until it ends, and the window's life.
#include "unitdev/training/skill_route_window.h"

#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "base/memory.h"
#include "support/fresh_progress.h"
#include "support/se_requests.h"
#include "support/skin_source_fixture.h"
#include "ui/dialogs/dialog_fixture.h"
#include "data/unlock_tracking.h"
#include "unitdev/training/pointer_input.h"
#include "unitdev/training/skill_program_scene.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using testing::ElementsAre;

constexpr int32_t kUp = 0, kDown = 1, kLeft = 2, kRight = 3;

int32_t At(int32_t row, int32_t column) { return row * kSkillTreeColumns + column; }

TEST(SkillTreeTest, MovesSkipTheHiddenCellAndTheEmptyOnes) {
    struct Case {
        int32_t from;
        int32_t direction;
        int32_t to;
    };
    const Case cases[] = {
        {At(7, 1), kDown, At(1, 1)},   // row 0 holds program 10 hidden: its visible cell in row 1
        {At(1, 1), kUp, At(7, 1)},     // the hidden cell is passed over, wrapping to the bottom
        {At(0, 0), kUp, At(7, 0)},     // wrapping from row 0 to the lowest cell of the column
        {At(1, 3), kUp, At(7, 3)},     // row 0 is empty there
        {At(0, 0), kRight, At(1, 1)},  // right onto the hidden cell lands on its program's visible cell
        {At(5, 2), kRight, At(5, 3)},
        {At(5, 3), kRight, At(5, 3)},  // row 5 has four cells
        {At(5, 0), kLeft, At(5, 0)},
        {At(3, 1), kLeft, At(1, 0)},   // the nearest row above with a cell in column 0
        {At(2, 3), kRight, At(1, 4)},
        {At(1, 0), kDown, At(5, 0)},
        {At(4, 2), kDown, At(5, 2)},
        {At(6, 2), kDown, At(7, 2)},
        {At(7, 4), kDown, At(1, 4)},   // wrapping past the empty cells of rows 0 and the top
        {At(4, 2), kUp, At(3, 2)},
        {At(2, 3), kLeft, At(1, 2)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoveSkillTreeCursor(c.from, c.direction), c.to) << "from " << c.from << " dir " << c.direction;
    }
    // No sequence of moves reaches the hidden cell.
    for (int32_t cell = 0; cell < kSkillTreeRows * kSkillTreeColumns; ++cell) {
        const SkillTreeCell& from = GetSkillTreeCell(cell / kSkillTreeColumns, cell % kSkillTreeColumns);
        if (from.kind == kSkillProgramNoKind || from.hidden != 0) continue;
        for (int32_t direction = 0; direction < 4; ++direction) {
            EXPECT_NE(MoveSkillTreeCursor(cell, direction), At(0, 1)) << cell << " " << direction;
        }
    }
}

class SkillRouteWindowTest : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        ResetSkillProgramsForNewGame();
        ResetUnlockContext();
        GetSoundManager().Shutdown();
        CloseSkillRouteWindow();
    }
    void TearDown() override {
        CloseSkillRouteWindow();
        CloseSkillProgramScene();
        GetSoundManager().Shutdown();
        ResetUnlockContext();
        DialogFixture::TearDown();
    }
    // One step of the window with the action pressed (and its repeat pulse).
    static int32_t Step(int action, int32_t& program) {
        if (action >= 0) Press(action);
        const int32_t result = StepSkillRouteWindow(program);
        ClearInput();
        return result;
    }
    static int32_t Step(int action = -1) {
        int32_t program = -1;
        return Step(action, program);
    }
    static std::vector<int> Sounds() {
        std::vector<int> cues = testsupport::RequestedSeCues();
        GetSoundManager().Shutdown();
        return cues;
    }

    testsupport::FreshProgressRecords progress_;
};

TEST_F(SkillRouteWindowTest, TheTopPageReportsItsPageAndOpensIt) {
    int32_t program = -1;
    EXPECT_EQ(StepSkillRouteWindow(program), -2) << "no window";
    const int registered = CountRegisteredAllocations();
    KZT_SkillRouteWindowMng* window = GetSkillRouteWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetSkillRouteWindowForward(), window) << "one window";
    EXPECT_EQ(CountRegisteredAllocations(), registered + 1);
    EXPECT_EQ(window->top, 1);

    EXPECT_EQ(Step(kActionSpecial1, program), 0);
    EXPECT_EQ(program, 18) << "page 0";
    Step(kActionRight);
    EXPECT_EQ(window->page, 1);
    EXPECT_EQ(Step(kActionSpecial1, program), 0);
    EXPECT_EQ(program, 0) << "page 1";
    Step(kActionRight);
    EXPECT_EQ(Step(kActionSpecial1, program), 0);
    EXPECT_EQ(program, 18) << "page 2";
    Step(kActionRight);
    EXPECT_EQ(window->page, 0) << "wraps";
    Step(kActionLeft);
    EXPECT_EQ(window->page, 2);

    Step(kActionOk);
    EXPECT_EQ(window->top, 0);
    EXPECT_EQ(Step(-1, program), -1);
    EXPECT_EQ(program, 37) << "the first special program";
    Step(kActionCancel);
    EXPECT_EQ(window->top, 1);
    EXPECT_EQ(Step(kActionCancel), -2) << "Cancel on the top page finishes";
    CloseSkillRouteWindow();
    EXPECT_EQ(CountRegisteredAllocations(), registered);
    EXPECT_EQ(StepSkillRouteWindow(program), -2);
}

TEST_F(SkillRouteWindowTest, ThePointerChoosesTheTabsOfTheTopPage) {
    KZT_SkillRouteWindowMng* window = GetSkillRouteWindow();
    ASSERT_NE(window, nullptr);
    auto pointer = [](int32_t x, int32_t y, bool click) {
        trainingtest::PointAt(x, y, click);
        int32_t program = -1;
        StepSkillRouteWindow(program);
        trainingtest::ReleasePointer();
    };
    pointer(960, 65, false);  // tab 1: x / 960 - 1 between -0.2 and 0.2, y / 540 between 0.06 and 0.18
    EXPECT_EQ(window->page, 1);
    EXPECT_EQ(window->top, 1);
    EXPECT_THAT(Sounds(), ElementsAre(5));
    pointer(960, 200, true);  // below the tabs
    EXPECT_EQ(window->top, 1);
    pointer(1380, 65, true);  // tab 2: between 0.24 and 0.64
    EXPECT_EQ(window->page, 2);
    EXPECT_EQ(window->top, 0) << "a click opens the page";
    EXPECT_THAT(Sounds(), ElementsAre(18));
}

TEST_F(SkillRouteWindowTest, OkOnAProgramNotShownOnlyBuzzes) {
    KZT_SkillRouteWindowMng* window = GetSkillRouteWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsSkillRouteProgramShown(37)) << "a new game lists no special program";
    EXPECT_FALSE(IsSkillRouteProgramShown(38));
    EXPECT_TRUE(IsSkillRouteProgramShown(18));
    Step(kActionLeft);
    Step(kActionOk);
    Sounds();
    Step(kActionOk);
    EXPECT_THAT(Sounds(), ElementsAre(6));
    EXPECT_EQ(window->developCountdown, 0);
    EXPECT_EQ(window->stateFlags & kTaskInputOff, 0);

    // The parameter page's list cursor: ten programs in pages of five, wrapping.
    Step(kActionNextSpecial);
    EXPECT_EQ(window->page, 0);
    Step(kActionPrevSpecial);
    Step(kActionPrevSpecial);
    ASSERT_EQ(window->page, 1);
    int32_t program = -1;
    Step(kActionDown, program);
    EXPECT_EQ(window->cursor[1], 1);
    EXPECT_EQ(program, 3);
}

TEST_F(SkillRouteWindowTest, TheDevelopDialogBlocksTheInputUntilItEnds) {
    GetGameProgress().chips = 1000;
    KZT_SkillRouteWindowMng* window = GetSkillRouteWindow();
    ASSERT_NE(window, nullptr);
    Step(kActionOk);  // page 0, program 18 under the cursor
    Sounds();
    Step(kActionOk);
    EXPECT_THAT(Sounds(), ElementsAre(18)) << "the dialog opened";
    EXPECT_EQ(window->developCountdown, 2) << "three frames, the first counted at once";
    EXPECT_NE(window->stateFlags & kTaskInputOff, 0);
    EXPECT_TRUE(pelk::scene::skillprogram::GetWindows().IsShown(kSkillProgramDevelopWindow));

    Step(kActionCancel);
    Step(kActionDown);
    EXPECT_EQ(window->top, 0) << "blocked: the page stays";
    EXPECT_EQ(window->cursor[0], 0);
    EXPECT_EQ(window->developCountdown, 1);
    Step(kActionUp);  // polled now: the dialog counts two programs
    EXPECT_EQ(window->developCountdown, 1);
    Step(kActionOk);
    EXPECT_EQ(window->developCountdown, 0);
    EXPECT_EQ(window->stateFlags & kTaskInputOff, 0) << "the input is back";
    EXPECT_EQ(GetGameProgress().skillPrograms[18].stock, 2);
    EXPECT_EQ(GetGameProgress().chips, 900) << "two programs of 50";

    Step(kActionDown);
    EXPECT_EQ(window->cursor[0], At(1, 0)) << "program 24";
}

// The program boxes of the pages: image sub-part 6 of every page layout names PANE, whose image sub-part 1 names
// BOXES; program i's box is the quad of BOXES' image sub-part i, moved by the two sub-parts' positions (0.1, 0.2)
// and (0, 0.1). So program 0's box spans x -0.4..0.6 and y -0.2..-0.1, program 1's y -0.1..0, program 2's y 0..0.1;
// the later programs have none.
constexpr const char* kRouteBoxSkin = R"(
design 1920 1080
group NONE
  quad -1 -1 -0.99 -0.99 fill=00000000
end
group P0
  quad -0.5 -0.5 0.5 -0.4 fill=00000000
end
group P1
  quad -0.5 -0.4 0.5 -0.3 fill=00000000
end
group P2
  quad -0.5 -0.3 0.5 -0.2 fill=00000000
end
group BOXES
  sub 0 0 group P0
  sub 0 0 group P1
  sub 0 0 group P2
end
group PANE
  sub 0 0 group NONE
  sub 0 0.1 group BOXES
end
named KZFK_Jikko_YouseiB_Skill
  sub 0 0 group NONE
  sub 0 0 group NONE
  sub 0 0 group NONE
  sub 0 0 group NONE
  sub 0 0 group NONE
  sub 0 0 group NONE
  sub 0.1 0.2 group PANE
end
named KZFK_Jikko_YouseiB_Parameter
  sub 0 0 group NONE
  sub 0 0 group NONE
  sub 0 0 group NONE
  sub 0 0 group NONE
  sub 0 0 group NONE
  sub 0 0 group NONE
  sub 0.1 0.2 group PANE
end
named KZFK_Jikko_YouseiB_Special
  sub 0 0 group NONE
  sub 0 0 group NONE
  sub 0 0 group NONE
  sub 0 0 group NONE
  sub 0 0 group NONE
  sub 0 0 group NONE
  sub 0.1 0.2 group PANE
end
)";

// Pixel rows (y / 540 - 1) in the middle of the boxes of programs 0, 1 and 2, and one below them all.
constexpr int32_t kBoxRow[] = {459, 513, 567};
constexpr int32_t kNoBoxRow = 700;
constexpr int32_t kBoxColumn = 1056;  // x / 960 - 1 = 0.1

TEST_F(SkillRouteWindowTest, ThePointerMovesOverTheProgramBoxesOfAPageAndAClickActsAsOk) {
    std::string error;
    ASSERT_TRUE(testsupport::UseSkinSource(kRouteBoxSkin, error)) << error;
    GetGameProgress().chips = 1000;
    KZT_SkillRouteWindowMng* window = GetSkillRouteWindow();
    ASSERT_NE(window, nullptr);
    auto pointer = [](int32_t y, bool click) {
        trainingtest::PointAt(kBoxColumn, y, click);
        int32_t program = -1;
        StepSkillRouteWindow(program);
        trainingtest::ReleasePointer();
        return program;
    };
    Step(kActionRight);
    Step(kActionOk);  // the parameter page: programs 0 3 4 6 8 1 2 5 7 9
    ASSERT_EQ(window->page, 1);
    ASSERT_EQ(window->top, 0);
    Sounds();

    EXPECT_EQ(pointer(kBoxRow[2], false), 4) << "over program 2's box";
    EXPECT_EQ(window->cursor[1], 2);
    EXPECT_EQ(window->parameterList.Index(), 2) << "the list cursor follows";
    EXPECT_THAT(Sounds(), ElementsAre(5));
    EXPECT_EQ(pointer(kBoxRow[2], false), 4);
    EXPECT_TRUE(Sounds().empty()) << "the same box again";
    EXPECT_EQ(pointer(kNoBoxRow, true), 4) << "a click outside every box";
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(window->developCountdown, 0);

    // The special page: a click on a program that is not shown moves the cursor and only buzzes.
    Step(kActionNextSpecial);
    ASSERT_EQ(window->page, 2);
    Sounds();
    ASSERT_FALSE(IsSkillRouteProgramShown(36));
    EXPECT_EQ(pointer(kBoxRow[2], true), 36);
    EXPECT_EQ(window->cursor[2], 2);
    EXPECT_THAT(Sounds(), ElementsAre(6));
    EXPECT_EQ(window->developCountdown, 0);

    // The skill tree: program 1 of the page is kind 24 in cell (1, 0); program 0 is kind 18 in cell (0, 0). A click
    // on program 0's box selects it and opens its develop dialog, as Ok does.
    Step(kActionNextSpecial);
    ASSERT_EQ(window->page, 0);
    Sounds();
    EXPECT_EQ(pointer(kBoxRow[1], false), 24);
    EXPECT_EQ(window->cursor[0], At(1, 0));
    EXPECT_THAT(Sounds(), ElementsAre(5));
    ASSERT_TRUE(IsSkillRouteProgramShown(18));
    EXPECT_EQ(pointer(kBoxRow[0], true), 18);
    EXPECT_EQ(window->cursor[0], At(0, 0));
    EXPECT_THAT(Sounds(), ElementsAre(18)) << "the dialog opened";
    EXPECT_EQ(window->developCountdown, 2);
    EXPECT_NE(window->stateFlags & kTaskInputOff, 0);
}

}  // namespace
