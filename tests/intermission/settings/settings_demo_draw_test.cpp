// The settings, quick command and screen size windows drawn over the demo skin with the demo's English system
// texts, on the recording context: the page rows and the description of the row under the cursor, the cursor bar one
// measured row pitch lower per row, the gauges filled to the level, the video values, the quick command labels (the
// skin's own texts) with the current choice highlighted, its description and the frame of the current list, the
// screen size's gauge, step and text. And every system text these windows ask for exists in every language the demo
// ships.
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "app/progress/option_settings.h"
#include "app/settings/game_options.h"
#include "contentkit/sys_text_content.h"
#include "intermission/settings/quick_command_window.h"
#include "intermission/settings/settings_window.h"
#include "support/demo_draw_fixture.h"
#include "ui/dialogs/dialog_input.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace settingsdrawtest {
namespace {

using namespace dialoginput;
using testsupport::kSystemCursorBar;
using testsupport::kSystemGaugeOff;
using testsupport::kSystemGaugeOn;
using testsupport::kSystemHighlight;
using testsupport::kSystemRowPitch;

// The demo skin's fills as the recorder sees them (the colour's bytes reversed, alpha left out).
constexpr uint32_t kQuickFrame = 0xFFE040u;  // 40E0FFFF

class SettingsDemoDrawTest : public testsupport::DemoSkinDrawTest {
protected:
    void SetUp() override {
        DemoSkinDrawTest::SetUp();
        testsupport::StartAuxWindows();
        ResetGameOptions();
        RegisterSettingsTaskClasses();
    }
    void TearDown() override {
        testsupport::EndAuxWindows();
        ResetGameOptions();
        DemoSkinDrawTest::TearDown();
    }

    // Opens the task in the auxiliary manager and lets its slide in end.
    template <typename Window>
    static Window& Open(int kind, int32_t word) {
        return testsupport::OpenAuxWindow<Window>(kind, word, 40);
    }
    // One frame after the key; what it drew is in the recorder.
    void Step(int key = -1) {
        recorder.Clear();
        testsupport::AuxFrame(key);
    }
};

TEST_F(SettingsDemoDrawTest, TheSoundPageDrawsItsRowsGaugesAndTheDescriptionUnderTheCursor) {
    auto& window = Open<KZT_UIT_SystemWindow_Map>(kSystemWindowMapTask, kSettingsTitleOrigin);
    ASSERT_EQ(window.page, 1);
    EXPECT_NEAR(window.pitches[1], kSystemRowPitch, 1e-4f) << "measured from the layout's text";
    window.values[1][0] = 2;
    window.values[1][1] = 5;
    window.values[1][2] = 9;
    Step();
    for (const char* text : {"Map", "Sound", "Video", "Controls", "Voice", "Effects", "Music", "Music for each unit",
                             "Replace the preset music", "The volume of the voices."}) {
        EXPECT_TRUE(Drew(text)) << text << " in " << Text();
    }
    EXPECT_EQ(Fill(kSystemCursorBar).draws, 0) << "no bar while a page is chosen";
    // Level + 1 of ten pips lit per gauge: 3 + 6 + 10.
    EXPECT_EQ(Fill(kSystemGaugeOn).draws, 19);
    EXPECT_EQ(Fill(kSystemGaugeOff).draws, 11);

    Step(kOk);
    Step();
    const testsupport::FillBounds row0 = Fill(kSystemCursorBar);
    ASSERT_EQ(row0.draws, 1);
    EXPECT_NEAR(row0.CentreY(), -0.45f, 0.005f) << "the voice row: -0.49 .. -0.41";
    Step(kDown);
    Step();
    EXPECT_NEAR(Fill(kSystemCursorBar).CentreY() - row0.CentreY(), kSystemRowPitch, 0.002f);
    EXPECT_TRUE(Drew("The volume of the sound effects."));
    EXPECT_FALSE(Drew("The volume of the voices."));

    // Past the separator to music option 1: its description by its value, but the title may not change it, so no
    // option of it is shown current.
    window.values[1][4] = 0;
    Step(kDown);
    Step(kDown);
    Step();
    EXPECT_EQ(window.rows[1], 4);
    EXPECT_NEAR(Fill(kSystemCursorBar).CentreY() - row0.CentreY(), 4 * kSystemRowPitch, 0.004f);
    EXPECT_TRUE(Drew("Each unit's theme plays in battle."));
    EXPECT_TRUE(Drew("On"));
    EXPECT_EQ(Text(kSystemHighlight), "");
}

TEST_F(SettingsDemoDrawTest, TheMapAndVideoPagesShowTheirOptionsAndValues) {
    auto& window = Open<KZT_UIT_SystemWindow_Map>(kSystemWindowMapTask, kSettingsIntermissionOrigin);
    ASSERT_EQ(window.page, 0);
    window.values[0][0] = 2;
    Step(kOk);
    Step();
    for (const char* text : {"Unit display", "Normal", "Affiliation", "Zoom", "Slow", "Fast", "Change the platoon name",
                             "Game mode", "Standard", "Beginner", "Units on the map are shown enlarged."}) {
        EXPECT_TRUE(Drew(text)) << text << " in " << Text();
    }
    EXPECT_EQ(Text(kSystemHighlight), "Zoom");
    EXPECT_NEAR(Fill(kSystemCursorBar).CentreY(), -0.41f, 0.005f) << "row 0: -0.45 .. -0.37";

    Step(kCancel);
    Step(kRight);
    Step(kRight);
    Step(kOk);
    Step();
    ASSERT_EQ(window.page, 2);
    const testsupport::FillBounds row0 = Fill(kSystemCursorBar);
    EXPECT_NEAR(row0.CentreY(), -0.17f, 0.005f) << "row 0: -0.21 .. -0.13";
    for (const char* text : {"Display", "Monitor", "Resolution", "Anti-aliasing", "Monitor 1", "MSAA",
                             "Show the game in a window or full screen."}) {
        EXPECT_TRUE(Drew(text)) << text << " in " << Text();
    }
    Step(kDown);
    Step();
    EXPECT_NEAR(Fill(kSystemCursorBar).CentreY() - row0.CentreY(), kSystemRowPitch, 0.002f)
        << "the video page's pitch comes from its arrow image's text";
    EXPECT_TRUE(Drew("The monitor the game is shown on."));
}

TEST_F(SettingsDemoDrawTest, TheQuickCommandsShowBothListsWithTheCurrentChoiceAndFrame) {
    SetOptionByte(OptionByte::QuickCommandMap, 3);   // choice 1, search
    SetOptionByte(OptionByte::QuickCommandUnit, 1);  // choice 2, ability
    auto& window = Open<KZT_UIT_SystemWindow_Quick>(kQuickCommandTask, 0);
    Step();
    for (const char* text : {"Quick commands", "Map", "Unit", "End phase", "Team list", "Quick save", "None",
                             "Transform", "Spirit", "Ability"}) {
        EXPECT_TRUE(Drew(text)) << text << " in " << Text();
    }
    EXPECT_EQ(Text(kSystemHighlight), "Search") << "the map list's choice: its label, not its description";
    EXPECT_TRUE(Drew("The map's quick button searches for a unit.")) << "the current choice's description";
    EXPECT_FALSE(Drew("The map's quick button ends the phase.")) << "no other choice's description";
    testsupport::FillBounds frame = Fill(kQuickFrame);
    ASSERT_EQ(frame.draws, 1);
    EXPECT_LT(frame.maxX, 0.0f) << "the map list's frame";

    Step(kLeft);
    Step();
    EXPECT_EQ(window.CurrentList(), 1);
    EXPECT_EQ(Text(kSystemHighlight), "Ability");
    EXPECT_TRUE(Drew("The unit's quick button shows its abilities."));
    EXPECT_FALSE(Drew("The map's quick button searches for a unit.")) << "the description follows the current list";
    frame = Fill(kQuickFrame);
    ASSERT_EQ(frame.draws, 1);
    EXPECT_GT(frame.minX, 0.0f) << "the unit list's frame";
}

TEST_F(SettingsDemoDrawTest, TheScreenSizeShowsItsStepGaugeAndText) {
    struct Case {
        uint8_t step;
        int32_t mode;
        const char* number;
        int lit;
    } cases[] = {{10, 0, "0", 10}, {4, 1, "-6", 4}, {1, 0, "-9", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.step} << " mode " << c.mode);
        SetOptionByte(OptionByte::ScreenSize, c.step);
        Open<KZT_UIT_SystemWindow_ScreenSize>(kScreenSizeTask, c.mode);
        Step();
        EXPECT_TRUE(Drew("Screen size"));
        EXPECT_TRUE(Drew("Fit the picture to your screen."));
        EXPECT_TRUE(Drew(c.number));
        EXPECT_EQ(Fill(kSystemGaugeOn).draws, c.lit);
        EXPECT_EQ(Fill(kSystemGaugeOff).draws, 10 - c.lit);
    }
}

// Every key of the settings' description table, the video values, the quick commands, the reports, the help and
// the intermission system and library pages, with a first line in every language.
TEST(SettingsDemoTexts, EveryTextOfTheSystemWindowsExistsInEveryLanguage) {
    std::vector<std::string> keys = {
        "PLAX_SETTINGS_VIDEO_MODE_WND", "PLAX_SETTINGS_VIDEO_MODE_MAX", "PLAX_SETTINGS_VIDEO_MODE_FULL",
        "PLAX_SETTINGS_VIDEO_MODE_MONITOR", "BTKW_SWM_CHANGED", "BTKW_SWI_CHANGED", "BTKW_SWM_QC_CHANGED",
        "BTKW_SWM_SS_CHANGED", "BTKW_SWM_SCREEN_SIZE_CUSTOM", "BTKW_EMPTY", "KHKW_SYSTEM_MENU", "KHKW_IM_LIBRARY",
        "KHKW_IM_SYSTEM", "KHKW_QUICK_CMD", "KHKW_SYSTEM_MENU_HINTS", "KHKW_IM_LIBRARY_HINTS", "KHKW_IM_SYSTEM_HINTS",
        "KHKW_QUICK_CMD_HINTS", "BTKW_SWI_BGM_2_1", "BTKW_SWI_BGM_2_2", "BTKW_SWI_BGM_DETAIL", "BTKW_SWI_BGM_REPLACE",
        "BTKW_SWI_SORT_MEMORIZE", "BTKW_SWI_SORT_FORGET", "BTKW_SWI_DICT_ROBOT", "BTKW_SWI_DICT_PILOT",
        "BTKW_SWI_DICT_WORD", "BTKW_SWI_DICT_NAME", "BTKW_SWI_SOUNDSELECT", "BTKW_SWI_FLOWCHART",
        "BTKW_SWI_END_MESSAGE", "BTKW_BSTL_MUSIC", "BTKW_BSTL_MUSIC_PLUS", "TBT_APPUI_EM_UNDER_CAPTION"};
    for (int32_t page = 0; page < kSettingsPageCount; ++page) {
        for (int32_t item = 0; item < GetSettingsPage(page)->itemCount; ++item) {
            for (int32_t option = 0; option < 3; ++option) {
                const std::string key = GetSettingDescriptionKey(page, item, option);
                if (!key.empty()) keys.push_back(key);
            }
        }
    }
    for (int32_t list = 0; list < 2; ++list) {
        for (int32_t choice = 0; const char* key = GetQuickCommandKey(list, choice); ++choice) keys.push_back(key);
    }
    ASSERT_GT(keys.size(), 80u);
    for (const char* language : contentkit::kSysTextLanguageFolders) {
        SCOPED_TRACE(language);
        std::map<std::string, std::vector<std::string>> texts;
        for (const auto& entry : testsupport::DemoMainTexts(language)) texts[entry.key] = entry.lines;
        for (const std::string& key : keys) {
            const auto found = texts.find(key);
            ASSERT_NE(found, texts.end()) << key;
            EXPECT_FALSE(found->second.empty() || found->second[0].empty()) << key;
        }
    }
}

}  // namespace
}  // namespace settingsdrawtest
