// The general dialog service: text packing and splitting, the dialog ID it picks, the question and report rows
// under scripted input, the OK button and the side choice of the map's information windows.
#include "ui/dialogs/general_dialog.h"

#include "base/memory.h"
#include "ui/dialogs/dialog_fixture.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/dialog_text_block.h"
#include "ui/dialogs/disp_dialog.h"

#include <gmock/gmock.h>

#include <string>

namespace dialogtest {
namespace {

using testing::ElementsAre;

// Drives the general dialog service with scripted input and checks the row it picks, the text
// block it fills, the answer it returns and the cues it plays. A typical test opens window 0
// through Open, queues a key or pointer event, runs Frame once and then reads the window and the
// shared text block. That block outlives a single dialog, so a choice left by one Open can still
// be seen after the next. Frame returns -1 while the dialog waits, and 0 or 1 once it is answered.
// Reading Cues also empties it, so a check covers only the cues since the previous one.
class GeneralDialogTest : public DialogFixture {
protected:
    // Fixes the arguments that most tests leave alone: 18 and 7 are the cues heard on confirm and
    // on cancel, and the two zeros before them keep the call from polling the dialog itself, so
    // input waits for the next Frame.
    static int Open(int index, const void* t1, const void* t2 = nullptr, const void* t3 = nullptr,
                    const void* t4 = nullptr, int defaultChoice = 0) {
        return OpenGeneralDialog(index, t1, t2, t3, t4, defaultChoice, 0, 0, 18, 7, 0, 0, 0);
    }
    static int32_t OpenedId() {
        const GeneralDialogKind* row = GetGeneralDialogWindow(0)->row;
        // -100 marks a window without a row; -1 would be ambiguous, as it is the ID of the table's
        // last row.
        return row != nullptr ? row->id : -100;
    }
    static const DialogTextBlock& Text() { return GetGeneralDialogText(); }
    static std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (int i = 0; i < Text().lineCount; ++i) lines.emplace_back(Text().lines[i]);
        return lines;
    }
    // One frame as callers run it: draw, then poll.
    static int Frame() {
        DrawGeneralDialog();
        const int result = PollGeneralDialog();
        // A press must count for one frame only; left in place it would be read again by the next
        // poll and toggle or answer twice.
        ClearInput();
        return result;
    }
};

TEST_F(GeneralDialogTest, TheTableEndsWithRowMinusOneAndMapsTheIndexes) {
    const auto table = GeneralDialogTable();
    ASSERT_EQ(table.size(), 26u);
    EXPECT_EQ(table.back().id, -1);
    EXPECT_EQ(table.back().layoutKey, nullptr);
    const char* group[3] = {"x", "y", "z"};
    for (int index = 0; index < 9; ++index) {
        SCOPED_TRACE(index);
        // The clear report reads its text argument as an array of three string pointers, so a
        // plain string must not be passed for that index.
        Open(index, index == kDialogClearReport ? static_cast<const void*>(group) : "x");
        EXPECT_EQ(OpenedId(), kGeneralDialogIds[index]);
    }
}

TEST_F(GeneralDialogTest, AQuestionSwitchesToTheConfirmRowForALineOf44Bytes) {
    struct Case {
        int index;
        std::string text;
        int32_t id;
    };
    // The limit is tested from both sides: a question of 43 bytes stays on row 8, one of 44 moves
    // to row 9.
    const Case cases[] = {
        {kDialogYesNo, "Quit?", 8},
        {kDialogYesNo, std::string(43, 'a'), 8},
        {kDialogYesNo, std::string(44, 'a'), 9},
        {kDialogReport, std::string(44, 'a'), 7},
        {kDialogCaution, std::string(60, 'a'), 5},  // other indexes never switch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        Open(c.index, c.text.c_str(), nullptr, nullptr, nullptr, 1);
        EXPECT_EQ(OpenedId(), c.id);
        EXPECT_EQ(Text().choice, 1);
    }
    // A negative default keeps the choice.
    Open(kDialogYesNo, "again", nullptr, nullptr, nullptr, -1);
    EXPECT_EQ(Text().choice, 1);
}

TEST_F(GeneralDialogTest, TextsAreJoinedAndSplitAtBothKindsOfLineBreak) {
    // The break in the first text is two characters, a backslash and an n, while the last case
    // below holds a real newline. Both end a line, and so does the step from one argument to the
    // next.
    Open(kDialogReport, "one\\ntwo", "three");
    EXPECT_EQ(Text().lineCount, 3);
    EXPECT_THAT(Lines(), ElementsAre("one", "two", "three"));

    // An empty or null argument adds no blank line and does not end the list, so the texts after
    // it are still taken.
    Open(kDialogReport, "first", "", "second", nullptr);
    EXPECT_THAT(Lines(), ElementsAre("first", "second"));

    Open(kDialogReport, "a\nb", nullptr, "c");
    EXPECT_THAT(Lines(), ElementsAre("a", "b", "c"));
}

TEST_F(GeneralDialogTest, ATextOfTwelveLinesKeepsNineAndCountsNine) {
    Open(kDialogReport, "1\\n2\\n3\\n4\\n5\\n6\\n7\\n8\\n9\\n10\\n11\\n12");
    // The count is capped together with the lines. Readers such as Lines loop up to lineCount, and
    // a count of 12 would take them three past the lines kept.
    EXPECT_EQ(Text().lineCount, 9);
    EXPECT_THAT(Lines(), ElementsAre("1", "2", "3", "4", "5", "6", "7", "8", "9"));
}

TEST_F(GeneralDialogTest, LongTextsAreCutTo255Bytes) {
    const std::string longText(400, 'z');
    Open(kDialogCaution, longText.c_str());
    EXPECT_EQ(std::string(Text().lines[0]), std::string(255, 'z'));
}

TEST_F(GeneralDialogTest, TheClearReportStoresGroupsOfThreeLines) {
    const char* first[3] = {"a1", "a2", "a3"};
    const char* second[3] = {"b1", nullptr, "b3"};
    const char* third[3] = {"c1", "c2", nullptr};
    Open(kDialogClearReport, first, second, third);
    EXPECT_EQ(OpenedId(), 23);
    // Here lineCount counts groups, not lines: three arguments give 3 while nine line slots are in
    // use, group g starting at slot 3 * g. A null inside a group keeps its slot as an empty
    // string, so "b3" stays at index 5.
    EXPECT_EQ(Text().lineCount, 3);
    EXPECT_EQ(Text().groupFillCount, 2);
    const std::vector<std::string> expected = {"a1", "a2", "a3", "b1", "", "b3", "c1", "c2", ""};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(std::string(Text().lines[i]), expected[static_cast<std::size_t>(i)]);

    Open(kDialogClearReport, first);
    // The row follows the number of groups: 23 for three, 21 for one.
    EXPECT_EQ(OpenedId(), 21);
    EXPECT_EQ(Text().lineCount, 1);
}

TEST_F(GeneralDialogTest, TheQuestionToggles_AndACancelAlwaysAnswersNo) {
    // From 1, Right wraps to 0 and a second Right returns to 1. Left then gives 0 again, which is
    // what OK answers.
    Open(kDialogYesNo, "Quit?", nullptr, nullptr, nullptr, 1);
    EXPECT_EQ(Frame(), -1);
    Press(dialoginput::kRight);
    EXPECT_EQ(Frame(), -1);
    EXPECT_EQ(Text().choice, 0);
    Press(dialoginput::kRight);
    EXPECT_EQ(Frame(), -1);
    EXPECT_EQ(Text().choice, 1);
    EXPECT_THAT(Cues(), ElementsAre(5, 5));
    Press(dialoginput::kLeft);
    EXPECT_EQ(Frame(), -1);
    Press(dialoginput::kOk);
    EXPECT_EQ(Frame(), 0);
    EXPECT_THAT(Cues(), ElementsAre(5, 18));

    // The choice starts at 0 so that the 1 returned below can only come from the cancel, not from
    // the current choice.
    Open(kDialogYesNo, "Quit?", nullptr, nullptr, nullptr, 0);
    Press(dialoginput::kCancel);
    EXPECT_EQ(Frame(), 1);
    EXPECT_THAT(Cues(), ElementsAre(7));
}

TEST_F(GeneralDialogTest, ThePointerPicksAnswersInsideItsBands) {
    Open(kDialogYesNo, "Quit?", nullptr, nullptr, nullptr, 1);
    // Pointer positions are pixels around the centre (960, 540): x 864 is left of it and picks 0,
    // x 1056 is right of it and picks 1. Hovering changes the choice without a cue, so the click's
    // 7 is the only one heard.
    Point(0.9f * 960, 1.3f * 540, false);
    EXPECT_EQ(Frame(), -1);
    EXPECT_EQ(Text().choice, 0);
    Point(1.1f * 960, 1.3f * 540, true);
    EXPECT_EQ(Frame(), 1);
    EXPECT_THAT(Cues(), ElementsAre(7));
    // Outside the band (y' = 1.2) nothing changes.
    Open(kDialogYesNo, "Quit?", nullptr, nullptr, nullptr, 1);
    Point(0.9f * 960, 1.2f * 540, true);
    EXPECT_EQ(Frame(), -1);
    EXPECT_EQ(Text().choice, 1);
}

TEST_F(GeneralDialogTest, RunNowStepsAtOnce) {
    // The key goes down before the call because the dialog is opened and polled inside it; the
    // default choice 1 is confirmed and returned at once.
    Press(dialoginput::kOk);
    EXPECT_EQ(OpenGeneralDialog(kDialogYesNo, "Quit?", nullptr, nullptr, nullptr, 1, 1, 1, 18, 7, 0, 0, 0), 1);
    ClearInput();
    // With no input the result is -1, and so it is for index 99 and for a 2 as the third argument
    // from the end. A caller cannot tell these cases apart by the result.
    EXPECT_EQ(OpenGeneralDialog(kDialogYesNo, "Quit?", nullptr, nullptr, nullptr, 1, 1, 1, 18, 7, 0, 0, 0), -1);
    EXPECT_EQ(OpenGeneralDialog(99, "x", nullptr, nullptr, nullptr, 1, 1, 1, 18, 7, 0, 0, 0), -1);
    EXPECT_EQ(OpenGeneralDialog(kDialogYesNo, "x", nullptr, nullptr, nullptr, 1, 1, 1, 18, 7, 2, 0, 0), -1);
}

TEST_F(GeneralDialogTest, AReportRecordsItsAnswerAndNotifiesItsParent) {
    Open(kDialogReport, "Done.");
    Press(dialoginput::kCancel);
    EXPECT_EQ(Frame(), 1);
    EXPECT_THAT(Cues(), ElementsAre(18));  // the confirm cue, whichever answer

    // Opened through the factory with a parent: the parent is woken.
    uitasktest::ScriptedTask* parent = TaskFixture::Open("P");
    parent->AddStateFlags(kTaskSuspended);
    int32_t id = 6;
    auto* dialog = static_cast<KZT_UIT_DispDialog*>(OpenUITask(manager, kDispDialogTask, &id, nullptr));
    ASSERT_NE(dialog, nullptr);
    dialog->parent = parent;
    DialogTextBlock block;
    // Starts at 1 so that the 0 written by OK is visible. The dialog writes through this pointer,
    // so the block has to live until the Update below has run.
    block.choice = 1;
    dialog->content = &block;
    Press(dialoginput::kOk);
    EXPECT_EQ(dialog->Update(0), 1);
    EXPECT_EQ(block.choice, 0);
    EXPECT_EQ(parent->stateFlags & kTaskSuspended, 0);
}

TEST_F(GeneralDialogTest, ADialogWithoutRowClosesBackToTheFocus) {
    int32_t id = 77;
    auto* dialog = static_cast<KZT_UIT_DispDialog*>(OpenUITask(manager, kDispDialogTask, &id, nullptr));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->row, nullptr);
    EXPECT_EQ(dialog->okButton, nullptr);
    EXPECT_EQ(dialog->Update(0), kTaskCloseToFocus);
    // Suspension is checked before the missing row: the same window now returns 0 instead of
    // asking to be closed.
    dialog->SetStateFlags(kTaskSuspended);
    EXPECT_EQ(dialog->Update(0), 0);
}

TEST_F(GeneralDialogTest, AClickOnTheSingleOkButtonConfirmsAReport) {
    ASSERT_NE(BindSkin(kOkButtonSkin), nullptr);
    // The default of 1 makes the final 0 proof that the click itself set the answer.
    Open(kDialogReport, "Done.", nullptr, nullptr, nullptr, 1);
    const KZT_UIT_OkButton* button = GetGeneralDialogWindow(0)->okButton;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->firstSlot, 2);
    EXPECT_EQ(button->secondSlot, -1);
    EXPECT_STREQ(button->firstLabel, "JA");  // column 0 until a language is applied
    // Slot 2 spans -0.1..0.1 around (0, 0.5): pixels 864..1056 by 756..864.
    Point(960, 700, true);  // above it
    EXPECT_EQ(Frame(), -1);
    Point(960, 810, false);
    EXPECT_EQ(Frame(), -1);
    EXPECT_EQ(GetGeneralDialogWindow(0)->okButton->firstHovered, 1);
    Point(960, 810, true);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Text().choice, 0);
}

TEST_F(GeneralDialogTest, TheOkButtonOutlivesASoftResetsReleaseOfRegisteredBlocks) {
    // A general dialog window lives on past a soft reset and deletes its OK button at its next Open or Close: the
    // reset's release of every registered block at the end of its teardown frame must not free that button first
    // (a freed one was deleted again there).
    ASSERT_NE(BindSkin(kOkButtonSkin), nullptr);
    // Counted after the skin is bound, so only something registered by the Open below could change
    // the number.
    const int registered = CountRegisteredAllocations();
    Open(kDialogReport, "Cleared.");
    ASSERT_NE(GetGeneralDialogWindow(0)->okButton, nullptr);
    EXPECT_EQ(CountRegisteredAllocations(), registered) << "the button is its window's, not the registry's";
    RequestReleaseAll();
    FreeAllRegisteredAllocations();
    // The button still answers a click, and the next Open and the close delete it.
    Point(960, 810, true);
    EXPECT_EQ(Frame(), 0);
    Open(kDialogReport, "Again.");
    ResetGeneralDialogs();
    EXPECT_EQ(GetGeneralDialogWindow(0)->okButton, nullptr);
}

TEST_F(GeneralDialogTest, TheOkButtonModesPickTheirSlots) {
    ASSERT_NE(BindSkin(kOkButtonSkin), nullptr);
    struct Case {
        int32_t mode;
        int8_t first, second;
    };
    // Mode 1 gives the first button slot 2, mode 2 gives that slot to the second button, and mode
    // 3 uses both, in slots 1 and 0. A slot of -1 means that button has none.
    for (const Case c : {Case{0, -1, -1}, Case{1, 2, -1}, Case{2, -1, 2}, Case{3, 1, 0}}) {
        SCOPED_TRACE(c.mode);
        KZT_UIT_OkButton button;
        int32_t mode = c.mode;
        button.Open(&mode, nullptr);
        EXPECT_EQ(button.firstSlot, c.first);
        EXPECT_EQ(button.secondSlot, c.second);
        if (c.mode == 3) {
            // A slot reaches 0.1 to either side of its centre: 0.3 - 0.1 = 0.2 is the left edge of
            // slot 1, and -0.3 + 0.1 = -0.2 is the right edge of slot 0.
            EXPECT_FLOAT_EQ(button.firstRect[0], 0.2f);  // slot 1 at x 0.3
            EXPECT_FLOAT_EQ(button.secondRect[2], -0.2f);  // slot 0 at x -0.3
            EXPECT_STREQ(button.secondLabel, "JA");
        }
    }
}

TEST_F(GeneralDialogTest, TheInformationWindowsGoAwayFromTheMapCursor) {
    // No map: the cursor reads (0, 0), the left edge, so the windows go right and the offset moves.
    float offset = 0.0f;
    EXPECT_TRUE(ChooseInfoWindowSide(&offset, false));
    // The screen is 2.0 wide in these coordinates, so 675 of 1920 pixels take 0.703125 and the
    // offset becomes 1.296875.
    EXPECT_FLOAT_EQ(offset, 2.0f - 2.0f * 675.0f / 1920.0f);
    // The offset may be null when only the side is wanted.
    EXPECT_TRUE(ChooseInfoWindowSide(nullptr, true));
}

}  // namespace
}  // namespace dialogtest
