// The settings window in the auxiliary task manager, as the title, the map and the intermission open it: page
// selection by origin, option lists that wrap and sliders that stop, the pointer over the slider, the locks by
// origin, the change test of a page, the save that leaving after a change starts, the music-data save and the video
// items through a fake display layer.
#include "intermission/settings/settings_window.h"

#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "app/progress/option_settings.h"
#include "app/settings/display_modes.h"
#include "app/settings/game_options.h"
#include "draw2d/screen_fade.h"
#include "ui/providers/save_operations.h"
#include "support/fake_display.h"
#include "support/save_slots.h"
#include "support/scripted_services.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/exec_tasks.h"
#include "ui/task_factory.h"
#include "ui/task_manager.h"
#include "unitdev/records/records_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using recordstest::ClearInput;
using recordstest::Cues;
using recordstest::Press;
using namespace dialoginput;

class SettingsWindowTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::InstallScriptedServices();
        testsupport::UseEmptySaveStorage();
        ResetGameOptions();
        InitUITaskSystem();
        RegisterSettingsTaskClasses();
        GetGameProgress() = GameProgress{};
        GetSystemProgress() = SystemProgress{};
        ClearInput();
    }
    void TearDown() override {
        ResetUITaskKind(kExFuncExecTask);
        GetAuxTaskMng().CloseAll();
        GetAuxTaskMng().Reset();
        testsupport::FinishSaveOperationForTest();
        SetDisplayServices(nullptr, nullptr);
        ResetGameOptions();
        StopScreenFade();
        ClearInput();
        SetMainSequenceServices(DefaultMainSequenceServices());
    }

    // Opens the window in the auxiliary manager with the open parameter word.
    static KZT_UIT_SystemWindow_Map& Open(int32_t word) {
        KZT_UI_TaskMng& aux = GetAuxTaskMng();
        aux.CloseAll();  // the window of an earlier case: a reset alone would drop it undeleted
        aux.Reset();
        KZT_UITask* task = OpenUITask(aux, kSystemWindowMapTask, &word, nullptr);
        EXPECT_NE(task, nullptr);
        Frame();  // a new task sits out its first frame
        Cues();
        return *static_cast<KZT_UIT_SystemWindow_Map*>(task);
    }
    // One frame of the manager after the key; its result.
    static int Frame(int key = -1) {
        if (key >= 0) Press(key);
        const int result = GetAuxTaskMng().Update();
        ClearInput();
        return result;
    }
    static void Enter(KZT_UIT_SystemWindow_Map& window, int32_t page, int32_t row) {
        window.page = page;
        window.pageSelect = 0;
        window.rows[page] = row;
    }
    // A click with the game's input on (an earlier case may have left it either way).
    static void Click(float x, float y) {
        GetInputManager().enabled = 1;
        MouseState& mouse = GetMouseState();
        mouse.enabled = 1;
        mouse.posX = static_cast<int32_t>(x);
        mouse.posY = static_cast<int32_t>(y);
        mouse.buttonsPressed = 1;
    }
};

TEST_F(SettingsWindowTest, PageSelectionStartsAndStopsByOrigin) {
    struct Case {
        int32_t word;
        int32_t from;
        int key;
        int32_t page;
        std::vector<int> cues;
        uint8_t pageSelect;
    } cases[] = {
        {kSettingsTitleOrigin, 1, kLeft, 1, {6}, 1},            // page 0 is out of the title's reach
        {0, 1, kLeft, 0, {5}, 1},                               // the map reaches it
        {kSettingsIntermissionOrigin, 3, kRight, 3, {5}, 1},    // the last page stays
        {kSettingsTitleOrigin, 2, kOk, 2, {18}, 0},
        {0, 0, kDown, 0, {18}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "word " << c.word << " from " << c.from << " key " << c.key);
        KZT_UIT_SystemWindow_Map& window = Open(c.word);
        EXPECT_EQ(window.page, c.word == kSettingsTitleOrigin ? 1 : 0) << "opening page";
        window.page = c.from;
        EXPECT_EQ(Frame(c.key), 0);
        EXPECT_EQ(window.page, c.page);
        EXPECT_EQ(window.pageSelect, c.pageSelect);
        EXPECT_EQ(Cues(), c.cues);
    }
}

TEST_F(SettingsWindowTest, OptionListsWrapAndSlidersStopAtTheirEnds) {
    struct Case {
        int32_t page, row, value, key, after;
        int cue;
    } cases[] = {
        {1, 2, 9, kRight, 9, 6}, {1, 2, 0, kLeft, 0, 6}, {1, 2, 4, kRight, 5, 5}, {1, 1, 3, kLeft, 2, 5},
        {0, 0, 2, kRight, 0, 5}, {0, 0, 0, kLeft, 2, 5}, {0, 3, 1, kRight, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << "." << c.row << " at " << c.value);
        KZT_UIT_SystemWindow_Map& window = Open(0);
        Enter(window, c.page, c.row);
        window.values[c.page][c.row] = c.value;
        Frame(c.key);
        EXPECT_EQ(window.values[c.page][c.row], c.after);
        EXPECT_EQ(Cues(), std::vector<int>{c.cue});
    }
    // The applied values: the music level in the progress record, the piece display in its option byte.
    EXPECT_EQ(GetVolumeLevel(2), 5);
    EXPECT_EQ(GetVolumeLevel(1), 2);
    EXPECT_EQ(GetOptionByte(OptionByte::PieceDisplay), 2);
    EXPECT_EQ(GetOptionByte(OptionByte::CursorMoveStyle), 0);
}

TEST_F(SettingsWindowTest, LockedItemsChangeNothingFromTheWrongOrigin) {
    KZT_UIT_SystemWindow_Map& title = Open(kSettingsTitleOrigin);
    Enter(title, 1, 4);
    const int32_t musicOption = title.values[1][4];
    Frame(kRight);
    EXPECT_EQ(title.values[1][4], musicOption) << "music option 1 from the title";
    EXPECT_EQ(Cues(), std::vector<int>{});

    KZT_UIT_SystemWindow_Map& map = Open(0);
    Enter(map, 0, 8);
    Frame(kRight);
    EXPECT_EQ(map.values[0][8], 0) << "game mode from the map";

    KZT_UIT_SystemWindow_Map& intermission = Open(kSettingsIntermissionOrigin);
    Enter(intermission, 0, 8);
    Frame(kRight);
    EXPECT_EQ(intermission.values[0][8], 1);
    EXPECT_EQ(GetGameModeOption(), 2) << "beginner stores 2";
}

// The platoon name row waits for the name entry it opens; when the entry cannot be opened (its kind has no class)
// the window goes on taking input.
TEST_F(SettingsWindowTest, APlatoonNameEntryThatCannotOpenLeavesThePageTakingInput) {
    GameFlagSet(648);
    RegisterUITaskKind(kExFuncExecTask, nullptr, 0);
    KZT_UIT_SystemWindow_Map& window = Open(kSettingsIntermissionOrigin);
    Enter(window, 0, 2);
    Frame(kOk);
    EXPECT_EQ(Cues(), std::vector<int>{18});
    EXPECT_EQ(GetAuxTaskMng().FindTaskByKind(kExFuncExecTask), nullptr);
    Frame(kDown);
    EXPECT_EQ(window.rows[0], 3) << "the page still moves";
    GameFlagClear(648);
}

TEST_F(SettingsWindowTest, APointerClickOnTheSliderSetsTheLevelByItsX) {
    struct Case {
        float x;
        int32_t level;
    } cases[] = {{985, 0}, {1100, 1}, {1300, 5}, {1590, 9}, {1607, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        KZT_UIT_SystemWindow_Map& window = Open(0);
        Enter(window, 1, 2);  // the music slider: its row spans y -0.27 .. -0.19
        Click(c.x, (1.0f - 0.23f) * 540.0f);
        Frame();
        EXPECT_EQ(window.values[1][2], c.level);
        EXPECT_EQ(GetVolumeLevel(2), c.level);
    }
    KZT_UIT_SystemWindow_Map& window = Open(0);
    Enter(window, 1, 2);
    window.values[1][2] = 3;
    Click(1300, (1.0f - 0.45f) * 540.0f);  // over the voice row, not the cursor's
    Frame();
    EXPECT_EQ(window.values[1][2], 3);
    EXPECT_EQ(Cues(), std::vector<int>{6});
}

TEST_F(SettingsWindowTest, LeavingUnchangedEndsAtOnceAndAChangeGoesThroughTheSave) {
    KZT_UIT_SystemWindow_Map& window = Open(kSettingsTitleOrigin);
    Enter(window, 1, 1);
    Frame(kRight);
    Frame(kLeft);
    Cues();
    Frame(kCancel);
    EXPECT_EQ(window.pageSelect, 1);
    EXPECT_EQ(window.changed, 0) << "the values are back where they were";
    EXPECT_EQ(Frame(kCancel), kTaskFinished);
    EXPECT_EQ(Cues(), (std::vector<int>{7, 7}));
    EXPECT_EQ(GetAuxTaskMng().GetTaskCount(), 0);

    ASSERT_TRUE(OpenTitleSystemSettings());
    Frame();
    auto* changed = static_cast<KZT_UIT_SystemWindow_Map*>(GetAuxTaskMng().FindTaskByKind(kSystemWindowMapTask));
    ASSERT_NE(changed, nullptr);
    Enter(*changed, 1, 1);
    Frame(kRight);
    Frame(kCancel);
    EXPECT_EQ(changed->changed, 1);
    Frame(kCancel);
    EXPECT_NE(GetAuxTaskMng().FindTaskByKind(kReportDialogTask), nullptr) << "the report comes first";
    EXPECT_FALSE(IsSaveOperationRunning());
    Frame();
    Frame(kAnyInput);  // the report ends: the save starts behind the executor
    EXPECT_EQ(GetAuxTaskMng().FindTaskByKind(kReportDialogTask), nullptr);
    EXPECT_NE(changed->stateFlags & kTaskCloseRequest, 0);
    EXPECT_TRUE(IsSaveOperationRunning());
    EXPECT_NE(testsupport::FinishSaveOperationForTest(), 0);
    EXPECT_FALSE(testsupport::ReadSaveSlotFile("AUTOSAVE", "SYSTEM.BIN").empty()) << "the settings save of the title";
    EXPECT_TRUE(testsupport::ReadSaveSlotFile("AUTOSAVE", "DESC.BIN").empty()) << "not the map's save";
    bool closed = false;
    for (int i = 0; i < 20 && !closed; ++i) {
        closed = StepTitleSystemSettings();
        DrawScreenFade();  // the frame's fade, as the main loop draws it
    }
    EXPECT_TRUE(closed);
    EXPECT_EQ(GetAuxTaskMng().GetTaskCount(), 0);
}

TEST_F(SettingsWindowTest, TheSaveAfterAChangeFollowsTheOrigin) {
    struct Case {
        int32_t word;
        const char* written;   // a file only that origin's save writes
        const char* untouched;  // null: none to check
    } cases[] = {
        {0, "DESC.BIN", "STAGE.BIN"},                       // the map's save
        {kSettingsIntermissionOrigin, "STAGE.BIN", nullptr},  // the intermission's stage save
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        testsupport::UseEmptySaveStorage();
        KZT_UIT_SystemWindow_Map& window = Open(c.word);
        Enter(window, 1, 2);
        Frame(kRight);
        Frame(kCancel);
        Frame(kCancel);
        Frame();
        Frame(kAnyInput);
        EXPECT_NE(window.stateFlags & kTaskCloseRequest, 0);
        testsupport::FinishSaveOperationForTest();
        EXPECT_FALSE(testsupport::ReadSaveSlotFile("AUTOSAVE", c.written).empty());
        if (c.untouched != nullptr) {
            EXPECT_TRUE(testsupport::ReadSaveSlotFile("AUTOSAVE", c.untouched).empty());
        }
        int result = 0;
        for (int i = 0; i < 5 && result == 0; ++i) result = Frame();
        EXPECT_EQ(result, kTaskFinished) << "the window ends once the save is done";
    }
}

TEST_F(SettingsWindowTest, TheMusicDataMessageStartsItsSaveOnTheNextPageStep) {
    KZT_UIT_SystemWindow_Map& window = Open(kSettingsIntermissionOrigin);
    Enter(window, 1, 6);
    EXPECT_EQ(window.OnMessage(0, 12, nullptr), 1);
    EXPECT_EQ(window.changed, 1);
    Frame();
    EXPECT_EQ(window.saveMusicRequest, 0);
    EXPECT_EQ(testsupport::FinishSaveOperationForTest(), 1);
    EXPECT_FALSE(testsupport::ReadSaveSlotFile("", "BGMDATA.BIN").empty());
}

TEST_F(SettingsWindowTest, AResolutionChangeSwitchesTheDisplayOnlyInFullScreen) {
    testsupport::FakeDisplayList displays;
    testsupport::FakeDisplayHost host{displays};
    SetDisplayServices(&displays, &host);
    displays.Add("DP-1", {0, 0, 1920, 1080}, {{1920, 1080, 60}, {1600, 900, 60}, {1280, 720, 60}});
    for (const int32_t type : {0, 2}) {
        SCOPED_TRACE(type);
        GameOptions& options = GetGameOptions();
        options.output = u"DP-1";
        options.currentMonitor = FindMonitorIndex(u"DP-1");
        options.displayType = type;
        ASSERT_TRUE(EnumerateDisplayModes(u"DP-1"));
        displays.monitors[0].current = {1600, 900, 60};  // some earlier mode is shown
        ASSERT_EQ(QueryCurrentDisplayMode(), 0);
        KZT_UIT_SystemWindow_Map& window = Open(0);
        const int32_t before = window.values[2][2];
        Enter(window, 2, 2);
        Frame(kRight);
        EXPECT_EQ(options.selectedMode, (before + 1) % options.modeCount);
        const DisplayModeEntry& chosen = options.modes[static_cast<std::size_t>(options.selectedMode)];
        if (type == 2) {
            EXPECT_EQ(displays.monitors[0].current.width, chosen.width) << "full screen takes the mode";
        } else {
            EXPECT_EQ(displays.monitors[0].current.width, 1920) << "a window gives the desktop mode back";
        }
        EXPECT_EQ(Cues(), std::vector<int>{});
    }
}

}  // namespace
