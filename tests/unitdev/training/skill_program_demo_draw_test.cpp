// The skill-program scene over the demo skin with the demo's English texts, on the recording context: the teach
// count's new terrain mark beside the chosen terrain, and the develop dialog's TacP left after the purchase.
#include "unitdev/training/skill_program_scene.h"

#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/spirit_info_helper.h"
#include "data/unlock_tracking.h"
#include "support/demo_draw_fixture.h"
#include "support/fake_picture_files.h"
#include "support/fresh_progress.h"
#include "support/scene_texts.h"
#include "unitdev/records/records_input.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

namespace {

class SkillProgramDemoDrawTest : public testsupport::DemoSkinDrawTest {
protected:
    void SetUp() override {
        DemoSkinDrawTest::SetUp();
        testsupport::SetDemoSceneTexts();
        ResetSkillProgramsForNewGame();
        ResetUnlockContext();
        definition_.pilotId = static_cast<int32_t>(0x80300001u);  // character 0x8030: never barred
        data_.level = 1;
        for (int16_t& stat : data_.stats) stat = 100;
        for (uint8_t& rank : data_.terrainRanks) rank = 3;  // "C" on every terrain
        for (auto& rank : definition_.baseTerrain) rank = 3;
        pilot_ = PilotObject{&definition_, &data_};
        unit_.pilot = &pilot_;
        InitUnitListNodePool();
    }
    void TearDown() override {
        CloseSkillProgramScene();
        KZT_SpiritInfoHelper::DestroyInstance();
        ResetUnlockContext();
        testsupport::SetSceneTexts({});
        DemoSkinDrawTest::TearDown();
    }
    // One frame of the scene after the action (none for -1), drawn afresh: its lines of text.
    std::map<int32_t, std::string> Frame(int action = -1) {
        recorder.Clear();
        if (action >= 0) recordstest::Press(action);
        StepSkillProgramScene();
        recordstest::ClearInput();
        return testsupport::DrawnAsciiLines(recorder);
    }

    testsupport::FreshProgressRecords progress_;
    testsupport::FakePictureFiles pictures_;
    PilotDefinition definition_{};
    PilotData data_{};
    PilotObject pilot_{};
    vela::mt::Coordinator unit_{};
};

// The new mark beside the chosen terrain is drawn bordered (three draws a pixel apart): the mark a line of its own
// repeats three times. None before a count is chosen.
std::string BorderedMark(const std::map<int32_t, std::string>& lines) {
    for (const auto& [y, line] : lines) {
        if (line.size() == 3 && line[0] == line[1] && line[1] == line[2] && line[0] >= 'A' && line[0] <= 'S') {
            return line.substr(0, 1);
        }
    }
    return "";
}

// Every terrain shows the pilot's mark ("C", rank 3); the chosen terrain (ground) shows beside it, bordered, the mark
// of rank 3 - count: "B" for one program, "A" for two.
TEST_F(SkillProgramDemoDrawTest, TheTeachCountShowsTheNewMarkOfTheChosenTerrain) {
    GetGameProgress().skillPrograms[7].stock = 5;
    ASSERT_EQ(OpenSkillProgramForUnit(&unit_, nullptr, 7), 0);
    std::map<int32_t, std::string> lines;
    for (int i = 0; i < 30; ++i) lines = Frame();  // the list at rest
    EXPECT_EQ(BorderedMark(lines), "") << "no count chosen";
    Frame(kActionOk);  // the teach count, one program chosen
    for (int i = 0; i < 30; ++i) lines = Frame();
    EXPECT_EQ(BorderedMark(lines), "B");
    Frame(kActionUp);
    for (int i = 0; i < 5; ++i) lines = Frame();
    EXPECT_EQ(BorderedMark(lines), "A");
}

// The develop dialog of 1000 TacP buying three programs of 100: TacP, the cost and what is left, 700, on one line.
TEST_F(SkillProgramDemoDrawTest, TheDevelopDialogShowsTheTacPLeftAfterThePurchase) {
    GetGameProgress().chips = 1000;
    ASSERT_EQ(OpenSkillProgramForUnit(&unit_, nullptr, 0), 0);
    Frame(kActionOk);  // kind 0 has no stock: the develop dialog
    Frame(kActionUp);
    Frame(kActionUp);
    std::map<int32_t, std::string> lines;
    for (int i = 0; i < 30; ++i) lines = Frame();
    const int32_t figures = testsupport::GlyphLineOf(lines, "1000300");
    ASSERT_NE(figures, INT32_MIN) << "no line shows TacP and the cost";
    EXPECT_EQ(lines.at(figures), ":1000300700");
}

}  // namespace
