// The hints list played headless on the demo content set as the build makes it: the hint titles come from the
// language's stage-data pack, the intermission's library (opened as its system window opens it) lists a seen hint,
// choosing it plays the hint's scene of package "700" with the hint's BGM, and the list comes back on BGM 123 and
// closes on Cancel.
#include "app/files/file_loader.h"
#include "app/progress/game_progress.h"
#include "app/progress/play_time.h"
#include "app/sound/sound_manager.h"
#include "data/hints/hint_table.h"
#include "data/scenario/data_setup_by_lua.h"
#include "data/scenario/scenario_executor.h"
#include "data/providers/broadcaster.h"
#include "data/providers/script_engines.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/screen_fade.h"
#include "intermission/screens/hints_screen.h"
#include "intermission/screens/hints_texts_file.h"
#include "intermission/settings/settings_window.h"
#include "ui/providers/bgm_requests.h"
#include "data/providers/bgm_table.h"
#include "data/lua/event_skip.h"
#include "data/providers/preloaded_scripts.h"
#include "script/script_messages.h"
#include "app/files/stage_package.h"
#include "support/audio_signal.h"
#include "support/bgm_sound_fixture.h"
#include "support/data_folder.h"
#include "support/scripted_services.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/task_manager.h"
#include "unitdev/library/library_window.h"
#include "unitdev/records/records_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

namespace {

using recordstest::ClearInput;
using recordstest::Cues;
using recordstest::Press;
using namespace dialoginput;

constexpr int kHintsEntryTask = 37;

class HintsPlaybackTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::InstallScriptedServices();
        data_.emplace(DUN_DEMO_DATA_DIR);
        GetGameProgress() = GameProgress{};
        GetSystemProgress() = SystemProgress{};
        GetSystemProgress().language = 1;
        InitUITaskSystem();
        RegisterLibraryWindowClass();
        testsupport::StartSoundWithoutDevice();
        LoadBgmTable();
        ResetBgmSettings();
        PreloadLuaChunks();
        DestroyStagePackages();
        ASSERT_TRUE(CreateScriptEngines());
        LoadHintTexts();
        StartPlayTimeClock();
        ClearInput();
    }
    void TearDown() override {
        GetAuxTaskMng().CloseAll();
        GetAuxTaskMng().Reset();
        DestroyHintsScreen();
        FinishAllEffects();
        StopScreenFade();
        ClearInput();
        ClearEventSkip();
        ResetMessageCommands();
        rask::mt::DestroyScenarioExecutor();
        ShutDownMessageLayer();
        rask::mt::BroadCaster::Release();
        DestroyStagePackages();
        ReleasePreloadedChunks();
        ShutdownSound();
        ClearBgmTable();
        LoadHintTexts();  // no data folder left: the placeholders
        ResetHintTable();
        GetGameProgress() = GameProgress{};
        GetSystemProgress() = SystemProgress{};
        SetMainSequenceServices(DefaultMainSequenceServices());
        data_.reset();
    }

    // One intermission frame: the auxiliary windows, the fade, the effect, stage-package and file loads and the
    // sound server; `key` pressed for it.
    static void Frame(int key = -1) {
        if (key >= 0) Press(key);
        StepIntermissionOptions();
        DrawScreenFade();
        ClearInput();
        UpdateEffectPackageLoader();
        UpdateStagePackageLoads(nullptr);
        PumpFileLoadOnce();
        testsupport::PullAudio(800);
    }
    // Frames until `done`, "Ok" pressed on every fourth (the hint's lines are read on); false after `limit`.
    template <typename Done>
    static bool FramesUntil(Done done, int limit, bool readOn = false) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame(readOn && i % 4 == 3 ? kOk : -1);
        }
        return done();
    }
    static int32_t HintsState() { return GetHintsScreenView().state; }
    static bool In(HintsScreenState state) { return HintsState() == static_cast<int32_t>(state); }

    std::optional<testsupport::DataFolder> data_;
};

TEST_F(HintsPlaybackTest, TheLibraryPlaysASeenHintAndComesBackToTheList) {
    // The demo's titles are the language pack's.
    EXPECT_STREQ(GetHintRecord(0)->title, "Moving a squad");
    EXPECT_STREQ(GetHintRecord(131)->title, "Battle speed");
    SetProgressBit160(0);
    SetProgressBit160(104);

    ASSERT_TRUE(OpenIntermissionSystemWindow(true));
    auto* window = static_cast<KZT_UIT_SystemWindow_IM*>(GetAuxTaskMng().FindTaskByKind(kSystemWindowImTask));
    ASSERT_NE(window, nullptr);
    Frame();
    ASSERT_EQ(window->page, 1);
    ASSERT_EQ(window->rows[1], 0);
    // The library's music is taken before the window reads its input.
    ASSERT_TRUE(FramesUntil([] { return GetSoundManager().IsBgmPlayIdle() != 0; }, 100));
    EXPECT_EQ(GetSoundManager().Bgm().cueId, 123);
    Frame(kUp);  // the move table: from the first entry up to the hints
    ASSERT_EQ(window->rows[1], 6);
    Cues();
    Frame(kOk);
    ASSERT_TRUE(FramesUntil([] { return In(HintsScreenState::Input); }, 300));
    EXPECT_EQ(GetHintsScreenView().count, 2) << "hint 104 is listed too, though never drawn at random";
    EXPECT_FALSE(IsPlayTimeClockRunning());
    Cues();

    // The first row, hint 0: its scene is dialogue 1 of package "700", with BGM 125.
    Frame(kOk);
    EXPECT_EQ(Cues(), std::vector<int>{18});
    ASSERT_TRUE(FramesUntil([] { return In(HintsScreenState::ShowHint); }, 300));
    EXPECT_FALSE(GetHintsScreenView().visible);
    ASSERT_TRUE(FramesUntil([] { return GetMessageCommandView().scenarioId != nullptr; }, 600));
    const MessageCommandView view = GetMessageCommandView();
    EXPECT_STREQ(view.scenarioId, "700");
    EXPECT_EQ(view.scene, 1);
    EXPECT_EQ(view.package700Hint, 0);
    ASSERT_TRUE(FramesUntil([] { return FindFirstDlgEvMessage(1) != nullptr; }, 600)) << "the demo's scene of hint 0";
    const vela::mt::ScriptCommandRecord* line = FindFirstDlgEvMessage(1);
    EXPECT_NE(std::strstr(line->text, "Choose a squad"), nullptr) << line->text;
    EXPECT_EQ(GetSoundManager().Bgm().cueId, 125) << "the hint's BGM";

    EXPECT_FALSE(FramesUntil([] { return !In(HintsScreenState::ShowHint); }, 120)) << "its lines wait to be read";

    // Read to its end; the list opens again where it was, on the list's BGM.
    ASSERT_TRUE(FramesUntil([] { return In(HintsScreenState::Input); }, 3000, true));
    EXPECT_TRUE(GetHintsScreenView().visible);
    EXPECT_EQ(GetHintsScreenView().cursor, 0);
    EXPECT_EQ(TestProgressBit160(0), 1);
    EXPECT_EQ(rask::mt::ScenarioExecutor::Instance()->GetScriptName(), nullptr) << "the scene has ended";
    EXPECT_TRUE(FramesUntil([] { return GetSoundManager().Bgm().cueId == 123; }, 100)) << "the list's BGM again";

    Frame(kCancel);
    ASSERT_TRUE(FramesUntil([] { return GetAuxTaskMng().FindTaskByKind(kHintsEntryTask) == nullptr; }, 300));
    EXPECT_EQ(HintsState(), -1) << "the entry released the screen";
    EXPECT_TRUE(IsPlayTimeClockRunning());
}

}  // namespace
