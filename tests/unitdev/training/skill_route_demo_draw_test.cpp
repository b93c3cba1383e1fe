// The skill-route window over the demo skin with the demo's English system texts, on the recording context: the
// special page of a new game lists its programs that are not shown under the system text "BTKW_NOLEVEL_SKILL".
#include "unitdev/training/skill_route_window.h"

#include "app/input/input_actions.h"
#include "support/demo_draw_fixture.h"
#include "support/fresh_progress.h"
#include "data/providers/sys_text.h"
#include "data/unlock_tracking.h"
#include "unitdev/records/records_input.h"
#include "unitdev/training/skill_program_scene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SkillRouteDemoDrawTest : public testsupport::DemoSkinDrawTest {
protected:
    void SetUp() override {
        DemoSkinDrawTest::SetUp();
        testsupport::StartAuxWindows();
        ResetSkillProgramsForNewGame();
        ResetUnlockContext();
        CloseSkillRouteWindow();
    }
    void TearDown() override {
        CloseSkillRouteWindow();
        CloseSkillProgramScene();
        ResetUnlockContext();
        testsupport::EndAuxWindows();
        DemoSkinDrawTest::TearDown();
    }
    // One frame with the action (none for -1), drawn afresh.
    void Step(int action = -1) {
        recorder.Clear();
        if (action >= 0) recordstest::Press(action);
        int32_t program = -1;
        StepSkillRouteWindow(program);
        recordstest::ClearInput();
    }

    testsupport::FreshProgressRecords progress_;
};

TEST_F(SkillRouteDemoDrawTest, ProgramsNotShownReadTheNoLevelText) {
    const std::string noLevel = GetSysTextLine("BTKW_NOLEVEL_SKILL", 0);
    ASSERT_FALSE(noLevel.empty());
    ASSERT_FALSE(IsSkillRouteProgramShown(37)) << "a new game lists no special program";
    KZT_SkillRouteWindowMng* window = GetSkillRouteWindow();
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 20; ++i) Step();
    ASSERT_EQ(window->page, 0);
    EXPECT_FALSE(Text().empty()) << "the window draws";
    Step(kActionRight);
    Step(kActionRight);
    ASSERT_EQ(window->page, 2);
    Step();
    EXPECT_NE(Text().find(noLevel), std::string::npos) << Text();
}

}  // namespace
