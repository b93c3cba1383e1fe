// The title flow's shared pieces: the second text dictionary's file and load, the game-mode prompt's results, and
// the soft reset's release of the stand-alone screens.
#include "music/screens/extra_text_dictionary.h"
#include "music/screens/mode_selection.h"
#include "music/screens/sound_select.h"

#include "app/flow/game_language.h"
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "contentkit/sys_text_content.h"
#include "draw2d/screen_fade.h"
#include "support/data_folder.h"
#include "support/fatal_trap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(ExtraTextDictionaryTest, TheLanguagePicksTheFile) {
    const char* files[] = {"CommonData\\corvan\\defaultSS_J.cpk", "CommonData\\corvan\\defaultSS_E.cpk",
                           "CommonData\\corvan\\defaultSS_K.cpk", "CommonData\\corvan\\defaultSS_T.cpk",
                           "CommonData\\corvan\\defaultSS_H.cpk"};
    // The language is the index into the list. Both content variants give the same file, so the
    // variant plays no part once a language is set.
    for (int language = 0; language < 5; ++language) {
        EXPECT_STREQ(ExtraTextArchivePath(language, 0), files[language]) << language;
        EXPECT_STREQ(ExtraTextArchivePath(language, 1), files[language]) << language;
    }
    // No language set yet: the content variant decides.
    EXPECT_STREQ(ExtraTextArchivePath(-1, 1), files[0]);
    // Among the unset languages, variant 1 picks the first file, while 0 and 2 pick the second. -1
    // and -128 both count as unset.
    EXPECT_STREQ(ExtraTextArchivePath(-1, 0), files[1]);
    EXPECT_STREQ(ExtraTextArchivePath(-128, 2), files[1]);
}

class ExtraTextLoadTest : public testing::Test {
protected:
    void SetUp() override { saved_ = GetSystemProgress().language; }
    // Language, variant and dictionary are global and outlive a test, so each is put back or
    // emptied here for the next one.
    void TearDown() override {
        GetSystemProgress().language = saved_;
        GetPlatformInfo().contentVariant = 0;
        GetExtraTextDictionary().Clear(true);
    }
    uint8_t saved_ = 0;
};

// The demo's five files, each with the name entry's keys; the unset language reads the English one.
TEST_F(ExtraTextLoadTest, LoadsTheLanguagesFileAndReplacesThePreviousOne) {
    testsupport::DataFolder data;
    const char* root = std::getenv("DUN_TEST_SOURCE_DIR");
    // Without the variable the demo content is looked for below the current folder.
    const std::string source = std::string(root != nullptr ? root : ".") + "/content/demo";
    std::string error;
    ASSERT_TRUE(contentkit::WriteDemoExtraTexts({source, data.Path()}, error)) << error;

    GetSystemProgress().language = 0;
    LoadExtraTextDictionary();
    // In the first file this entry's text is the same as its key. After the reload the same key
    // gives another text, which shows that the old dictionary was replaced and not added to.
    EXPECT_STREQ(GetExtraText("\xE6\x84\x9B\xE7\xA7\xB0", 0), "\xE6\x84\x9B\xE7\xA7\xB0");
    // 0xFF is -1 in a signed byte, the unset language, so the variant set on the next line chooses
    // the file.
    GetSystemProgress().language = 0xFF;
    GetPlatformInfo().contentVariant = 0;
    ReloadSoundSelectDefaults();
    EXPECT_STREQ(GetExtraText("\xE6\x84\x9B\xE7\xA7\xB0", 0), "Nickname");
    EXPECT_STREQ(GetExtraText("CX_IME_FILTERING", 0), "That name cannot be used.");
    // A key that exists but has no text at this index gives null, and so does a null key.
    EXPECT_EQ(GetExtraText("CX_IME_FILTERING", 1), nullptr);
    EXPECT_EQ(GetExtraText(nullptr, 0), nullptr);
}

TEST_F(ExtraTextLoadTest, AMissingFileEndsTheProgramWithTheLoadError) {
    // The data folder is fresh and nothing is written to it, so the load finds no file for the
    // language.
    testsupport::DataFolder data;
    GetSystemProgress().language = 2;
    EXPECT_EQ(testsupport::FatalTextOf([] { PrepareSoundSelectDefaults(); }),
              "Error loading files! Please reinstall the game!");
}

TEST_F(ExtraTextLoadTest, AMissingFileEndsTheProcess) {
    // In this style the test program is started again for the death test and the statement runs in
    // that child process. The language set there does not reach this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            testsupport::DataFolder data;
            GetSystemProgress().language = 1;
            LoadExtraTextDictionary();
        },
        "Error loading files");
}

class GameModePromptTest : public testing::Test {
protected:
    void SetUp() override {
        StopScreenFade();
        savedClears_ = GetSystemProgress().playthroughData[0];
    }
    void TearDown() override {
        // The prompt closes before the clear count is put back, so it does not outlive the state
        // it was opened with.
        CloseModeSelection();
        StopScreenFade();
        GetSystemProgress().playthroughData[0] = savedClears_;
        Release();
    }
    static void Release() {
        GetInputManager().triggered = 0;
        GetInputManager().repeated = 0;
    }
    static int Step(int action = -1) {
        if (action >= 0) {
            InputManager& input = GetInputManager();
            input.enabled = 1;
            input.triggered |= uint64_t{1} << action;
            input.repeated |= uint64_t{1} << action;
        }
        const int result = StepModeSelection();
        // Cleared after the step, so each press is seen by one step only.
        Release();
        return result;
    }
    // The fade of the prompt's opening or cancel played to its end.
    static void EndFade() { StopScreenFade(); }

    uint8_t savedClears_ = 0;
};

TEST_F(GameModePromptTest, ReportsTheChosenIndex) {
    // 0 is also the result for the first choice, as at the end of this test. It means "no prompt"
    // only when none is open.
    EXPECT_EQ(StepModeSelection(), 0) << "no prompt";
    OpenModeSelection();
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeRunning) << "the prompt fades in";
    EndFade();
    // -1 means that the prompt is still open and nothing has been chosen.
    EXPECT_EQ(Step(), -1);
    EXPECT_EQ(Step(kActionDown), -1);
    EXPECT_EQ(Step(kActionDown), -1);
    EXPECT_EQ(Step(kActionOk), 2) << "three choices for a player who has not cleared the game";
    CloseModeSelection();

    GetSystemProgress().playthroughData[0] = 1;
    // The prompt is opened again after the clear count changed. With two choices, two steps down
    // go 0, 1, 0, where three choices gave 0, 1, 2.
    OpenModeSelection();
    EndFade();
    EXPECT_EQ(Step(kActionDown), -1);
    EXPECT_EQ(Step(kActionDown), -1);
    EXPECT_EQ(Step(kActionOk), 0) << "two choices once cleared: the cursor wraps";
}

TEST_F(GameModePromptTest, CancelFadesOutThenReports99) {
    OpenModeSelection();
    EndFade();
    EXPECT_EQ(Step(kActionCancel), -1);
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeRunning) << "the fade to black";
    // Ok would otherwise report an index here. The cancel has already been taken, and its 99 comes
    // only once the fade is over.
    EXPECT_EQ(Step(kActionOk), -1) << "the prompt waits for the fade";
    EndFade();
    EXPECT_EQ(Step(), 99);
}

TEST_F(GameModePromptTest, ACancelIsRefusedOnceTheGameIsCleared) {
    GetSystemProgress().playthroughData[0] = 3;
    OpenModeSelection();
    EndFade();
    EXPECT_EQ(Step(kActionCancel), -1);
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff) << "no fade-out";
    // Steps on for a while to show that the cancel is dropped, not merely delayed: 99 never
    // arrives.
    for (int n = 0; n < 20; ++n) EXPECT_EQ(Step(), -1);
}

TEST_F(GameModePromptTest, TheSoftResetReleaseDeletesThePrompt) {
    ReleaseSoundSelectObjects();  // nothing present
    EXPECT_EQ(StepModeSelection(), 0);
    OpenModeSelection();
    ReleaseSoundSelectObjects();
    // The step reports 0 and not -1, so the prompt is gone and not just waiting.
    EXPECT_EQ(StepModeSelection(), 0) << "no prompt left";
}

}  // namespace
