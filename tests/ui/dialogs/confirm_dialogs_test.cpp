// The confirm, report and one-line select dialogs, opened in the fixture's manager under a scripted parent.
#include "ui/dialogs/confirm_dialogs.h"

#include "ui/dialogs/dialog_fixture.h"
#include "ui/dialogs/dialog_input.h"

#include <gmock/gmock.h>

namespace dialogtest {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Gives each dialog a scripted parent that starts suspended, as a window is while its dialog is
// open. A cleared suspend flag then shows that the dialog woke it.
class ConfirmDialogTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        parent = TaskFixture::Open("P");
        parent->AddStateFlags(kTaskSuspended);
    }
    // The cast is unchecked, so Dialog must be the class that belongs to kind. The parent is
    // attached afterwards because OpenUITask is not given one here; a null result is passed on for
    // the test to assert.
    template <typename Dialog>
    Dialog* OpenDialog(int kind, void* parameters) {
        auto* dialog = static_cast<Dialog*>(OpenUITask(manager, kind, parameters, nullptr));
        if (dialog != nullptr) dialog->parent = parent;
        return dialog;
    }
    // Runs one frame and then clears the input, so a Press lasts for a single Step. A result of 1
    // means the dialog has finished, 0 that it stays open.
    int Step(KZT_UITask* dialog) {
        const int result = dialog->Update(0);
        ClearInput();
        return result;
    }
    bool ParentAwake() const { return (parent->stateFlags & kTaskSuspended) == 0; }

    uitasktest::ScriptedTask* parent = nullptr;
};

int g_yesCalls = 0;
// Returning 0 tells the dialog to stay open; the counter shows that it was really called.
int YesKeepsOpen(KZT_UITask*) {
    ++g_yesCalls;
    return 0;
}

TEST_F(ConfirmDialogTest, AConfirmDialogWithoutCallbacksFinishesOnOkWhicheverTheCursor) {
    for (const int32_t cursor : {0, 1}) {
        SCOPED_TRACE(cursor);
        // The round before woke the parent, so it has to be suspended again for the check below to
        // mean anything.
        parent->AddStateFlags(kTaskSuspended);
        DialogTextBlock block;
        block.choice = cursor;
        auto* dialog = OpenDialog<KZT_UIT_ConfirmDialog>(kConfirmDialogTask, &block);
        ASSERT_NE(dialog, nullptr);
        // A frame without input must neither finish the dialog nor wake the parent.
        EXPECT_EQ(Step(dialog), 0);
        EXPECT_FALSE(ParentAwake());
        Press(dialoginput::kOk);
        EXPECT_EQ(Step(dialog), 1);
        EXPECT_TRUE(ParentAwake());
        EXPECT_THAT(Cues(), ElementsAre(18));
    }
}

TEST_F(ConfirmDialogTest, AYesCallbackReturningZeroKeepsTheConfirmDialogOpen) {
    DialogTextBlock block;
    auto* dialog = OpenDialog<KZT_UIT_ConfirmDialog>(kConfirmDialogTask, &block);
    // Set before the first Step, because the callback's result decides whether "Ok" closes the
    // dialog.
    dialog->yes = YesKeepsOpen;
    g_yesCalls = 0;
    Press(dialoginput::kOk);
    EXPECT_EQ(Step(dialog), 0);
    EXPECT_EQ(g_yesCalls, 1);
    EXPECT_FALSE(ParentAwake());
    // "Right" moves to no, which has no callback: done.
    Press(dialoginput::kRight);
    EXPECT_EQ(Step(dialog), 0);
    Press(dialoginput::kOk);
    EXPECT_EQ(Step(dialog), 1);
    // Still 1: the second "Ok" went to the no side and did not call the yes callback again.
    EXPECT_EQ(g_yesCalls, 1);
    // A close request finishes at once.
    auto* second = OpenDialog<KZT_UIT_ConfirmDialog>(kConfirmDialogTask, &block);
    second->AddStateFlags(kTaskCloseRequest);
    EXPECT_EQ(Step(second), 1);
}

TEST_F(ConfirmDialogTest, ReportsCloseAfterTheirTimeOrAButton) {
    struct Case {
        int32_t displayFrames;
        int framesWithoutKey;  // frames run before a key (or in all when the key never comes)
        bool key;
        int closedAfter;  // -1: still open
        std::vector<int> cues;
    };
    // A time of 0 never runs out, even after 500 frames. -1 stands for the default of 180: still
    // open after 179 frames, closed by the 180th. In the last case ten idle frames and then a key
    // close it in frame 11. Only the key plays cue 18; running out of time is silent.
    const Case cases[] = {
        {0, 500, false, -1, {}},
        {-1, 179, false, -1, {}},
        {-1, 180, false, 180, {}},
        {-1, 10, true, 11, {18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.displayFrames << " " << c.framesWithoutKey);
        DialogTextBlock block;
        // A report has no cursor; it reads choice as its display time in frames.
        block.choice = c.displayFrames;
        auto* report = OpenDialog<KZT_UIT_ReportDialog>(kReportDialogTask, &block);
        ASSERT_NE(report, nullptr);
        int closedAfter = -1;
        // Stops at the first Step that returns 1, so closedAfter is the exact frame and a finished
        // report is not updated again.
        for (int frame = 1; frame <= c.framesWithoutKey && closedAfter < 0; ++frame) {
            if (Step(report) == 1) closedAfter = frame;
        }
        if (c.key && closedAfter < 0) {
            Press(dialoginput::kAnyInput);
            if (Step(report) == 1) closedAfter = c.framesWithoutKey + 1;
        }
        EXPECT_EQ(closedAfter, c.closedAfter);
        EXPECT_EQ(Cues(), c.cues);
    }
}

TEST_F(ConfirmDialogTest, AReportWaitsForItsGate) {
    int32_t gate = 0;
    DialogTextBlock block;
    // With no time limit, the key press is the only thing here that can close the report.
    block.choice = 0;
    auto* report = OpenDialog<KZT_UIT_ReportDialog>(kReportDialogTask, &block);
    report->gate = &gate;
    Press(dialoginput::kAnyInput);
    EXPECT_EQ(Step(report), 0);
    EXPECT_EQ(Step(report), 0);
    gate = 1;
    // No key is pressed in this frame. The press from the first Step was remembered while the gate
    // was 0 and takes effect once the gate opens.
    EXPECT_EQ(Step(report), 1);
    EXPECT_TRUE(ParentAwake());
}

TEST_F(ConfirmDialogTest, OpenReportDialogSuspendsItsWindowAndCloseParentOnReportClosesIt) {
    // Clears the flag set in SetUp, so the flags checked below come from opening the report.
    parent->RemoveStateFlags(kTaskSuspended);
    const char* lines[10] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    KZT_UIT_ReportDialog* report = OpenReportDialog(parent, lines, 10, CloseParentOnReport, true, 4, 0);
    ASSERT_NE(report, nullptr);
    // Ten lines are passed but a text block keeps nine, so "j" is dropped and "i" is the last.
    EXPECT_EQ(report->text.lineCount, 9);
    EXPECT_STREQ(report->text.lines[8], "i");
    EXPECT_EQ(report->text.flags[0], 4);
    EXPECT_STREQ(report->layoutKey, "KZFK_DL_Hanyo_Caution");
    EXPECT_EQ(report->parent, parent);
    EXPECT_NE(parent->stateFlags & kTaskInputOff, 0);
    Press(dialoginput::kAnyInput);
    EXPECT_EQ(Step(report), 1);
    // Compared as a whole: the input-off flag must be gone again, leaving the close request as the
    // only flag.
    EXPECT_EQ(parent->stateFlags, kTaskCloseRequest);

    KZT_UITask orphan;
    EXPECT_EQ(OpenReportDialogText(&orphan, "x", nullptr, 0, 0), nullptr);  // no manager
    EXPECT_EQ(OpenReportDialogText(nullptr, "x", nullptr, 0, 0), nullptr);
    KZT_UIT_ReportDialog* text = OpenReportDialogText(parent, "one", nullptr, 0, -1);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text.lineCount, 1);
    // The -1 was already turned into 180 frames when the report was opened.
    EXPECT_EQ(text->text.choice, 180);
    EXPECT_STREQ(text->layoutKey, "KZFK_DL_Hanyo_Report");
}

int g_itemDecided = -1;
int DecideItem(KZT_UITask* task) {
    // Reads the cursor during the callback, which shows that the dialog has moved to the chosen
    // row before it calls.
    g_itemDecided = static_cast<KZT_UIT_SelectDialog_1LineItem*>(task)->cursor;
    return 1;
}

TEST_F(ConfirmDialogTest, TheOneLineSelectWrapsBothWaysAndDecidesByPointer) {
    OneLineSelectDefinition definition;
    definition.descriptionKeys[0] = "ABSENT_KEY";
    definition.itemCount = 2;
    // Only row 1 gets a callback; row 0 stays without one for the last part of the test.
    definition.itemCallbacks[1] = DecideItem;
    auto* dialog = OpenDialog<KZT_UIT_SelectDialog_1LineItem>(kSelectDialog1LineTask, &definition);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->descriptionCount, 1);
    // A key without a text gives an empty string, not null, and still counts as a description.
    EXPECT_STREQ(dialog->descriptions[0], "");
    // -5 is no row number, so the 1 expected later can only have been written by the dialog.
    int32_t result = -5;
    SetSelectDialogResultPointer(dialog, &result);
    Press(dialoginput::kUp);
    EXPECT_EQ(Step(dialog), 0);
    // From row 0 of two, up wraps to row 1, and down from there wraps back to row 0; each move
    // plays cue 5.
    EXPECT_EQ(dialog->cursor, 1);
    Press(dialoginput::kDown);
    EXPECT_EQ(Step(dialog), 0);
    EXPECT_EQ(dialog->cursor, 0);
    EXPECT_THAT(Cues(), ElementsAre(5, 5));

    // y' = 0.3 lies in the second row (0.24 .. 0.38).
    Point(960, 1.3f * 540, false);
    // 1.3 * 540 = 702, and 702 / 540 - 1 = 0.3. Pointing without a click only moves the cursor.
    EXPECT_EQ(Step(dialog), 0);
    EXPECT_EQ(dialog->cursor, 1);
    g_itemDecided = -1;
    Point(960, 1.3f * 540, true);
    EXPECT_EQ(Step(dialog), 1);
    EXPECT_EQ(g_itemDecided, 1);
    EXPECT_EQ(result, 1);
    // The 5 comes from the pointer moving the cursor to row 1. The click finds it already there,
    // so it adds only the 18.
    EXPECT_THAT(Cues(), ElementsAre(5, 18));

    // Row 0 has no callback: "Ok" wakes the parent and finishes.
    auto* second = OpenDialog<KZT_UIT_SelectDialog_1LineItem>(kSelectDialog1LineTask, &definition);
    Press(dialoginput::kOk);
    EXPECT_EQ(Step(second), 1);
    EXPECT_TRUE(ParentAwake());
    EXPECT_THAT(Cues(), ElementsAre(18));
}

}  // namespace
}  // namespace dialogtest
