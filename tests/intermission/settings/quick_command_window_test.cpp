// The quick-command and screen-size windows: the stored bytes (4 - map choice, 3 - unit choice; the step 1..10),
// the wrap of the lists, the report on a change, and the screen size's stop at its ends, which still stores.
#include "intermission/settings/quick_command_window.h"

#include "app/progress/game_progress.h"
#include "app/progress/option_settings.h"
#include "intermission/settings/settings_window.h"
#include "support/demo_draw_fixture.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/task_manager.h"
#include "unitdev/records/records_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using recordstest::ClearInput;
using recordstest::Cues;
using recordstest::Press;
using namespace dialoginput;

// Drives the two small windows through the auxiliary task manager, one key per frame, and checks
// the choice held in the window, the option byte behind it and the cues played. Option bytes have
// to be set before Open, since the tests expect the window to start from them.
class SmallSettingsWindowTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::StartAuxWindows();
        RegisterSettingsTaskClasses();
        GetGameProgress() = GameProgress{};
    }
    void TearDown() override { testsupport::EndAuxWindows(); }
    // The last argument is 1 here, where the draw tests pass 40 to let the slide in end; these
    // tests look at state, not at the picture.
    template <typename Window>
    static Window& Open(int kind, int32_t word = 0) {
        return testsupport::OpenAuxWindow<Window>(kind, word, 1);
    }
    static int Frame(int key = -1) { return testsupport::AuxFrame(key); }
};

TEST_F(SmallSettingsWindowTest, QuickChoicesWrapAndAreStoredReversed) {
    SetOptionByte(OptionByte::QuickCommandMap, 4);  // choice 0, "PHASEEND"
    SetOptionByte(OptionByte::QuickCommandUnit, 1);  // choice 2, "ABILITY"
    auto& window = Open<KZT_UIT_SystemWindow_Quick>(kQuickCommandTask);
    EXPECT_EQ(window.choices[0], 0);
    EXPECT_EQ(window.choices[1], 2);
    // Up from choice 0 wraps to 4, the last of the map list's five choices.
    Frame(kUp);
    EXPECT_EQ(window.choices[0], 4);
    EXPECT_STREQ(GetQuickCommandKey(0, window.choices[0]), "BTKW_SWM_QC_MAP_NONE");
    Frame(kLeft);
    EXPECT_EQ(window.CurrentList(), 1) << "Left on the map list goes to the unit list";
    // The unit list has four choices, so two steps down from 2 go to 3 and then wrap to 0.
    Frame(kDown);
    Frame(kDown);
    EXPECT_EQ(window.choices[1], 0) << "past the last unit choice";
    EXPECT_EQ(Cues(), (std::vector<int>{5, 5, 5, 5}));

    Frame(kCancel);  // changed: the report opens first
    EXPECT_NE(GetAuxTaskMng().FindTaskByKind(kReportDialogTask), nullptr);
    // The new report sits out its first frame, so the key that ends it is sent only on the next
    // one.
    Frame();
    Frame(kAnyInput);
    int result = 0;
    // Stops at the first nonzero result, so a later frame cannot overwrite the finish code.
    for (int i = 0; i < 3 && result == 0; ++i) result = Frame();
    EXPECT_EQ(result, kTaskFinished);
    EXPECT_EQ(GetAuxTaskMng().GetTaskCount(), 0);
    // Choice 4 is stored as 4 - 4 = 0, and the unit list's choice 0 below as 3 - 0 = 3.
    EXPECT_EQ(GetOptionByte(OptionByte::QuickCommandMap), 0) << "NONE";
    EXPECT_EQ(GetOptionByte(OptionByte::QuickCommandUnit), 3) << "TRANSFORM";
}

TEST_F(SmallSettingsWindowTest, AnUnchangedQuickWindowClosesAtOnce) {
    SetOptionByte(OptionByte::QuickCommandMap, 2);
    SetOptionByte(OptionByte::QuickCommandUnit, 0);
    auto& window = Open<KZT_UIT_SystemWindow_Quick>(kQuickCommandTask);
    EXPECT_EQ(window.choices[0], 2);
    EXPECT_EQ(window.choices[1], 3);
    // Down and up again, 2 to 3 to 2: a cursor that moved but came back counts as unchanged, so no
    // report opens.
    Frame(kDown);
    Frame(kUp);
    EXPECT_EQ(Frame(kCancel), kTaskFinished);
    EXPECT_EQ(GetAuxTaskMng().FindTaskByKind(kReportDialogTask), nullptr);
    EXPECT_EQ(GetOptionByte(OptionByte::QuickCommandMap), 2);
    EXPECT_EQ(GetOptionByte(OptionByte::QuickCommandUnit), 0);
}

TEST_F(SmallSettingsWindowTest, ScreenSizeStopsAtItsEndsAndStoresEveryPress) {
    struct Case {
        uint8_t step;
        int key;
        int32_t index;
    } cases[] = {{10, kRight, 9}, {1, kLeft, 0}, {5, kRight, 5}, {5, kLeft, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.step} << " key " << c.key);
        SetOptionByte(OptionByte::ScreenSize, c.step);
        auto& window = Open<KZT_UIT_SystemWindow_ScreenSize>(kScreenSizeTask);
        EXPECT_EQ(window.index, c.step - 1);
        // Zero lies outside the steps 1..10, so the check below proves a write even when the index
        // stays put: at step 10, Right leaves index 9 and the byte must go from 0 back to 10.
        SetOptionByte(OptionByte::ScreenSize, 0);
        Frame(c.key);
        EXPECT_EQ(window.index, c.index);
        EXPECT_EQ(GetOptionByte(OptionByte::ScreenSize), c.index + 1);
        // The same cue sounds at a stopped end as on a real move.
        EXPECT_EQ(Cues(), std::vector<int>{5});
    }
}

TEST_F(SmallSettingsWindowTest, TheBootWindowWithoutManagerEndsAtOnceAfterAChange) {
    SetOptionByte(OptionByte::ScreenSize, 4);
    KZT_UIT_SystemWindow_ScreenSize& window = GetBootScreenSizeWindow();
    // With no manager to run it, the test calls Update itself and has to set and clear the input
    // around each call.
    window.Open(nullptr, nullptr);
    EXPECT_EQ(window.mode, 0) << "layout B";
    Press(kRight);
    EXPECT_EQ(window.Update(0), 0);
    // Keeps the Right press out of the next Update, which should see Cancel alone.
    ClearInput();
    Press(kCancel);
    EXPECT_EQ(window.Update(0), 1) << "no manager, no report";
    ClearInput();
    // Step 4 opens at index 3; Right makes it 4, stored as 5.
    EXPECT_EQ(GetOptionByte(OptionByte::ScreenSize), 5);
}

}  // namespace
