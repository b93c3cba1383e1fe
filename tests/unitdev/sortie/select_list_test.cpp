// The sortie selection list over demo squads: selection in slot order and its confirmations, the question's preset
// answer, cancel, the cursor after a choice, the sort-row keys over column pages, the sort memory, and the
// selection's trip through the slot array.
#include "unitdev/sortie/select_list.h"
#include "unitdev/sortie/select_list_release.h"

#include "app/input/input_actions.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/progress_display.h"
#include "data/squads/tag_dun.h"
#include "support/world_fixture.h"
#include "ui/dialogs/dialog_fixture.h"
#include "ui/dialogs/list_dialogs.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using rask::mt::TagDun;
using testing::ElementsAre;

// The map-state bit that makes the list turn a squad down: Ok on such a squad answers with cue 6
// and selects nothing, and the cursor passes over it when it looks for the next squad.
constexpr uint32_t kRefusedFlag = 0x40000000u;

class SortieSelectListTest : public dialogtest::DialogFixture {
protected:
    // The sort memory and the cursor option live outside the fixture, so both are put back before
    // each test; otherwise an opening could start on a page and row left by an earlier test.
    void SetUp() override {
        DialogFixture::SetUp();
        SetCursorMemoryOption(0);
        GetSortieListSortMemory() = {};
    }
    void TearDown() override {
        // This goes first because the static list still points at squads and their units; only
        // after it lets go can the tag list and then the tags themselves be cleared.
        sortietest::ReleaseSortieSelectList();
        GetSortieListSortMemory() = {};
        // The preset answer is not part of what the release resets, and a start with nothing
        // selected leaves it at 1.
        PresetSortieQuestionAnswer(0);
        squads.Clear();
        for (TagDun* tag : made) tag->Clear();
        SetCursorMemoryOption(0);
        DialogFixture::TearDown();
    }

    // `count` squads of one demo unit each, in the order the list shows them after opening.
    void MakeSquads(int count) {
        for (int i = 0; i < count; ++i) {
            vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
            ASSERT_NE(unit, nullptr);
            TagDun* tag = world.PutInSquad(unit, 1, i);
            ASSERT_NE(tag, nullptr);
            ASSERT_TRUE(squads.Append(tag));
            made.push_back(tag);
        }
    }
    // Each call returns the same static list, so a reference kept from an earlier opening also
    // shows the state of a later one.
    KZT_UIT_SortieSelectList& Open(int32_t slots) {
        OpenSortieSelectList(&squads, slots);
        return GetSortieSelectList();
    }
    // The squad the list shows at entry i.
    TagDun* Shown(int32_t i) { return static_cast<TagDun*>(squads.GetAt(i)); }
    // Runs one step with at most one action. With the default -1 nothing is pressed, so input set
    // up beforehand, such as a pointer click, is what the step sees. Clearing afterwards keeps a
    // press from reaching the next step. In these tests a result of -1 means the list goes on, 9
    // that the question is due and -2 that the list is left.
    int Frame(int action = -1) {
        if (action >= 0) Press(action);
        const int result = StepSortieSelectList();
        ClearInput();
        return result;
    }
    // Ok on entry i.
    int Choose(int32_t i) {
        // Places the cursor directly, so a choice does not depend on where the previous Ok moved
        // it.
        GetSortieSelectList().cursor.SetIndex(i);
        return Frame(kActionOk);
    }
    // Copies the slots with their nulls, so a gap left by a deselected squad shows up in the
    // comparison.
    std::vector<TagDun*> Selection(int32_t upTo) {
        std::vector<TagDun*> selection;
        for (int32_t i = 0; i < upTo; ++i) selection.push_back(GetSortieSelectList().selection[i]);
        return selection;
    }

    testsupport::World world;
    TagListMng squads;
    std::vector<TagDun*> made;
};

TEST_F(SortieSelectListTest, TheSlotCountLimitsTheSelectionAndTheLastSlotConfirms) {
    MakeSquads(5);
    KZT_UIT_SortieSelectList& list = Open(3);
    EXPECT_EQ(CountFreeSortieSlots(), 3);
    EXPECT_EQ(Choose(4), -1);
    EXPECT_EQ(Choose(1), -1);
    EXPECT_EQ(Selection(3), (std::vector<TagDun*>{Shown(4), Shown(1), nullptr}));
    // The third choice fills the last of three slots, so it returns 9 although two of the five
    // squads are still unselected.
    EXPECT_EQ(Choose(2), 9);
    EXPECT_EQ(CountFreeSortieSlots(), 0);
    EXPECT_THAT(Cues(), ElementsAre(18, 18, 18));
    // Input stays blocked until the question answers, which opens on its first answer.
    EXPECT_NE(list.stateFlags & kTaskInputOff, 0);
    EXPECT_EQ(Frame(kActionOk), -1);
    OpenSortieQuestionA();
    EXPECT_EQ(GetSortieQuestionWindow().Cursor(), 0);
    // No answer is given to the question here, so the test lifts the input block itself.
    SetSortieListInputBlocked(false);
}

TEST_F(SortieSelectListTest, ChoosingTheLastUnselectedSquadConfirmsWithSlotsLeft) {
    MakeSquads(2);
    Open(8);
    EXPECT_EQ(Choose(0), -1);
    // Both squads are now chosen, so the list confirms with 8 - 2 = 6 slots still free.
    EXPECT_EQ(Choose(1), 9);
    EXPECT_EQ(CountSelectedSquads(), 2);
    EXPECT_EQ(CountFreeSortieSlots(), 6);
}

TEST_F(SortieSelectListTest, ChoosingASelectedSquadFreesItsSlotAndAFlaggedSquadIsRefused) {
    MakeSquads(4);
    Open(4);
    Shown(2)->State().stateFlags |= kRefusedFlag;
    EXPECT_EQ(Choose(0), -1);
    EXPECT_EQ(Choose(1), -1);
    EXPECT_EQ(Choose(0), -1);  // deselected: slot 0 is free again
    EXPECT_EQ(Selection(2), (std::vector<TagDun*>{nullptr, Shown(1)}));
    // A refusal returns -1 just as an accepted choice does; the unchanged count and the 6 among
    // the cues tell them apart. Deselecting, by contrast, sounds the same 18 as selecting.
    EXPECT_EQ(Choose(2), -1);
    EXPECT_EQ(CountSelectedSquads(), 1);
    EXPECT_EQ(Choose(3), -1);  // the next free slot is 0
    EXPECT_EQ(Selection(2), (std::vector<TagDun*>{Shown(3), Shown(1)}));
    EXPECT_THAT(Cues(), ElementsAre(18, 18, 18, 6, 18));
}

TEST_F(SortieSelectListTest, StartPresetsTheQuestionByWhetherAnythingIsSelected) {
    MakeSquads(3);
    Open(3);
    EXPECT_EQ(Frame(kActionStart), 9);
    OpenSortieQuestionA();
    // With nothing selected the cursor starts on answer 1; once a squad is chosen the same key
    // presets answer 0.
    EXPECT_EQ(GetSortieQuestionWindow().Cursor(), 1);
    // Without this the following choice would be swallowed, as input stays blocked after a 9.
    SetSortieListInputBlocked(false);
    EXPECT_EQ(Choose(1), -1);
    EXPECT_EQ(Frame(kActionStart), 9);
    OpenSortieQuestionA();
    EXPECT_EQ(GetSortieQuestionWindow().Cursor(), 0);
    SetSortieListInputBlocked(false);
}

TEST_F(SortieSelectListTest, CancelTakesBackTheHighestSlotAndThenLeaves) {
    MakeSquads(4);
    KZT_UIT_SortieSelectList& list = Open(4);
    EXPECT_EQ(Choose(1), -1);
    EXPECT_EQ(Choose(3), -1);
    EXPECT_EQ(Choose(1), -1);  // slot 0 free again
    EXPECT_EQ(Choose(0), -1);  // takes slot 0: the last chosen, not the highest slot
    // Reading the cues also empties them, so the four choices above do not count in the final
    // check.
    Cues();
    list.cursor.SetIndex(2);
    EXPECT_EQ(Frame(kActionCancel), -1);
    // Slots 0 and 1 held entries 0 and 3. Cancel empties slot 1 and moves the cursor from 2 to
    // entry 3, the squad taken back; the next cancel does the same for slot 0 and entry 0, and the
    // third finds nothing selected and leaves.
    EXPECT_EQ(Selection(2), (std::vector<TagDun*>{Shown(0), nullptr}));
    EXPECT_EQ(list.EntryIndex(), 3);
    EXPECT_EQ(Frame(kActionCancel), -1);
    EXPECT_EQ(list.EntryIndex(), 0);
    EXPECT_EQ(Frame(kActionCancel), -2);
    EXPECT_THAT(Cues(), ElementsAre(7, 7, 7));
}

TEST_F(SortieSelectListTest, OkMovesTheCursorToTheNextSelectableSquadAndAClickDoesNot) {
    MakeSquads(5);
    KZT_UIT_SortieSelectList& list = Open(5);
    // Written straight into slot 1, so the squad counts as selected without an Ok that would move
    // the cursor.
    list.selection[1] = Shown(1);
    Shown(2)->State().stateFlags |= kRefusedFlag;
    EXPECT_EQ(Choose(0), -1);
    EXPECT_EQ(list.EntryIndex(), 3);  // past the selected 1 and the refused 2
    EXPECT_EQ(Choose(4), -1);
    EXPECT_EQ(list.EntryIndex(), 4);  // none follows: it stays

    // A click on the first row chooses that squad and leaves the cursor there.
    ClearSortieSelection();
    // The area's corner is in normalised coordinates, turned here into 1920 by 1080 pixels: -1
    // becomes 0 and 0 becomes 960 across or 540 down. The added 20 and 5 pixels bring the point
    // inside the first row.
    const float* area = list.pointerArea;
    Point((area[0] + 1.0f) * 960.0f + 20.0f, (area[1] + 1.0f) * 540.0f + 5.0f, true);
    EXPECT_EQ(Frame(), -1);
    EXPECT_EQ(list.selection[0], Shown(0));
    // The cursor stood on entry 4 before the click, so 0 shows that the click moved it and that
    // the choice did not push it on.
    EXPECT_EQ(list.EntryIndex(), 0);
}

// The sortie list's column pages: 0 rows 3-6, 1 rows 7-12, 2 rows 13-14, 3 rows 15-16, 4 rows 17-20; rows 0-2 common.
TEST_F(SortieSelectListTest, SortRowKeysFollowTheColumnPages) {
    MakeSquads(3);
    KZT_UIT_SortieSelectList& list = Open(3);
    struct Case {
        int32_t page, row, action, wantPage, wantRow;
    };
    // Previous and next walk rows 0-2 and then the page's own rows as one ring: on page 1, row 7
    // steps back to 2 and row 12 steps on to 0. The special keys change the page, wrapping between
    // 4 and 0; a common row is kept, while any other goes to the new page's first row, as 9 on
    // page 1 becomes 13 on page 2.
    const Case cases[] = {
        {1, 7, kActionPrevious, 1, 2},  {1, 0, kActionPrevious, 1, 12}, {1, 12, kActionNext, 1, 0},
        {1, 2, kActionNext, 1, 7},      {0, 6, kActionNext, 0, 0},       {1, 1, kActionNextSpecial, 2, 1},
        {1, 9, kActionNextSpecial, 2, 13}, {0, 4, kActionPrevSpecial, 4, 17}, {4, 20, kActionNextSpecial, 0, 3},
    };
    for (const Case& c : cases) {
        list.columnPage = c.page;
        list.sortRow = c.row;
        EXPECT_EQ(Frame(c.action), -1);
        EXPECT_EQ(list.columnPage, c.wantPage) << c.page << "/" << c.row << " action " << c.action;
        EXPECT_EQ(list.sortRow, c.wantRow) << c.page << "/" << c.row << " action " << c.action;
    }
}

TEST_F(SortieSelectListTest, TheSortMemoryIsWrittenInNormalModeAndReadOnlyWithTheOption) {
    MakeSquads(3);
    KZT_UIT_SortieSelectList& list = Open(3);
    list.columnPage = 1;
    list.sortRow = 7;
    Frame(kActionNext);
    EXPECT_EQ(GetSortieListSortMemory().columnPage, 1);
    EXPECT_EQ(GetSortieListSortMemory().sortRow, 8);

    Open(3);
    EXPECT_EQ(list.columnPage, 0);  // the option is off
    EXPECT_EQ(list.sortRow, 0);
    SetCursorMemoryOption(1);
    Open(3);
    EXPECT_EQ(list.columnPage, 1);
    EXPECT_EQ(list.sortRow, 8);
    GetSortieListSortMemory() = {9, 30};  // out of range: both start over
    RestoreSortieListOrder();
    EXPECT_EQ(list.columnPage, 0);
    EXPECT_EQ(list.sortRow, 0);

    // Mothership mode never writes it.
    GetSortieListSortMemory() = {};
    // Only the mode changes, while the step function stays the ordinary one. The list's row still
    // goes from 7 to 8, but the cleared memory stays at 0.
    list.mothershipMode = 1;
    list.columnPage = 1;
    list.sortRow = 7;
    Frame(kActionNext);
    EXPECT_EQ(list.sortRow, 8);
    EXPECT_EQ(GetSortieListSortMemory().sortRow, 0);
}

TEST_F(SortieSelectListTest, MothershipModeStoresEveryChangeAndSpecial1AsksForTheShipCommand) {
    MakeSquads(3);
    UnitSlotArray slots;
    slots.count = 3;
    // The list writes its selection into this local array at each change, so the array has to
    // outlive the steps below.
    OpenMothershipSelectList(&squads, 3, &slots);
    // Frame steps the ordinary list, so mothership mode needs a step of its own.
    const auto step = [this](int action) {
        Press(action);
        const int result = StepMothershipSelectList();
        ClearInput();
        return result;
    };
    EXPECT_EQ(step(kActionSpecial1), 10);
    GetSortieSelectList().cursor.SetIndex(1);
    EXPECT_EQ(step(kActionOk), -1);
    EXPECT_EQ(slots.GetAt(0), Shown(1));
    EXPECT_EQ(step(kActionCancel), -1);
    EXPECT_EQ(slots.GetAt(0), nullptr);
    Cues();
    EXPECT_EQ(step(kActionCancel), -2);
    EXPECT_TRUE(Cues().empty());  // no cue in mothership mode

    GetSortieSelectList().AddStateFlags(4);
    EXPECT_EQ(step(kActionSpecial1), 0);  // hidden
}

TEST_F(SortieSelectListTest, TheSelectionGoesThroughTheSlotArrayByIndex) {
    MakeSquads(4);
    KZT_UIT_SortieSelectList& list = Open(3);
    UnitSlotArray slots;
    slots.count = 4;
    list.selection[0] = Shown(2);
    list.selection[2] = Shown(0);
    StoreSortieSelection(slots);
    EXPECT_EQ(slots.GetAt(0), Shown(2));
    EXPECT_EQ(slots.GetAt(1), nullptr);
    EXPECT_EQ(slots.GetAt(2), Shown(0));

    slots.Assign(3, Shown(3));  // beyond the list's three slots
    ClearSortieSelection();
    // Slot 1 is filled first to show that loading overwrites it with the array's null instead of
    // merging the two.
    list.selection[1] = Shown(1);
    LoadSortieSelection(slots);
    EXPECT_EQ(Selection(4), (std::vector<TagDun*>{Shown(2), nullptr, Shown(0), nullptr}));
    list.cursor.SetIndex(3);
    // Entry 3 is in no slot after the load, so the unit comes from the cursor and not from the
    // selection.
    EXPECT_EQ(GetSortieListUnitAtCursor(), Shown(3)->Unit());
}

TEST_F(SortieSelectListTest, TheSlotCountIsClampedToTheSelection) {
    MakeSquads(2);
    EXPECT_EQ(Open(91).slotCount, 32);
    EXPECT_EQ(Open(-4).slotCount, 0);
    // No slot at all: a choice confirms at once and selects nothing.
    EXPECT_EQ(Choose(0), 9);
    EXPECT_EQ(CountSelectedSquads(), 0);
    SetSortieListInputBlocked(false);
}

TEST_F(SortieSelectListTest, Special2OpensTheAbilityWindowOverTheListedSquadsUnits) {
    MakeSquads(3);
    KZT_UIT_SortieSelectList& list = Open(3);
    list.cursor.SetIndex(1);
    EXPECT_EQ(Frame(kActionSpecial2), -1);
    EXPECT_EQ(list.openChild, &list.abilityWindow);
    EXPECT_EQ(list.abilityWindow.parent, &list);
    // All three listed squads give their unit, not just the one under the cursor.
    EXPECT_EQ(list.abilityUnits.Count(), 3);
    // Compared with the whole mask, so each of its bits has to be set.
    EXPECT_EQ(list.stateFlags & kTaskSuspended, kTaskSuspended);
    EXPECT_THAT(Cues(), ElementsAre(18));
}

// Every callback of both layouts runs over the demo skin (greyed and selected rows, the panes, the help).
TEST_F(SortieSelectListTest, BothListsDrawOnTheDemoSkin) {
    MakeSquads(3);
    // The skin is bound before either list is opened, so both layouts have it when they draw.
    ASSERT_NE(BindDemoSkin(), nullptr);
    KZT_UIT_SortieSelectList& list = Open(3);
    list.selection[0] = Shown(2);
    Shown(1)->State().stateFlags |= kRefusedFlag;
    DrawSortieSelectList();
    UnitSlotArray slots;
    OpenMothershipSelectList(&squads, 2, &slots);
    list.selection[1] = Shown(0);
    DrawMothershipSelectList();
    EXPECT_GT(list.rowPitch, 0.0f);
}

}  // namespace
