// The top scene's save, load and waiting phases.
#include "intermission/topmenu/im_top_save_rows.h"

#include "app/input/input_manager.h"
#include "save/screens/save_load_session.h"
#include "save/screens/save_screens.h"
#include "script/bonus/bonus_select_screen.h"
#include "support/save_slots.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The rows go back through the scene's history: the menu (18) is pushed twice, each back takes one and starts the
// change to it with the row's delay.
constexpr int32_t kPushed = 2;
void PrepareHistory() {
    ImTopScene::ResetAll();
    for (int i = 0; i < kPushed; ++i) ImTopScene::PushHistory(kImPhaseMenu);
}
int32_t Backs() { return kPushed - ImTopScene::State().historyCount; }

class ImTopSaveRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::UseEmptySaveStorage();
        ResetSaveScreens();
        PrepareHistory();
    }
    void TearDown() override {
        GetInputManager().triggered = 0;
        ResetSaveScreens();
        testsupport::UseEmptySaveStorage();
        PrepareHistory();
    }
    // Frames of the row until it returns a code or goes back; the code.
    static int32_t RunRow(const ImTopPhaseRow& row, int cancelAfter) {
        for (int i = 0; i < 2'000'000; ++i) {
            InputManager& input = GetInputManager();
            input.enabled = 1;
            input.triggered = i == cancelAfter ? 2u : 0u;
            const int32_t code = row.frame();
            std::this_thread::yield();
            if (code != 0 || Backs() > 0) return code;
            if (i < cancelAfter && GetSaveLoadSession()->state != kSessionList) --i;  // wait for the list
        }
        return -1;
    }
};

TEST_F(ImTopSaveRowsTest, TheSaveAndLoadItemsOpenTheFlowAndGoBackWhenItIsCancelled) {
    for (int n : {13, 26, 14, 27}) {
        SCOPED_TRACE(n);
        PrepareHistory();
        const ImTopPhaseRow& row = *GetImTopPhaseRow(n);
        EXPECT_STREQ(row.helpKey, n == 13 ? "ImTop_Help_13" : n == 14 ? "ImTop_Help_14" : nullptr);
        row.enter();
        ASSERT_NE(GetSaveLoadSession(), nullptr);
        EXPECT_EQ(GetSaveLoadSession()->mode, n == 13 || n == 26 ? kSaveModeStageSaveMenu : kSaveModeMenuLoad);
        EXPECT_EQ(RunRow(row, 3), 0);
        EXPECT_EQ(Backs(), 1);
        EXPECT_EQ(ImTopScene::State().pendingPhase, kImPhaseMenu);
        EXPECT_EQ(ImTopScene::State().countdown, 6) << "back with the save rows' delay";
        EXPECT_EQ(GetSaveLoadSession(), nullptr);
    }
}

TEST_F(ImTopSaveRowsTest, TheWaitingRowGoesBackOnceItsFlagIsSetAndRow31AtOnce) {
    const ImTopPhaseRow& wait = *GetImTopPhaseRow(30);
    SetImTopRowWaitFlag(1);
    wait.enter();
    EXPECT_EQ(GetImTopRowWaitFlag(), 0) << "entering clears it";
    EXPECT_EQ(wait.frame(), 0);
    EXPECT_EQ(Backs(), 0);
    SetImTopRowWaitFlag(1);
    EXPECT_EQ(wait.frame(), 0);
    EXPECT_EQ(Backs(), 1);
    EXPECT_EQ(GetImTopPhaseRow(31)->frame(), 0);
    EXPECT_EQ(Backs(), 2);
    EXPECT_EQ(GetImTopPhaseRow(38)->frame, nullptr);
    EXPECT_EQ(GetImTopPhaseRow(39), nullptr);
}

// The bonus item makes the selection on entering (row 29 as row 12, without the help), keeps the phase while it
// initialises, goes back on a cancel and frees it on leaving.
TEST_F(ImTopSaveRowsTest, TheBonusItemRunsTheSelectionAndGoesBackOnACancel) {
    for (int n : {12, 29}) {
        SCOPED_TRACE(n);
        PrepareHistory();
        const ImTopPhaseRow& row = *GetImTopPhaseRow(n);
        EXPECT_STREQ(row.helpKey, n == 12 ? "PLAX_INTERMISSION_HELP_BONUS" : nullptr);
        row.enter();
        BonusSelectScreen* screen = GetBonusSelectScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(row.frame(), 0);
        EXPECT_EQ(Backs(), 0) << "the selection waits for the content scan";
        // Ready, on its list: a cancel goes back.
        screen->initialising = 0;
        screen->subState = kBonusScreenList;
        GetInputManager().enabled = 1;
        GetInputManager().triggered = 2;
        EXPECT_EQ(row.frame(), 0);
        GetInputManager().triggered = 0;
        EXPECT_EQ(Backs(), 1);
        EXPECT_EQ(ImTopScene::State().countdown, 6);
        row.leave();
        EXPECT_EQ(GetBonusSelectScreen(), nullptr);
    }
}

}  // namespace
