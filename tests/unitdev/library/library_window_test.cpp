// The intermission's system and library window in the auxiliary manager: the library cursor's move table, the
// system page's rows and limits, the music of the library page, the end without a change, and a library entry that
// fades out, runs its screen in the executor and fades back in (an encyclopedia that never starts gives up after
// its frame budget; the flow chart opens in the intermission's mode).
#include "unitdev/library/library_window.h"

#include "app/files/file_loader.h"
#include "app/progress/game_progress.h"
#include "app/progress/option_settings.h"
#include "app/progress/play_time.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/screen_fade.h"
#include "intermission/screens/hints_screen.h"
#include "intermission/settings/settings_window.h"
#include "script/flow_chart.h"
#include "support/bgm_sound_fixture.h"
#include "support/effect_data.h"
#include "support/save_slots.h"
#include "support/scripted_services.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/exec_tasks.h"
#include "ui/task_factory.h"
#include "ui/task_manager.h"
#include "unitdev/records/records_input.h"
#include "unitdev/status/status_encyclopedia.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using recordstest::ClearInput;
using recordstest::Cues;
using recordstest::Press;
using namespace dialoginput;

// Drives the system and library window through real task-manager frames, with the encyclopedia
// replaced by three stubs that these globals steer and count. Open creates the window on the asked
// page and drops its opening sounds; a test then sets a cursor row, sends a key through Frame and
// reads the result from the cue list, the window's state flags, the task of kind 37 and the play
// time clock. A library entry stops that clock and suspends the window until its executor task is
// gone, so these are checked together. SetUp resets the globals because they outlive a test.
int g_encyclopediaStarts = 0;
// Result of the start stub; while it is false the entry keeps asking again until its frame budget
// runs out.
bool g_encyclopediaStartsWell = false;
// Result of the step stub; true tells the entry that its screen has ended.
bool g_encyclopediaEnded = false;

class LibraryWindowTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::InstallScriptedServices();
        InitUITaskSystem();
        RegisterLibraryWindowClass();
        GetGameProgress() = GameProgress{};
        GetSystemProgress() = SystemProgress{};
        saved_ = GetStatusEncyclopediaCalls();
        g_encyclopediaStarts = 0;
        g_encyclopediaStartsWell = false;
        g_encyclopediaEnded = false;
        // The stubs capture nothing and read the globals when called, so a test can change their
        // answers while an entry is running.
        SetStatusEncyclopediaCalls({[](int, int, int) {
                                        ++g_encyclopediaStarts;
                                        return g_encyclopediaStartsWell;
                                    },
                                    [] { return g_encyclopediaEnded; }, [] {}});
        ClearInput();
        // The clock has to run beforehand, or a test could not tell an entry that stops and
        // resumes it from one that never touches it.
        StartPlayTimeClock();  // the play time runs through the intermission
    }
    void TearDown() override {
        // Puts back the executor class that one test replaces with none; without this, library
        // entries in later tests could not open.
        ResetUITaskKind(kExFuncExecTask);
        ResetPlayTimeClock();
        GetAuxTaskMng().CloseAll();
        GetAuxTaskMng().Reset();
        SetStatusEncyclopediaCalls(saved_);
        StopScreenFade();
        ClearInput();
        SetMainSequenceServices(DefaultMainSequenceServices());
    }
    // Runs one frame so the window is past its first step, then empties the cue list, since
    // reading Cues() also clears it. Tests therefore see only the sounds of their own keys.
    static KZT_UIT_SystemWindow_IM& Open(bool library) {
        EXPECT_TRUE(OpenIntermissionSystemWindow(library));
        auto* window = static_cast<KZT_UIT_SystemWindow_IM*>(GetAuxTaskMng().FindTaskByKind(kSystemWindowImTask));
        EXPECT_NE(window, nullptr);
        Frame();
        Cues();
        return *window;
    }
    // One frame: the manager's step and the frame's fade draw.
    static bool Frame(int key = -1) {
        // The key may also be pressed by the caller before Frame(): input is cleared only after
        // the step, so it still counts for this one frame.
        if (key >= 0) Press(key);
        const bool empty = StepIntermissionOptions();
        DrawScreenFade();
        ClearInput();
        return empty;
    }

    StatusEncyclopediaCalls saved_;
};

TEST_F(LibraryWindowTest, TheLibraryCursorFollowsItsMoveTable) {
    // The moves are not mirror images: Up from 0 goes to 6, but Down from 6 goes to 4. A change to
    // one direction therefore needs its own check in the other.
    struct Case {
        int32_t from;
        int key;
        int32_t to;
    } cases[] = {{3, kRight, 0}, {3, kDown, 0}, {0, kUp, 6}, {0, kLeft, 3}, {4, kLeft, 0}, {6, kDown, 4},
                 {5, kRight, 2}, {2, kUp, 1}};
    KZT_UIT_SystemWindow_IM& window = Open(true);
    EXPECT_EQ(window.page, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        window.rows[1] = c.from;
        Frame(c.key);
        EXPECT_EQ(window.rows[1], c.to);
        EXPECT_EQ(Cues(), std::vector<int>{5});
    }
}

TEST_F(LibraryWindowTest, TheSystemPageSkipsItsSeparatorAndStopsItsSliders) {
    KZT_UIT_SystemWindow_IM& window = Open(false);
    EXPECT_EQ(window.page, 0);
    // Row 3 is the separator: Down from 2 lands on 4 and Up from 4 on 2. The ends wrap, 0 to 9 and
    // 9 to 0.
    struct Case {
        int32_t from;
        int key;
        int32_t to;
    } moves[] = {{0, kUp, 9}, {2, kDown, 4}, {4, kUp, 2}, {9, kDown, 0}};
    for (const Case& c : moves) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        window.rows[0] = c.from;
        Frame(c.key);
        EXPECT_EQ(window.rows[0], c.to);
    }
    // 9 is the top of the slider: Right keeps it and plays cue 6. Left then gives 8, read through
    // GetVolumeLevel, which shows that the setting itself changes at once and not only the
    // window's copy.
    window.rows[0] = 2;
    window.values[0][2] = 9;
    Cues();
    Frame(kRight);
    EXPECT_EQ(window.values[0][2], 9);
    EXPECT_EQ(Cues(), std::vector<int>{6});
    Frame(kLeft);
    EXPECT_EQ(GetVolumeLevel(2), 8);
    window.rows[0] = 9;
    Frame(kRight);
    EXPECT_EQ(GetGameModeOption(), 2) << "beginner";
    Frame(kRight);
    EXPECT_EQ(GetGameModeOption(), 0) << "the list wraps to standard";
}

TEST_F(LibraryWindowTest, TheLibraryPlaysItsMusicAndGivesTheIntermissionsBack) {
    // Made before the window opens, so that the library's music request lands in the queue this
    // test reads.
    testsupport::BgmOnCues bgm(130);
    Open(true);
    EXPECT_EQ(testsupport::BgmOnCues::QueuedCues(), std::vector<int32_t>{kLibraryBgm});
    // The manager is updated directly instead of through Frame because its result code matters
    // here; the input then has to be cleared by hand.
    Press(kCancel);
    EXPECT_EQ(GetAuxTaskMng().Update(), 0) << "nothing while the music's play command waits";
    ClearInput();
    EXPECT_EQ(Cues(), std::vector<int>{});
    CloseIntermissionOptions();
    // The queue keeps its order: the library's music first, then 121, requested by the close.
    EXPECT_EQ(testsupport::BgmOnCues::QueuedCues(), (std::vector<int32_t>{kLibraryBgm, 121}));
}

TEST_F(LibraryWindowTest, AnUnchangedCancelEndsWithTwo) {
    Open(false);
    Press(kCancel);
    // kTaskCloseAll is the manager's own result, read before anything else steps it; the empty
    // task list and cue 7 confirm the close.
    EXPECT_EQ(GetAuxTaskMng().Update(), kTaskCloseAll);
    ClearInput();
    EXPECT_EQ(GetAuxTaskMng().GetTaskCount(), 0);
    EXPECT_EQ(Cues(), std::vector<int>{7});
}

TEST_F(LibraryWindowTest, AnEncyclopediaThatNeverStartsGivesUpAfterItsBudget) {
    KZT_UIT_SystemWindow_IM& window = Open(true);
    window.rows[1] = 1;  // pilots: mode (3, 1)
    StartPlayTimeClock();
    Frame(kOk);
    EXPECT_EQ(Cues(), std::vector<int>{18});
    EXPECT_NE(GetAuxTaskMng().FindTaskByKind(37), nullptr) << "the entry runs in an executor";
    EXPECT_FALSE(IsPlayTimeClockRunning());
    EXPECT_NE(window.stateFlags & 1, 0) << "input waits while the screen goes black";
    // The bound of 400 only keeps a stuck entry from hanging the test; the real limit is the
    // budget checked below.
    int frames = 0;
    while (GetAuxTaskMng().FindTaskByKind(37) != nullptr && frames < 400) {
        Frame();
        ++frames;
    }
    EXPECT_LE(frames, kLibraryEntryBudget);
    // The first frames go to the fade to black without a start, so the count is held against a
    // floor and not against the number of frames.
    EXPECT_GT(g_encyclopediaStarts, 100) << "tried again every frame once the fade was done";
    // Bits 0 and 1 are both set while the window is suspended; a masked value of 0 means that
    // neither is left.
    EXPECT_EQ(window.stateFlags & 3, 0) << "the window is awake again";
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeRunning) << "fading back in";
    EXPECT_TRUE(IsPlayTimeClockRunning());
}

TEST_F(LibraryWindowTest, AnEncyclopediaEntryRunsUntilItsScreenEnds) {
    // Set before Ok, so the first attempt succeeds and the entry moves on to stepping.
    g_encyclopediaStartsWell = true;
    KZT_UIT_SystemWindow_IM& window = Open(true);
    window.rows[1] = 3;  // names: mode (1, 4)
    Frame(kOk);
    // 40 frames cover the fade and the start; a count of exactly 1 shows that a started
    // encyclopedia is not started again.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(g_encyclopediaStarts, 1);
    EXPECT_EQ(window.stateFlags & 3, 3) << "the window waits for the encyclopedia";
    // The step stub is asked every frame, so one frame is enough to end the entry and wake the
    // window.
    g_encyclopediaEnded = true;
    Frame();
    EXPECT_EQ(GetAuxTaskMng().FindTaskByKind(37), nullptr);
    EXPECT_EQ(window.stateFlags & 3, 0);
}

// The flow chart entry opens the chart in its intermission mode; a chart with nothing cleared ends at its first
// update, the entry fades back in, releases the chart and resumes the clock.
TEST_F(LibraryWindowTest, TheFlowChartEntryOpensTheChartInTheIntermissionsMode) {
    KZT_UIT_SystemWindow_IM& window = Open(true);
    window.rows[1] = 5;
    Frame(kOk);
    EXPECT_EQ(Cues(), std::vector<int>{18});
    EXPECT_NE(GetAuxTaskMng().FindTaskByKind(37), nullptr);
    // The mode is already set in the frame of the Ok, before the screen has gone black.
    EXPECT_EQ(GetFlowChartScreenMode(), 1);
    EXPECT_FALSE(IsPlayTimeClockRunning());
    for (int i = 0; i < 300 && GetAuxTaskMng().FindTaskByKind(37) != nullptr; ++i) Frame();
    EXPECT_EQ(GetAuxTaskMng().FindTaskByKind(37), nullptr);
    EXPECT_EQ(GetFlowChartScreenState(), 10) << "nothing cleared: the chart ended at once";
    EXPECT_EQ(window.stateFlags & 3, 0);
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeRunning) << "fading back in";
    EXPECT_TRUE(IsPlayTimeClockRunning());
    // The chart's state is global and outlives the window, so it is reset for later tests.
    ResetFlowChartScreen();
}

TEST_F(LibraryWindowTest, TheHintsEntryRunsTheListUntilItCloses) {
    testsupport::UseDemoEffectData();
    KZT_UIT_SystemWindow_IM& window = Open(true);
    window.rows[1] = 6;
    Frame(kOk);
    EXPECT_EQ(Cues(), std::vector<int>{}) << "no hint seen: nothing opens";
    EXPECT_EQ(GetAuxTaskMng().FindTaskByKind(37), nullptr);

    // One seen hint is enough: the same row and key now play cue 18 and open the executor.
    SetProgressBit160(3);
    Frame(kOk);
    EXPECT_EQ(Cues(), std::vector<int>{18});
    // The hints screen draws with effects, whose packages need the loader's update and a file read
    // beside each frame.
    const auto pump = [] {
        Frame();
        UpdateEffectPackageLoader();
        PumpFileLoadOnce();
    };
    for (int i = 0; i < 200 && GetHintsScreenView().state != static_cast<int32_t>(HintsScreenState::Input); ++i) {
        pump();
    }
    ASSERT_EQ(GetHintsScreenView().state, static_cast<int32_t>(HintsScreenState::Input));
    EXPECT_EQ(window.stateFlags & 3, 3) << "the window waits under the list";
    EXPECT_FALSE(IsPlayTimeClockRunning());
    // Pressed outside the pump, whose Frame() adds no key but still passes this one to the window
    // before clearing it.
    Press(kCancel);
    pump();
    for (int i = 0; i < 200 && GetAuxTaskMng().FindTaskByKind(37) != nullptr; ++i) pump();
    EXPECT_EQ(GetAuxTaskMng().FindTaskByKind(37), nullptr);
    EXPECT_EQ(GetHintsScreenView().state, -1) << "the entry released the screen";
    EXPECT_EQ(window.stateFlags & 3, 0);
    EXPECT_TRUE(IsPlayTimeClockRunning());
    FinishAllEffects();
}

// An entry whose executor cannot be opened (its kind has no class) is undone: the play time runs on, the window
// takes input at once, and the hints screen made for the entry is released.
TEST_F(LibraryWindowTest, AnEntryWhoseExecutorCannotOpenLeavesTheClockRunningAndReleasesItsScreen) {
    testsupport::UseDemoEffectData();
    KZT_UIT_SystemWindow_IM& window = Open(true);
    SetProgressBit160(3);  // a hint seen: the hints entry makes its screen
    // A null class makes opening the executor fail, while the rest of the entry runs as usual.
    RegisterUITaskKind(kExFuncExecTask, nullptr, 0);
    struct Case {
        int32_t row;
        const char* entry;
    };
    // The three rows share one window, so each later Ok also depends on the entry before it having
    // given the input back.
    for (const Case c : {Case{1, "pilots"}, Case{5, "flow chart"}, Case{6, "hints"}}) {
        SCOPED_TRACE(c.entry);
        window.rows[1] = c.row;
        Frame(kOk);
        EXPECT_EQ(GetAuxTaskMng().FindTaskByKind(kExFuncExecTask), nullptr);
        EXPECT_TRUE(IsPlayTimeClockRunning());
        EXPECT_EQ(window.stateFlags & 3, 0) << "the window takes input";
    }
    EXPECT_EQ(GetHintsScreenView().state, -1) << "the hints screen is released";
    FinishAllEffects();
}

// Cancel after a music-data change saves the settings alone (the settings file of the slot, not a stage save).
TEST_F(LibraryWindowTest, ACancelAfterAMusicDataChangeSavesTheSettingsAlone) {
    // Storage starts empty, so a file found below can only come from this Cancel.
    testsupport::UseEmptySaveStorage();
    KZT_UIT_SystemWindow_IM& window = Open(true);
    // The flag is set by hand in place of a real music-data change; it makes Cancel save, where an
    // unchanged window just closes.
    window.musicDataChanged = 1;
    Frame(kCancel);
    // The save outlasts the frame that starts it, so it is finished before the slot is read.
    EXPECT_EQ(testsupport::FinishSaveOperationForTest(), 1);
    EXPECT_FALSE(testsupport::ReadSaveSlotFile("AUTOSAVE", "SYSTEM.BIN").empty()) << "the settings are saved";
    EXPECT_TRUE(testsupport::ReadSaveSlotFile("AUTOSAVE", "STAGE.BIN").empty()) << "no stage save";
    EXPECT_TRUE(testsupport::ReadSaveSlotFile("AUTOSAVE", "DESC.BIN").empty()) << "no description";
}

}  // namespace
