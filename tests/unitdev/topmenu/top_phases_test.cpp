// The top menu's unit-development phases: which rows the registration gives callbacks (the scenes not built yet
// stay refused), and the sub-order phase entered from the menu, its refused status request leaving phase and
// history as they were, and its way back to the menu.
#include "unitdev/topmenu/top_phases.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/input/input_manager.h"
#include "app/sound/sound_manager.h"
#include "draw2d/screen_fade.h"
#include "intermission/topmenu/top_scene.h"
#include "rules/values/values_fixture.h"
#include "support/fake_picture_files.h"
#include "support/se_requests.h"
#include "unitdev/topmenu/scene_keys.h"
#include "ui/dialogs/dialog_fixture.h"
#include "data/unlock_tracking.h"
#include "app/progress/skill_programs.h"
#include "unitdev/status/status_screen.h"
#include "unitdev/scenes/pilot_transfer_status.h"
#include "unitdev/scenes/upgrade_scene.h"
#include "unitdev/topmenu/status_requests.h"
#include "unitdev/topmenu/sub_order.h"
#include "intermission/settings/settings_window.h"
#include "unitdev/library/library_window.h"
#include "unitdev/search/unit_search_task.h"
#include "ui/task_factory.h"
#include "ui/task_manager.h"
#include "data/records/pilot_data.h"
#include "data/squads/tag_dun.h"
#include "unitdev/training/skill_program_scene.h"
#include "unitdev/training/skill_route_window.h"

namespace {

constexpr int kRegistered[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 19, 20, 25, 32, 33, 34, 35, 36, 37, 38};
constexpr int kRefused[] = {3, 11, 16};  // sub-menu items; 23 and 24 are the factory shop's (its own registration)

class TopPhasesTest : public ruletest::ValuesWorld {
protected:
    void SetUp() override {
        ValuesWorld::SetUp();
        ImTopScene::ResetAll();
        StopScreenFade();
        GetSoundManager().Shutdown();
        RegisterUnitDevImTopPhases();
    }
    void TearDown() override {
        CloseUnitSearch();
        for (int row : kRegistered) RegisterImTopPhase(row, {});
        ResetSubOrder();
        ResetStatusScreen();
        ResetUpgradeScene();
        ImTopScene::ResetAll();
        StopScreenFade();
        GetSoundManager().Shutdown();
        Press(-1);
        ValuesWorld::TearDown();
    }
    static void Press(int action) { topmenutest::PressOnly(action); }
    static int32_t Frame(int action) {
        Press(action);
        const int32_t result = GetImTopPhaseRow(ImTopScene::State().currentPhase)->frame();
        Press(-1);
        return result;
    }
    static std::vector<int> Sounds() { return topmenutest::TakeSounds(); }

    testsupport::FakePictureFiles pictures_;  // the status screen's display records ask for pictures
};

TEST_F(TopPhasesTest, RowsOfBuiltScenesGetCallbacksAndKeepTheirHelpAndDelay) {
    for (int row : kRegistered) EXPECT_NE(GetImTopPhaseRow(row)->frame, nullptr) << row;
    for (int row : kRefused) {
        EXPECT_EQ(GetImTopPhaseRow(row)->frame, nullptr) << row;
        EXPECT_EQ(ImTopScene::ChangePhase(row, 0, false, false), -1) << row;
    }
    EXPECT_STREQ(GetImTopPhaseRow(4)->helpKey, "ImTop_Help_04");
    EXPECT_EQ(GetImTopPhaseRow(9)->delay, 0);
}

TEST_F(TopPhasesTest, TheSubOrderPhaseOpensTheStatusScreenOverItAndGoesBackToTheMenu) {
    ImTopSceneState& scene = ImTopScene::State();
    ImTopScene::PushHistory(kImPhaseMenu);
    ASSERT_EQ(ImTopScene::ChangePhase(4, 0, false, false), 0);
    EXPECT_EQ(scene.currentPhase, 4);
    EXPECT_EQ(GetSubOrderState().pilots, &scene.lists[0]);
    EXPECT_TRUE(GetSubOrderWindows().IsCurrent(kSubOrderWinTop));

    // A pilot in the list, its list window open: Special2 opens the pilot's status page as phase 38.
    vela::mt::Coordinator* unit = Make();
    scene.lists[0].Append(unit);
    RebuildSubOrderSlots(true);
    GetSubOrderWindows().ShowOnly(kSubOrderWinList);
    Frame(kActionSpecial2);
    EXPECT_EQ(scene.currentPhase, 38);
    EXPECT_EQ(ImTopScene::PeekHistory(), 4);
    EXPECT_EQ(GetStatusScreenMode(), kStatusModePilot);
    EXPECT_EQ(GetStatusScreenState().chosen, unit);
    EXPECT_EQ(scene.backgroundColour, 1) << "dimmed";

    // A sub-scene request from there is refused; Cancel goes back to the scene without entering it again.
    Sounds();
    Frame(kActionSpecial1);
    EXPECT_EQ(Sounds(), std::vector<int>{6});
    EXPECT_EQ(scene.currentPhase, 38);
    Frame(kActionCancel);
    EXPECT_EQ(scene.currentPhase, 4);
    EXPECT_EQ(GetStatusScreenState().chosen, nullptr) << "the screen was reset";
    EXPECT_TRUE(GetSubOrderWindows().IsCurrent(kSubOrderWinList)) << "the scene kept its window";

    Frame(kActionCancel);  // back to the top window
    Frame(kActionCancel);  // leaves the scene
    EXPECT_EQ(scene.historyCount, 0);
    EXPECT_EQ(scene.currentPhase, kImPhaseMenu);
}

TEST_F(TopPhasesTest, TheStatusScreenFromAListOpensThePagesSceneAndGetsTheUnitBack) {
    ImTopSceneState& scene = ImTopScene::State();
    ImTopScene::PushHistory(kImPhaseMenu);
    ASSERT_EQ(ImTopScene::ChangePhase(5, 0, false, false), 0);
    vela::mt::Coordinator* unit = Make();
    scene.lists[0].Append(unit);
    ASSERT_TRUE(OpenStatusPhase(5, 37, false, unit, kStatusModeRobot, 0));
    EXPECT_EQ(scene.currentPhase, 37);
    EXPECT_EQ(ImTopScene::PeekHistory(), 5);

    // Refused: in the final stage, and while the screen is locked.
    scene.finalStage = 1;
    Sounds();
    Frame(kActionSpecial1);
    EXPECT_EQ(Sounds(), std::vector<int>{6});
    scene.finalStage = 0;
    GetStatusScreenState().flags |= statusflag::kLocked;
    Frame(kActionSpecial1);
    EXPECT_EQ(Sounds(), std::vector<int>{6});
    GetStatusScreenState().flags &= ~statusflag::kLocked;
    // Refused while the unit's squad stands on the map.
    rask::mt::TagDun* squad = Place(unit, 0, 2, 2);
    Frame(kActionSpecial1);
    EXPECT_EQ(Sounds(), std::vector<int>{6}) << "refused with the squad on the map";
    squad->State().stateFlags &= ~0x4u;
    EXPECT_EQ(scene.currentPhase, 37);
    EXPECT_EQ(ImTopScene::PeekHistory(), 5);

    // The robot page asks for the upgrade scene: it opens over the screen for the unit.
    Frame(kActionSpecial1);
    EXPECT_EQ(scene.currentPhase, 34);
    EXPECT_EQ(ImTopScene::PeekHistory(), 37);
    EXPECT_EQ(GetUpgradeSceneUnit(), unit);
    EXPECT_EQ(Sounds(), std::vector<int>{18});

    // Leaving the scene hands the unit back to the status screen, not to the robot list.
    Frame(kActionCancel);
    EXPECT_EQ(scene.currentPhase, 37);
    EXPECT_EQ(GetStatusScreenState().chosen, unit);
    EXPECT_EQ(ImTopScene::PeekHistory(), 5);
}

TEST_F(TopPhasesTest, TheTransfersStatusScreenRunsThePagesSceneUntilItEnds) {
    ImTopSceneState& scene = ImTopScene::State();
    vela::mt::Coordinator* unit = Make();
    auto step = [](int action) {
        Press(action);
        const int result = StatusFromTransfer();
        Press(-1);
        return result;
    };
    ASSERT_EQ(OpenStatusForUnit(kStatusModeRobot, nullptr, unit, 0), 0);
    scene.finalStage = 1;
    Sounds();
    EXPECT_EQ(step(kActionSpecial1), -1);
    EXPECT_EQ(Sounds(), std::vector<int>{6}) << "refused in the final stage";
    scene.finalStage = 0;

    EXPECT_EQ(step(kActionSpecial1), -1);
    EXPECT_EQ(Sounds(), std::vector<int>{18});
    EXPECT_EQ(GetUpgradeSceneUnit(), unit);
    EXPECT_EQ(step(-1), -1);
    EXPECT_EQ(scene.backgroundColour, 1) << "the scene runs over the dimmed background";
    EXPECT_EQ(step(kActionCancel), -1) << "the scene ends; the screen goes on";
    EXPECT_EQ(step(-1), -1);
    EXPECT_EQ(scene.backgroundColour, 0);
    EXPECT_EQ(GetStatusScreenState().chosen, unit);
    EXPECT_EQ(step(kActionCancel), kStatusNoList);
    EXPECT_EQ(GetStatusScreenState().chosen, nullptr) << "reset once it answered";
}

TEST_F(TopPhasesTest, TheSearchPhaseOpensTheStatusScreenForAChosenResultAndFindsTheSearchAgain) {
    ImTopSceneState& scene = ImTopScene::State();
    RegisterUnitSearchTaskClass();
    InitUITaskSystem();
    ImTopScene::PushHistory(kImPhaseMenu);
    ASSERT_EQ(ImTopScene::ChangePhase(kPhaseSearch, 0, false, false), 0);
    EXPECT_EQ(GetUnitSearchCategory(), 0) << "the search opened on the spirits";
    EXPECT_EQ(scene.lists[0].Count(), 0) << "list 1 takes the results";

    // The search over a pilot of list 3 with spirit 8 (the grid's first item), as the enter opens it.
    CloseUnitSearch();
    vela::mt::Coordinator* unit = Make();
    ASSERT_NE(unit->pilot, nullptr);
    unit->pilot->data->spirits[0] = SpiritSlot{8, 1, 20, {}};
    unit->pilot->data->learnedSpiritMask = 1;
    scene.lists[2].Append(unit);
    ASSERT_EQ(OpenUnitSearch(&scene.lists[2], &scene.lists[1], &scene.lists[0], nullptr), 1);
    Frame(-1);
    Frame(kActionOk);  // the grid searches: the result list opens over list 1
    ASSERT_EQ(scene.lists[0].Count(), 1);
    Frame(-1);
    Frame(kActionOk);  // the row is chosen: the pilot's status page
    EXPECT_EQ(scene.currentPhase, kPhaseStatusFromList);
    EXPECT_EQ(ImTopScene::PeekHistory(), kPhaseSearch);
    EXPECT_EQ(GetStatusScreenMode(), kStatusModePilot);
    EXPECT_EQ(GetStatusScreenState().chosen, unit);
    EXPECT_EQ(GetUnitSearchCategory(), 0) << "the search waits under the status screen";

    Frame(kActionCancel);
    EXPECT_EQ(scene.currentPhase, kPhaseSearch);
    Frame(kActionCancel);  // closes the result list
    for (int i = 0; i < 16; ++i) Frame(-1);
    Frame(kActionCancel);  // closes the grid: back to the menu
    EXPECT_EQ(scene.currentPhase, kImPhaseMenu);
    EXPECT_EQ(GetUnitSearchCategory(), -1);
}

// From the menu, each unit-development item opens its phase and Cancel brings the menu back, the leave of each
// phase run on the way (an empty army: every list opens empty).
TEST_F(TopPhasesTest, EachUnitDevelopmentItemOpensFromTheMenuAndCancelReturnsToIt) {
    ImTopSceneState& scene = ImTopScene::State();
    RegisterUnitSearchTaskClass();
    InitUITaskSystem();
    for (int32_t item : {0, 1, 4, 5, 6, 7, 8, 10}) {
        SCOPED_TRACE(item);
        ImTopScene::ResetAll();
        ASSERT_EQ(ImTopScene::ChangePhase(kImPhaseMenu, 0, true, true), 0);
        scene.cursor.state[0] = item;
        ImTopScene::ConfirmItem();
        ASSERT_EQ(scene.currentPhase, item);
        EXPECT_EQ(ImTopScene::PeekHistory(), kImPhaseMenu);
        for (int frame = 0; frame < 40 && scene.currentPhase != kImPhaseMenu; ++frame) Frame(kActionCancel);
        EXPECT_EQ(scene.currentPhase, kImPhaseMenu);
        EXPECT_EQ(scene.historyCount, 0);
    }
    EXPECT_EQ(GetUnitSearchCategory(), -1) << "the search's leave closed it";
}

// The system windows run on the auxiliary manager until they end; then the phase goes back after 10 frames.
class FakeSystemWindow : public KZT_UITask_Wnd {
public:
    int Open(void* parameters, const KZT_TagCoordSet* link) override {
        TakeOpenLink(link);
        value = parameters != nullptr ? *static_cast<const int32_t*>(parameters) : -1;
        return 0;
    }
    int Update(int) override { return GetInputManager().IsTriggered(kActionCancel) ? kTaskFinished : 0; }
    static inline int32_t value = -1;
};

TEST_F(TopPhasesTest, TheSystemWindowPhasesWaitForTheirWindowAndGoBack) {
    ImTopSceneState& scene = ImTopScene::State();
    const struct {
        int32_t phase;
        int kind;
        int32_t value;
    } cases[] = {{kPhaseSystemSettings, 30, 32}, {kPhaseSystemLibrary, 31, 1}};
    InitUITaskSystem();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        RegisterUITaskClass<FakeSystemWindow>(c.kind);
        ImTopScene::PushHistory(kImPhaseMenu);
        ASSERT_EQ(ImTopScene::ChangePhase(c.phase, 0, false, false), 0);  // after the row's fade
        for (int i = 0; i < 20 && scene.currentPhase != c.phase; ++i) ImTopScene::Frame();
        ASSERT_EQ(scene.currentPhase, c.phase);
        ASSERT_NE(GetAuxTaskMng().FindTaskByKind(c.kind), nullptr);
        EXPECT_EQ(FakeSystemWindow::value, c.value);
        for (int i = 0; i < 3; ++i) Frame(-1);
        EXPECT_EQ(scene.currentPhase, c.phase);
        EXPECT_EQ(scene.pendingPhase, -1);
        Frame(kActionCancel);
        EXPECT_EQ(GetAuxTaskMng().FindTaskByKind(c.kind), nullptr);
        EXPECT_EQ(scene.pendingPhase, kImPhaseMenu) << "back, after the delay";
        ResetUITaskKind(c.kind);
        ImTopScene::ResetAll();
    }
    // A window that cannot open: the phase goes back at once.
    ImTopScene::PushHistory(kImPhaseMenu);
    ASSERT_EQ(ImTopScene::ChangePhase(kPhaseSystemLibrary, 0, false, false), 0);
    for (int i = 0; i < 20 && scene.currentPhase != kPhaseSystemLibrary; ++i) ImTopScene::Frame();
    ASSERT_EQ(scene.currentPhase, kPhaseSystemLibrary);
    if (scene.pendingPhase == -1) Frame(-1);
    EXPECT_EQ(scene.pendingPhase, kImPhaseMenu);
}

// The menu's system item, its sub-menu's second entry: phase 20 opens the intermission's system window on its
// library page (the real window), and its Cancel brings the menu back.
TEST_F(TopPhasesTest, TheSystemSubMenusSecondEntryOpensTheLibraryPage) {
    ImTopSceneState& scene = ImTopScene::State();
    InitUITaskSystem();
    RegisterLibraryWindowClass();
    ASSERT_EQ(ImTopScene::ChangePhase(kImPhaseMenu, 0, true, true), 0);
    scene.cursor.state[0] = 11;  // the system item opens its sub-menu
    ImTopScene::ConfirmItem();
    ASSERT_EQ(scene.cursor.state[1], 2);
    Press(kActionDown);
    ImTopScene::SystemMenuInput();
    EXPECT_EQ(scene.cursor.page, 1);
    Press(kActionOk);
    ImTopScene::SystemMenuInput();
    Press(-1);
    EXPECT_EQ(ImTopScene::PeekHistory(), kImPhaseMenu);
    for (int i = 0; i < 20 && scene.currentPhase != kPhaseSystemLibrary; ++i) ImTopScene::Frame();
    ASSERT_EQ(scene.currentPhase, kPhaseSystemLibrary);
    auto* window = dynamic_cast<KZT_UIT_SystemWindow_IM*>(GetAuxTaskMng().FindTaskByKind(kSystemWindowImTask));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->page, 1) << "the library page";

    Frame(-1);  // a new task sits out its first frame
    Frame(kActionCancel);
    Frame(-1);
    EXPECT_EQ(GetAuxTaskMng().FindTaskByKind(kSystemWindowImTask), nullptr);
    EXPECT_EQ(scene.pendingPhase, kImPhaseMenu) << "back, after the delay";
    for (int i = 0; i < 20 && scene.currentPhase != kImPhaseMenu; ++i) ImTopScene::Frame();
    EXPECT_EQ(scene.currentPhase, kImPhaseMenu);
    ResetUITaskKind(kSystemWindowImTask);
}

// The route window and the program scene need the dialogs' services and the pictures of the display record.
class SkillRoutePhaseTest : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        ResetSkillProgramsForNewGame();
        ResetUnlockContext();
        GetSoundManager().Shutdown();
        InitUnitListNodePool();
        ImTopScene::ResetAll();
        StopScreenFade();
        RegisterUnitDevImTopPhases();
        definition_.pilotId = static_cast<int32_t>(0x80300001u);
        data_.level = 1;
        pilot_ = PilotObject{&definition_, &data_};
        unit_.pilot = &pilot_;
    }
    void TearDown() override {
        CloseSkillRouteWindow();
        CloseSkillProgramScene();
        for (int row : kRegistered) RegisterImTopPhase(row, {});
        ImTopScene::ResetAll();
        StopScreenFade();
        GetSoundManager().Shutdown();
        ResetUnlockContext();
        DialogFixture::TearDown();
    }
    static void Frame(int action) {
        ClearInput();
        Press(action);
        GetImTopPhaseRow(ImTopScene::State().currentPhase)->frame();
        ClearInput();
    }
    static std::vector<int> Sounds() { return topmenutest::TakeSounds(); }

    testsupport::FakePictureFiles pictures_;
    PilotDefinition definition_{};
    PilotData data_{};
    PilotObject pilot_{};
    vela::mt::Coordinator unit_{};
};

TEST_F(SkillRoutePhaseTest, TheSkillRouteWindowsCancelUnderTheProgramReopensItInsteadOfLeaving) {
    ImTopSceneState& scene = ImTopScene::State();
    // The menu, the training list, the program scene, then its switch to the route window (both skips).
    for (int32_t phase : {kImPhaseMenu, 1, 35}) ImTopScene::PushHistory(phase);
    ASSERT_EQ(ImTopScene::ChangePhase(2, 0, true, true), 0);
    ASSERT_NE(GetSkillRouteWindow(), nullptr);

    // Confirm with an empty list is refused and stays.
    Sounds();
    Frame(kActionSpecial1);
    EXPECT_EQ(Sounds(), std::vector<int>{6});
    EXPECT_EQ(scene.currentPhase, 2);

    vela::mt::Coordinator* unit = &unit_;
    scene.lists[0].Append(unit);
    Frame(kActionCancel);
    EXPECT_EQ(Sounds(), std::vector<int>{7});
    EXPECT_EQ(scene.currentPhase, 35) << "back to the program, not to the training list";
    EXPECT_EQ(ImTopScene::PeekHistory(), 1);
    EXPECT_EQ(pelk::scene::skillprogram::GetLocalInfo().unit, unit) << "the program reopened on list 1's unit";

    // Without the program below it, Cancel leaves the route window.
    CloseSkillProgramScene();
    ImTopScene::PushHistory(kImPhaseMenu);
    ASSERT_EQ(ImTopScene::ChangePhase(2, 0, true, true), 0);
    ASSERT_NE(GetSkillRouteWindow(), nullptr);
    Frame(kActionCancel);
    EXPECT_EQ(scene.sortieGuard, 0);
    EXPECT_NE(scene.currentPhase, 2);
    EXPECT_EQ(pelk::scene::skillprogram::GetLocalInfo().unit, nullptr);
    scene.lists[0].Clear();
}

}  // namespace
