// The preset BGM replacement window over a BGM table of three replaceable BGMs: its rows, the three sort orders
// keeping the cursor on its preset, putting one preset or all back, the chooser's result, the rebuild after a
// library reload and the reports when leaving.
#include "musicwindows/settings/preset_bgm_window.h"

#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "ui/providers/bgm_requests.h"
#include "music/screens/bgm_select_window.h"
#include "music/slots/bgm_slots.h"
#include "data/providers/bgm_table.h"
#include "musicwindows/settings/bgm_target_list.h"
#include "support/bgm_table_fixture.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_fixture.h"
#include "ui/dialogs/dialog_input.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using namespace dialoginput;

// Drives the preset window through key presses and direct messages, over a table in which just
// three BGMs can be replaced. The slot functions hold the replacements and the window's rows
// mirror them, so tests change one side and check the other. Results reach the window through its
// choice member followed by a message, or through the confirm dialog's yes callback. This parent
// notes the operations sent to it, which shows what the window reports on leaving.
class PresetParent : public KZT_UITask {
public:
    // Notes the operation for message 0 only, then passes every message on so that the base
    // handling still takes place.
    int OnMessage(int message, int operation, void* value) override {
        if (message == 0) ops.push_back(operation);
        return KZT_UITask::OnMessage(message, operation, value);
    }
    std::vector<int> ops;
};

// Zero-initialised, so the fields not set here are 0. Text longer than a field is cut and still
// terminated.
BgmSettingsRecord PresetFile(const char* path, const char* tag) {
    BgmSettingsRecord record{};
    std::snprintf(record.path, sizeof record.path, "%s", path);
    std::snprintf(record.tag, sizeof record.tag, "%s", tag);
    return record;
}

class PresetBgmWindowTest : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // Replaceable (selection kind 2): 3 "Cc", 5 "Aa", 8 "Bb"; every other row is offered nowhere.
        std::vector<contentkit::BgmTableSourceRow> table(kBgmRowCount);
        // Every id gets a row, so a BGM wrongly offered would show up as an extra row in the order
        // checks.
        for (int id = 0; id < kBgmRowCount; ++id) {
            auto& row = table[static_cast<std::size_t>(id)];
            row.id = static_cast<int16_t>(id);
            row.kind = 0x00;
            row.kind2 = 0;
            row.names = {"x" + std::to_string(id), "x" + std::to_string(id), "", "", ""};
        }
        // The titles run against the ids on purpose: id order is 3, 5, 8 while title order is 5,
        // 8, 3, so a sort by the wrong key is noticed.
        for (const auto& [id, name] : {std::pair{3, "Cc"}, std::pair{5, "Aa"}, std::pair{8, "Bb"}}) {
            auto& row = table[static_cast<std::size_t>(id)];
            row.kind = 0x12;
            row.kind2 = 1;
            row.names = {name, name, name, name, name};
        }
        ASSERT_TRUE(testsupport::UseBgmTable(table));
        ResetBgmSettings();
        RegisterBgmSettingsTaskClasses();
    }
    void TearDown() override {
        manager.CloseAll();
        ClearBgmTable();
        ResetBgmSettings();
        DialogFixture::TearDown();
    }
    // The open word is a member, so its address outlives this call. The parent is attached after
    // opening, so it notes only what is sent from then on.
    KZT_UIT_ReplacePresetBGM* OpenWindow() {
        word = kBgmOpenInIntermission;
        auto* window = static_cast<KZT_UIT_ReplacePresetBGM*>(OpenUITask(manager, kPresetBgmWindowKind, &word, nullptr));
        if (window != nullptr) window->parent = &parent;
        return window;
    }
    // One update with at most one press, where -1 means none. Clearing the input keeps a press
    // from repeating in the next frame.
    static int Frame(KZT_UITask* window, int action = -1) {
        if (action >= 0) Press(action);
        const int result = window->Update(0);
        ClearInput();
        return result;
    }
    static std::vector<int32_t> Order(const KZT_UIT_ReplacePresetBGM& window) {
        std::vector<int32_t> ids;
        for (const PresetBgmRow& row : window.rows) ids.push_back(row.presetId);
        return ids;
    }
    // Needs a cursor index inside the rows; the reset row gives -1.
    static int32_t CursorPreset(const KZT_UIT_ReplacePresetBGM& window) {
        return window.rows[static_cast<std::size_t>(window.cursor.Index())].presetId;
    }

    PresetParent parent;
    int32_t word = 0;
};

TEST_F(PresetBgmWindowTest, TheResetRowLeadsTheReplaceableBgmsInIdOrder) {
    SetReplacementFromRecord(5, nullptr);  // no record: nothing happens
    // The second argument is the BGM the preset is to play, so this makes 8 play 3. Passing a
    // different id sets a replacement in spite of the function's name.
    ClearBgmReplacement(8, 3);
    KZT_UIT_ReplacePresetBGM* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_THAT(Order(*window), ElementsAre(-1, 3, 5, 8));
    EXPECT_EQ(window->cursor.itemCount, 4);
    EXPECT_EQ(window->rows[0].row, nullptr);
    EXPECT_STREQ(window->rows[1].presetTitle, "Cc");
    EXPECT_EQ(window->rows[3].replacementId, 3) << "BGM 8 plays BGM 3";
    EXPECT_STREQ(window->rows[3].replacementTitle, "Cc");
}

TEST_F(PresetBgmWindowTest, SortOrdersKeepTheCursorOnItsPreset) {
    const BgmSettingsRecord file = PresetFile("b.ogg", "Ab");
    ASSERT_TRUE(SetReplacementFromRecord(8, &file));
    KZT_UIT_ReplacePresetBGM* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    window->cursor.SetIndex(1);  // preset 3
    struct Case {
        int action;
        int32_t mode;
        std::vector<int32_t> order;
    };
    // The cases build on each other in one window: next steps 0, 1, 2 and wraps to 0, then
    // previous wraps from 0 to 2. Preset 3 moves from index 1 to index 3 under the title orders,
    // so the cursor has to follow the preset and not the index.
    const Case cases[] = {
        {kActionNext, 1, {-1, 5, 8, 3}},      // preset titles Aa, Bb, Cc
        {kActionNext, 2, {-1, 5, 8, 3}},      // replacement titles Aa, the file's tag Ab, Cc
        {kActionNext, 0, {-1, 3, 5, 8}},
        {kActionPrevious, 2, {-1, 5, 8, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Frame(window, c.action);
        EXPECT_EQ(window->sortMode, c.mode);
        EXPECT_EQ(Order(*window), c.order);
        EXPECT_EQ(CursorPreset(*window), 3);
    }
    // Mode 2 sorts the file row by its tag text: a tag after "Cc" moves it last.
    const BgmSettingsRecord later = PresetFile("b.ogg", "Dd");
    ASSERT_TRUE(SetReplacementFromRecord(8, &later));
    // The window is still in mode 2 from the last case. No rebuild message is sent, so the sort
    // itself has to see the new tag: Aa, Cc, Dd gives 5, 3, 8.
    window->SortRows();
    EXPECT_THAT(Order(*window), ElementsAre(-1, 5, 3, 8));
    window->cursor.SetIndex(0);
    Frame(window, kActionNext);
    EXPECT_EQ(window->cursor.Index(), 0) << "the reset row keeps the cursor";
}

TEST_F(PresetBgmWindowTest, Special1PutsOnePresetBackAndFlagsOnlyARealChange) {
    const BgmSettingsRecord file = PresetFile("c.ogg", "Song");
    ASSERT_TRUE(SetReplacementFromRecord(3, &file));
    KZT_UIT_ReplacePresetBGM* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    // Preset 5 has no replacement, so putting it back must leave the changed flag at 0.
    window->cursor.SetIndex(2);  // preset 5, untouched
    Frame(window, kSpecial1);
    EXPECT_EQ(window->changed, 0);
    window->cursor.SetIndex(1);  // preset 3, replaced by a file
    // Called to drop the cues gathered so far, so the check below sees just the cue of the next
    // press.
    Cues();
    Frame(window, kSpecial1);
    EXPECT_EQ(window->changed, 1);
    EXPECT_EQ(GetReplacementFile(3), nullptr);
    EXPECT_EQ(GetReplacementBgmId(3), 3);
    EXPECT_EQ(window->rows[1].replacementFile, nullptr);
    EXPECT_STREQ(window->rows[1].replacementTitle, "Cc");
    EXPECT_THAT(Cues(), ElementsAre(kCueDecide));
}

TEST_F(PresetBgmWindowTest, ConfirmingTheResetRowPutsEveryPresetBackAndAlwaysMarksAChange) {
    ClearBgmReplacement(5, 8);
    KZT_UIT_ReplacePresetBGM* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    Frame(window, kOk);
    auto* dialog = dynamic_cast<KZT_UIT_ConfirmDialog*>(manager.FindTaskByKind(kConfirmDialogTask));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetReplacementBgmId(5), 8) << "nothing before yes";
    // The yes callback is called directly, without a frame of the dialog.
    ASSERT_EQ(dialog->yes(dialog), 1);
    EXPECT_EQ(GetReplacementBgmId(5), 5);
    EXPECT_EQ(window->rows[2].replacementId, 5);
    EXPECT_EQ(window->changed, 1);
    EXPECT_EQ(window->stateFlags & kTaskSuspended, 0);

    // The dialog has not been closed, so its callback can run again. Every preset already plays
    // itself by now, yet the flag must be set, unlike when a single untouched preset is put back.
    window->changed = 0;  // nothing replaced: still a change
    dialog->yes(dialog);
    EXPECT_EQ(window->changed, 1);
}

TEST_F(PresetBgmWindowTest, TheChoosersResultIsAppliedAndReSorted) {
    KZT_UIT_ReplacePresetBGM* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    window->cursor.SetIndex(3);  // preset 8
    // The choice is filled by hand in place of a chooser. With userFile still 0 the value counts
    // as a BGM id, so preset 8 gets BGM 5 and its title Aa. The window is in id order, so the row
    // stays at index 3.
    window->choice.done = 1;
    window->choice.value = 5;
    window->OnMessage(0, kBgmAssignmentChangedOp, nullptr);
    EXPECT_EQ(window->changed, 1);
    EXPECT_EQ(GetReplacementBgmId(8), 5);
    EXPECT_STREQ(window->rows[3].replacementTitle, "Aa");

    const BgmSettingsRecord file = PresetFile("d.ogg", "Song");
    window->changed = 0;
    // With userFile set the record is used; the value left at 5 must no longer matter.
    window->choice.userFile = 1;
    window->choice.record = &file;
    window->OnMessage(0, kBgmAssignmentChangedOp, nullptr);
    EXPECT_EQ(window->changed, 1);
    EXPECT_STREQ(window->rows[3].replacementFile, "d.ogg");
    window->changed = 0;
    window->OnMessage(0, kBgmAssignmentChangedOp, nullptr);  // the same file again
    EXPECT_EQ(window->changed, 0);
}

TEST_F(PresetBgmWindowTest, AReloadRebuildsTheRowsFromTheSlots) {
    KZT_UIT_ReplacePresetBGM* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    const BgmSettingsRecord file = PresetFile("e.ogg", "Song");
    // Changes the slot behind the open window. The row keeps its old content until the rebuild
    // message arrives.
    ASSERT_TRUE(SetReplacementFromRecord(5, &file));
    EXPECT_EQ(window->rows[2].replacementFile, nullptr);
    window->OnMessage(0, kPresetRowsRebuiltOp, nullptr);
    EXPECT_STREQ(window->rows[2].replacementFile, "e.ogg");
    // A row replaced by a file carries -1 in place of a BGM id.
    EXPECT_EQ(window->rows[2].replacementId, -1);
}

TEST_F(PresetBgmWindowTest, LeavingReportsOp12OnlyAfterChangesAndThePreviewOfTheResetRowIsRefused) {
    KZT_UIT_ReplacePresetBGM* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    Cues();
    // The cursor has not been moved, so the press lands on the reset row, where the window opens.
    Frame(window, kActionSpecial2);
    EXPECT_THAT(Cues(), ElementsAre(kCueRefuse));
    EXPECT_EQ(Frame(window, kCancel), kTaskFinished);
    // Nothing was changed, so leaving sends the parent no operation.
    EXPECT_THAT(parent.ops, ElementsAre());
    manager.CloseAll();

    window = OpenWindow();
    ASSERT_NE(window, nullptr);
    // This message is the only step between opening and cancelling, so it alone must cause the
    // report.
    window->OnMessage(0, 17, nullptr);
    EXPECT_EQ(Frame(window, kCancel), kTaskFinished);
    // The list is not emptied between the two windows, so a single entry also confirms that the
    // first one stayed silent.
    EXPECT_THAT(parent.ops, ElementsAre(kBgmAssignmentChangedOp));
}

}  // namespace
