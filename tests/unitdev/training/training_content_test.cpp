// The training scenes on the demo content: every layout they name exists with the pane callbacks they serve, and
// the skill-program scene and the crystal windows draw every state over the demo skin and scene texts.
#include "unitdev/training/crystal_scene.h"
#include "unitdev/training/skill_program_scene.h"
#include "unitdev/training/skill_route_window.h"

#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "draw2d/skin/skin_format.h"
#include "intermission/seams/tac_state.h"
#include "support/fake_picture_files.h"
#include "support/fresh_progress.h"
#include "support/scene_texts.h"
#include "ui/dialogs/dialog_fixture.h"
#include "data/unlock_tracking.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the training scenes and windows over the demo skin and scene texts, and checks that the
// layouts they name are there and that the visited states step or draw as expected. SetUp binds
// the skin and puts the skill programs and the unlock context at their starting state; a test then
// sets chips and stock in the game progress, opens a scene or window and feeds it one action per
// step. Scenes, input and progress live outside the fixture, so TearDown closes and resets what a
// case left before the base fixture comes down.
class TrainingContentTest : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        skin = BindDemoSkin();
        // A fatal failure here ends SetUp and keeps the test body from running, so no test looks
        // up layouts through a null skin.
        ASSERT_NE(skin, nullptr);
        testsupport::SetDemoSceneTexts();
        ResetSkillProgramsForNewGame();
        ResetUnlockContext();
    }
    void TearDown() override {
        CloseSkillRouteWindow();
        CloseSkillProgramScene();
        GetCrystalWindows().HideAll();
        GetCrystalSceneState() = CrystalSceneState{};  // the cursor and the question's option a case set
        testsupport::SetSceneTexts({});
        ResetUnlockContext();
        DialogFixture::TearDown();
    }
    std::vector<int> Callbacks(const char* key) const { return LayoutCallbacks(skin, key); }
    static void Frame(int action = -1) {
        // An action of -1 steps the scene without a press. The input is cleared after the step, so
        // one press counts for one step and does not carry into the next Frame.
        if (action >= 0) Press(action);
        StepSkillProgramScene();
        ClearInput();
    }

    // As members these are built before SetUp and destroyed after TearDown, so the scenes still
    // have their records and pictures while TearDown closes them.
    testsupport::FreshProgressRecords progress_;
    testsupport::FakePictureFiles pictures_;  // the display record asks for the pilot's picture
    KZT_Skin* skin = nullptr;
};

TEST_F(TrainingContentTest, EveryLayoutOfTheScenesExistsWithItsPanes) {
    const std::vector<int> scene = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(Callbacks("KZFK_Jikko_Yousei_Parameter"), scene);
    // The skill layout has no pane 11, unlike the parameter layout, so it cannot share the list
    // above.
    EXPECT_EQ(Callbacks("KZFK_Jikko_Yousei_Skill"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}));
    EXPECT_EQ(Callbacks("KZFK_DL_Hanyo_SkillRoot"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Callbacks("KZFK_Z_Crystal"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Callbacks("KZFK_DL_Hanyo_Q_ZCx3"), (std::vector<int>{1, 2}));
    EXPECT_EQ(Callbacks("KZFK_DL_Hanyo_Q_ZCx4"), (std::vector<int>{1, 2}));
    for (const char* key : {"KZFK_Jikko_YouseiB_Skill", "KZFK_Jikko_YouseiB_Parameter", "KZFK_Jikko_YouseiB_Special"}) {
        EXPECT_EQ(Callbacks(key), (std::vector<int>{1, 2, 3, 4, 5})) << key;
    }
    for (const char* key : {"KZFK_DL_Hanyo_Caution", "KZFK_DL_Hanyo_Question", "KZFK_DL_Hanyo_Report"}) {
        EXPECT_NE(skin->FindByName(2, key), nullptr) << key;
    }
}

TEST_F(TrainingContentTest, TheSkillProgramSceneDrawsEveryState) {
    PilotDefinition definition{};
    // 0x80300001 is above the largest int32_t, hence the explicit cast; the stored id is negative.
    definition.pilotId = static_cast<int32_t>(0x80300001u);
    PilotData data{};
    data.level = 1;
    for (int16_t& stat : data.stats) stat = 120;
    for (uint8_t& rank : data.terrainRanks) rank = 2;
    for (auto& rank : definition.baseTerrain) rank = 2;
    data.effectiveSkills[0].id = 3;
    data.effectiveSkills[0].level = 1;
    PilotObject pilot{&definition, &data};
    vela::mt::Coordinator unit{};
    unit.pilot = &pilot;
    for (int32_t kind = 0; kind < kSkillProgramKinds; ++kind) GetGameProgress().skillPrograms[kind].stock = 2;
    GetGameProgress().chips = 5000;

    ASSERT_EQ(OpenSkillProgramForUnit(&unit, nullptr, 38), 0);
    Frame();                 // skill tab
    Frame(kActionOk);        // skill list
    Frame(kActionRight);     // second page
    Frame(kActionOk);        // teach count
    Frame(kActionUp);
    Frame(kActionCancel);
    Frame(kActionCancel);    // tab
    Frame(kActionLeft);      // parameter tab
    Frame(kActionOk);        // parameter list
    Frame(kActionOk);        // teach count of a stat
    Frame(kActionCancel);
    // Seven Downs lead from the stat row to the row whose teaching raises terrainTraining[1]; the
    // seven Ups further down lead back to the row of kind 0.
    for (int row = 0; row < 7; ++row) Frame(kActionDown);
    Frame(kActionOk);        // teach count of a terrain
    Frame(kActionOk);        // the question
    Frame();
    Frame(kActionOk);        // taught
    EXPECT_EQ(data.terrainTraining[1], 1);
    // With no stock left of kind 0, Ok on its row opens the develop dialog, where it opened the
    // teach count before.
    GetGameProgress().skillPrograms[0].stock = 0;
    for (int row = 0; row < 7; ++row) Frame(kActionUp);
    Frame(kActionOk);        // develop dialog of kind 0
    EXPECT_TRUE(pelk::scene::skillprogram::GetWindows().IsCurrent(kSkillProgramDevelopWindow));
    // One Up and then Ok develop two programs: the stock goes from 0 to 2 and the chips from 5000
    // to 4800, 100 for each. The teaching before took no chips.
    Frame(kActionUp);
    Frame(kActionOk);
    EXPECT_EQ(GetGameProgress().skillPrograms[0].stock, 2);
    EXPECT_EQ(GetGameProgress().chips, 4800);
}

TEST_F(TrainingContentTest, TheCrystalWindowsDrawEveryTierState) {
    GetGameProgress().chips = 500;
    GetTacState().obtained[2] = 1;
    GetTacState().stage = 1;
    SceneWindowSet& windows = GetCrystalWindows();
    for (const int32_t window : {kCrystalWindow, kCrystalQuestion3Window, kCrystalQuestion4Window}) {
        // The three windows belong to one set, so the last one is hidden before the next opens and
        // Draw covers one window at a time.
        windows.HideAll();
        windows.Open(window);
        GetCrystalSceneState().purchased = 4;
        // Writing the cursor into the scene state reaches a position without navigation; the step
        // of 5 samples positions 0, 5, 10 and so on.
        for (int32_t p = 0; p < kCrystalPositions; p += 5) {
            GetCrystalSceneState().cursor.state[0] = p;
            EXPECT_EQ(windows.Draw(), 0) << "the backdrop is not steady: no input";
        }
    }
}

TEST_F(TrainingContentTest, TheSkillRouteWindowDrawsEveryPage) {
    GetGameProgress().chips = 200;
    GetGameProgress().skillPrograms[24].stock = 1;
    ASSERT_NE(GetSkillRouteWindow(), nullptr);
    int32_t program = -1;
    // The -1 is a step without a press. Order matters: an action works on the page and row left by
    // those before it, and the final check of top depends on the whole sequence.
    const std::initializer_list<int> actions = {-1,          kActionRight,       kActionRight, kActionOk,
                                                kActionDown, kActionNextSpecial, kActionRight, kActionDown,
                                                kActionPrevSpecial, kActionCancel};
    for (const int action : actions) {
        if (action >= 0) Press(action);
        EXPECT_NE(StepSkillRouteWindow(program), -2);
        ClearInput();
    }
    EXPECT_EQ(GetSkillRouteWindow()->top, 1);
}

}  // namespace
