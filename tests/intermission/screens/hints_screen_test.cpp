// The hints list screen on the demo effects: it stays closed without a seen hint, opens on the seen ones, takes
// its cursor input once faded in, leaves through its fade-out and release steps on Cancel, and a chosen row goes
// through the flash and the fade to the hint's scene.
#include "intermission/screens/hints_screen.h"

#include "app/files/file_loader.h"
#include "app/progress/game_progress.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/screen_fade.h"
#include "support/effect_data.h"
#include "support/scripted_services.h"
#include "ui/dialogs/dialog_input.h"
#include "unitdev/records/records_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using recordstest::ClearInput;
using recordstest::Cues;
using recordstest::Press;
using namespace dialoginput;

// Drives the hints list screen frame by frame and checks its state, cursor, sound cues and
// visibility. A test marks hints as seen, creates the screen and steps it until it accepts input,
// since keys are meant for the Input state. StepUntil runs the loads along with the screen, while
// Frame gives it a single update with one key down. The progress bits, input, effects and screen
// fade are global, so the fixture resets them around a test.
class HintsScreenTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::InstallScriptedServices();
        testsupport::UseDemoEffectData();
        // The tests count on no hint being seen at the start; the rows are then exactly those
        // marked through See.
        GetSystemProgress() = SystemProgress{};
        ClearInput();
    }
    // A test may end with the screen still open, as the one that stops at the hint's scene does,
    // so the screen and its effects are ended here.
    void TearDown() override {
        DestroyHintsScreen();
        FinishAllEffects();
        StopScreenFade();
        ClearInput();
        SetMainSequenceServices(DefaultMainSequenceServices());
    }
    static void See(std::initializer_list<int> hints) {
        for (const int n : hints) SetProgressBit160(n);
    }
    // Frames until the state is reached (true) or the limit has run.
    static bool StepUntil(HintsScreenState state, int limit = 100) {
        for (int i = 0; i < limit; ++i) {
            // Checked before the step, so a state already reached costs no frame.
            if (GetHintsScreenView().state == static_cast<int32_t>(state)) return true;
            UpdateEffectPackageLoader();  // the frame's effect and file loads
            PumpFileLoadOnce();
            // A false result means the screen has closed, so the awaited state can no longer come.
            if (!UpdateHintsScreen()) {
                ADD_FAILURE() << "closed in state " << GetHintsScreenView().state << " after " << i;
                return false;
            }
        }
        // The loop looks before it steps, so the state after the last step is examined here.
        if (GetHintsScreenView().state != static_cast<int32_t>(state)) ADD_FAILURE() << "in state " << GetHintsScreenView().state;
        return GetHintsScreenView().state == static_cast<int32_t>(state);
    }
    static bool Frame(int key) {
        // The key is held for one update and then cleared, or the next update would see it again.
        // No loads are run here.
        Press(key);
        const bool running = UpdateHintsScreen();
        ClearInput();
        return running;
    }
};

TEST_F(HintsScreenTest, WithoutASeenHintNothingOpens) {
    EXPECT_EQ(CreateHintsScreen(), 0);
    EXPECT_FALSE(UpdateHintsScreen());
    EXPECT_EQ(GetHintsScreenView().state, -1);
}

TEST_F(HintsScreenTest, TheListTakesInputOnceShownAndCancelClosesIt) {
    See({0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 101});  // 13 seen hints, two pages
    ASSERT_EQ(CreateHintsScreen(), 1);
    EXPECT_EQ(GetHintsScreenView().count, 13);
    ASSERT_TRUE(StepUntil(HintsScreenState::Input));
    EXPECT_TRUE(GetHintsScreenView().visible);
    // Reading the cues also empties them, so this drops those of the opening.
    Cues();
    Frame(kUp);
    EXPECT_EQ(GetHintsScreenView().cursor, 11) << "the page's last row";
    // From row 11 a page on would be row 23, but 13 hints end at row 12.
    Frame(kRight);
    EXPECT_EQ(GetHintsScreenView().cursor, 12) << "clamped to the last hint";
    Frame(kDown);
    EXPECT_EQ(GetHintsScreenView().cursor, 12) << "the second page's only row";
    // Three keys give two cues: the last Down left the cursor where it was.
    EXPECT_EQ(Cues(), (std::vector<int>{5, 5}));

    Frame(kCancel);
    EXPECT_EQ(Cues(), std::vector<int>{7});
    int frames = 0;
    // The screen is updated before the limit is tested, and the count grows for updates that keep
    // it open. A count below 100 thus means that it closed by itself.
    while (UpdateHintsScreen() && frames < 100) {
        UpdateEffectPackageLoader();
        PumpFileLoadOnce();
        ++frames;
    }
    EXPECT_GE(frames, 15) << "the fade-out's frames";
    EXPECT_LT(frames, 100);
    EXPECT_FALSE(GetHintsScreenView().visible);
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff);
    EXPECT_FALSE(UpdateHintsScreen()) << "closed stays closed";
}

TEST_F(HintsScreenTest, AChosenRowFlashesAndFadesToItsHint) {
    See({3, 5});
    ASSERT_EQ(CreateHintsScreen(), 1);
    ASSERT_TRUE(StepUntil(HintsScreenState::Input));
    // Rows 0 and 1 are hints 3 and 5; moving down makes the choice differ from the starting row,
    // which the cursor check at the end relies on.
    Frame(kDown);
    Cues();
    Frame(kOk);
    EXPECT_EQ(Cues(), std::vector<int>{18});
    EXPECT_EQ(GetHintsScreenView().state, static_cast<int32_t>(HintsScreenState::Flash));
    // The wait covers both the flash and the fade, hence a limit above the default 100.
    ASSERT_TRUE(StepUntil(HintsScreenState::ShowHint, 200));
    EXPECT_FALSE(GetHintsScreenView().visible) << "the list is hidden while the hint plays";
    EXPECT_EQ(GetHintsScreenView().cursor, 1);
}

}  // namespace
