// The page data over a small dictionary of its own: the page refresh and header, the order toggle, the pointer's
// clicks and hovers over the grid, the steps through the entries, and what the actions hand the description data.
#include "encyclopedia/pages/page_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input/mouse_state.h"
#include "app/sound/sound_manager.h"
#include "data/providers/broadcaster.h"
#include "dialogue/sound/message_sound.h"
#include "encyclopedia/pages/comment_drawer.h"
#include "encyclopedia/entries/desc_data.h"
#include "encyclopedia/encyclopedia_fixtures.h"
#include "encyclopedia/pages/page_bindings.h"
#include "encyclopedia/page_test_dictionary.h"

namespace {

using MtA::Ency::CommentDrawer;
using MtA::Ency::Data;
using encytest::FakeDescData;
using encytest::TestDescriptor;

// Drives the page data through DispatchAction and checks what follows: the cursor, the entry list
// and header of its page, the queued sound cues, and the description requests that a fake records
// instead of loading. The dictionary has 14 entries at 6 a page, so an absolute position is page
// times 6 plus the cursor on the page. A test begins with ResetDescription, which builds the first
// page. A started request leaves the fake busy and further requests are refused, so tests clear
// busy by hand to stand for a finished load.
class PageDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetSoundManager().Reset();
        GetMouseState().Reset();
        CommentDrawer::DestroyInstance();
    }
    void TearDown() override {
        GetSoundManager().Reset();
        GetMouseState().Reset();
        // The gate and the broadcaster's subscriptions are shared by the process and would reach
        // into later tests.
        CloseSoundGate();
        CommentDrawer::DestroyInstance();
        rask::mt::BroadCaster::Release();
    }
    // The pointer at normalised (x, y).
    static void PointAt(float x, float y) {
        // Maps -1..1 onto a 1920 by 1080 screen: x 0.9 gives 1.9 * 960 = 1824, y -0.7 gives 0.3 *
        // 540 = 162.
        GetMouseState().posX = static_cast<int32_t>((x + 1.0f) * 960.0f);
        GetMouseState().posY = static_cast<int32_t>((y + 1.0f) * 540.0f);
    }
    // The centre of cell (column, row).
    static void PointAtCell(int column, int row) { PointAt(-0.75f + 0.85f * (column + 0.5f), -0.5f + 0.09f * (row + 0.5f)); }
    static std::vector<int> Sounds() {
        std::vector<int> cues = encytest::QueuedSoundCues();
        // Reading empties the queue and opens the gate again, so the next call lists just the cues
        // queued since this one.
        GetSoundManager().Reset();
        OpenSoundGate();
        return cues;
    }

    // Declared before data, as is desc, because members are built in this order and data is
    // constructed from both.
    DictionaryDescriptor descriptor = TestDescriptor();
    FakeDescData desc;
    Data data{descriptor, "Dict", &desc, nullptr};
};

TEST_F(PageDataTest, TheIndexOpensOnItsFirstPageWithTheHeaderOfTheSelectedEntry) {
    ASSERT_TRUE(data.ResetDescription());
    EXPECT_EQ(data.Cursor().total, 14);
    // 14 entries at 6 a page fill two pages and leave 2 for a third.
    EXPECT_EQ(data.Cursor().pageCount, 3);
    EXPECT_EQ(data.SelectedId(), 100);
    EXPECT_EQ(data.headerTitle, "Dict");
    EXPECT_STREQ(data.orderLabel, "＜５０音順へ＞");
    EXPECT_STREQ(data.headerWorkName, "W");
    EXPECT_EQ(data.Entries().CountNamed(), 6);
    EXPECT_EQ(data.Entries().GetEntry(5)->id, 105);
    // The first slot past the page's 6 entries; -1 marks a slot without an entry.
    EXPECT_EQ(data.Entries().GetEntry(6)->id, -1);
    EXPECT_TRUE(desc.started.empty()) << "the index opens no entry";
}

// The grid's moves (positions run column by column, 3 rows, 6 a page) and the entry steps: where the cursor lands, the
// page and header that follow it, and which steps open the entry they land on.
TEST_F(PageDataTest, CursorMovesTurnPagesAtTheGridsEdgesAndEntryStepsOpenWhereTheyLand) {
    struct Case {
        const char* name;
        int32_t action;
        int32_t from;     // absolute position
        bool result;
        int32_t to;       // absolute position afterwards
        int32_t opened;   // the entry asked for, -1 none
    };
    // Some traces: position 3 is the top of the second column, so right goes to 3 + 3 = 6, the
    // next page's first cell, and left from 6 returns to 3. The page actions add or take 6 and
    // keep the cell: 1 becomes 7. Up and down stop at a column's ends and do not run into the next
    // column.
    const Case cases[] = {
        {"down", kPageCursorDown, 0, true, 1, -1},
        {"up", kPageCursorUp, 1, true, 0, -1},
        {"up at the column's top", kPageCursorUp, 0, false, 0, -1},
        {"down at the column's foot", kPageCursorDown, 2, false, 2, -1},
        {"right", kPageCursorRight, 0, true, 3, -1},
        {"right from the last column turns the page", kPageCursorRight, 3, true, 6, -1},
        {"left back onto the previous page", kPageCursorLeft, 6, true, 3, -1},
        {"left on the first page's first column", kPageCursorLeft, 1, false, 1, -1},
        {"next page", kPageNextPage, 1, true, 7, -1},
        {"previous page", kPagePreviousPage, 7, true, 1, -1},
        {"previous page on the first", kPagePreviousPage, 1, false, 1, -1},
        {"next entry onto the next page", kPageNextEntry, 5, true, 6, 106},
        {"previous entry", kPagePreviousEntry, 6, true, 5, 105},
        {"next entry at the last", kPageNextEntry, 13, false, 13, -1},
        {"previous entry at the first", kPagePreviousEntry, 0, false, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desc.started.clear();
        // A row that opened an entry leaves the fake busy and the page waiting, which would refuse
        // the request of the next row.
        desc.busy = 0;
        data.descriptionPending = 0;
        ASSERT_TRUE(data.ResetDescription());
        data.Cursor().SetPosition(c.from);
        // SetPosition moves just the cursor; list and header follow after a refresh of the page it
        // landed on.
        ASSERT_TRUE(data.RefreshPage(data.Cursor().page));

        EXPECT_EQ(data.DispatchAction(c.action), c.result);
        EXPECT_EQ(data.Cursor().AbsolutePosition(), c.to);
        // The list and header show the page of the cursor: its selected id is the table's (ids 100.. by position,
        // position 4 repeating 103).
        const int32_t expectedId = c.to == 4 ? 103 : 100 + c.to;
        EXPECT_EQ(data.SelectedId(), expectedId);
        EXPECT_EQ(data.headerPage, c.to / 6);
        // Grid moves and steps that fail must leave no request behind and nothing to wait for.
        if (c.opened == -1) {
            EXPECT_TRUE(desc.started.empty());
            EXPECT_EQ(data.descriptionPending, 0);
        } else {
            // Comparing the whole list also catches a second request for the same step.
            EXPECT_EQ(desc.started, std::vector<int32_t>{c.opened});
            EXPECT_EQ(data.descriptionPending, 1);
        }
    }
}

TEST_F(PageDataTest, TogglingTheOrderKeepsThePageNumber) {
    ASSERT_TRUE(data.ResetDescription());
    OpenSoundGate();
    ASSERT_TRUE(data.DispatchAction(kPageNextPage));
    ASSERT_TRUE(data.DispatchAction(kPageNextPage));
    ASSERT_EQ(data.Cursor().page, 2);
    // Page 2 starts at position 2 * 6 = 12, hence id 112.
    EXPECT_EQ(data.SelectedId(), 112);
    EXPECT_EQ(data.headerPage, 2);
    // Throws away the cues of the two page turns, so the toggle's own cue is measured alone.
    Sounds();

    EXPECT_TRUE(data.DispatchAction(kPageToggleOrder));
    EXPECT_EQ(Sounds(), std::vector<int>{18});
    EXPECT_EQ(data.order, 1);
    EXPECT_EQ(data.Cursor().page, 2);
    EXPECT_EQ(data.SelectedId(), 212) << "page 2 of the reading order";
    // The label names the order the toggle leads to, not the one shown: order 1 offers the way
    // back to the order by works.
    EXPECT_STREQ(data.orderLabel, "＜作品順へ＞");
    EXPECT_STREQ(data.headerWorkName, "R");
}

TEST_F(PageDataTest, ClickingAPageArrowTurnsThePageButNeverOpens) {
    ASSERT_TRUE(data.ResetDescription());
    PointAt(0.9f, -0.7f);
    // False although the page turned: for a click, true means that an entry was opened.
    EXPECT_FALSE(data.DispatchAction(kPageClick));
    EXPECT_EQ(data.Cursor().page, 1);
    PointAt(0.7f, -0.7f);
    EXPECT_FALSE(data.DispatchAction(kPageClick));
    EXPECT_EQ(data.Cursor().page, 0);
    PointAt(0.8f, -0.7f);  // between the arrows
    EXPECT_FALSE(data.DispatchAction(kPageClick));
    EXPECT_EQ(data.Cursor().page, 0);
    EXPECT_TRUE(desc.started.empty());
    EXPECT_EQ(data.descriptionPending, 0);
}

TEST_F(PageDataTest, ClickingAFilledCellOpensItAtOnce) {
    ASSERT_TRUE(data.ResetDescription());
    // The cell's centre is x -0.75 + 0.85 * 1.5 = 0.525, y -0.5 + 0.09 * 2.5 = -0.275; its
    // position is 1 * 3 + 2 = 5.
    PointAtCell(1, 2);  // column by column: position 5
    EXPECT_TRUE(data.DispatchAction(kPageClick));
    EXPECT_EQ(data.Cursor().cursor, 5);
    EXPECT_EQ(desc.started, std::vector<int32_t>{105});
    EXPECT_EQ(desc.entryIndex, 105);
    EXPECT_EQ(data.descriptionPending, 1);

    // The last page holds positions 12 and 13: the cell of position 14 is past the total.
    desc.busy = 0;
    data.Cursor().SetPosition(12);
    data.RefreshPage(2);
    // Cell 2 of this page is position 12 + 2 = 14, and with a total of 14 the last valid position
    // is 13.
    PointAtCell(0, 2);
    EXPECT_FALSE(data.DispatchAction(kPageClick));
    // A cell's edge is outside it.
    PointAt(-0.75f + 0.85f, -0.5f + 0.045f);
    // x is 0.10 here, the border between the two columns, and it belongs to neither.
    EXPECT_FALSE(data.DispatchAction(kPageClick));
    EXPECT_EQ(desc.started.size(), 1u);
}

TEST_F(PageDataTest, HoveringMovesTheCursorWithASoundUnlessTheCellIsSelected) {
    ASSERT_TRUE(data.ResetDescription());
    OpenSoundGate();
    PointAtCell(0, 0);
    // After the reset the cursor is already on cell 0, so the hover changes nothing and reports
    // false.
    EXPECT_FALSE(data.DispatchAction(kPageHover));
    EXPECT_TRUE(Sounds().empty()) << "the selected cell plays nothing";

    PointAtCell(1, 1);
    // Column 1, row 1 is position 1 * 3 + 1 = 4. True means the cursor moved, in contrast to a
    // click, where it means an entry opened.
    EXPECT_TRUE(data.DispatchAction(kPageHover));
    EXPECT_EQ(Sounds(), std::vector<int>{5});
    EXPECT_EQ(data.Cursor().cursor, 4);
    EXPECT_TRUE(desc.started.empty()) << "a hover opens nothing";

    // The grid spans x -0.75 to 0.95 and y -0.5 to -0.23, so this point misses it and the cursor
    // stays put.
    PointAt(0.99f, 0.9f);
    EXPECT_FALSE(data.DispatchAction(kPageHover));
    EXPECT_EQ(data.Cursor().cursor, 4);
}

TEST_F(PageDataTest, SteppingToTheSameIdKeepsTheDescriptionShown) {
    ASSERT_TRUE(data.ResetDescription());
    data.Cursor().SetPosition(3);
    ASSERT_TRUE(data.ShowDescription(data.SelectedId()));
    ASSERT_EQ(desc.started, std::vector<int32_t>{103});
    desc.busy = 0;

    // Position 4 repeats id 103: the cursor moves, the description stays.
    EXPECT_TRUE(data.DispatchAction(kPageRuntimeNext));
    EXPECT_EQ(data.Cursor().cursor, 4);
    EXPECT_EQ(desc.started, std::vector<int32_t>{103});
    // Position 5 is another id: it is asked for.
    EXPECT_TRUE(data.DispatchAction(kPageRuntimeNext));
    EXPECT_EQ(desc.started, (std::vector<int32_t>{103, 105}));
    desc.busy = 0;
    // The step onto the next page opens its first entry; back from position 0 wraps to the last.
    EXPECT_TRUE(data.DispatchAction(kPageRuntimeNext));
    EXPECT_EQ(data.Cursor().page, 1);
    EXPECT_EQ(desc.started.back(), 106);
    desc.busy = 0;
    data.Cursor().SetPosition(0);
    data.RefreshPage(0);
    EXPECT_TRUE(data.DispatchAction(kPageRuntimePrevious));
    // The last position is 14 - 1 = 13. The plain previous-entry action stops at position 0
    // instead of wrapping.
    EXPECT_EQ(data.Cursor().AbsolutePosition(), 13);
    EXPECT_EQ(desc.started.back(), 113);
}

TEST_F(PageDataTest, TheRuntimeStepsTellTheBroadcaster) {
    // Static, so that the lambdas can count without capturing anything; they are zeroed below
    // because their values would outlast a repeated run.
    static int next = 0, previous = 0;
    next = previous = 0;
    rask::mt::BroadCaster::Instance()->Subscribe(12, [] { ++next; });
    rask::mt::BroadCaster::Instance()->Subscribe(13, [] { ++previous; });
    ASSERT_TRUE(data.ResetDescription());
    EXPECT_TRUE(data.DispatchAction(kPageRuntimeNext));
    // busy is not cleared between the steps, and the second one is still announced and reported as
    // done.
    EXPECT_TRUE(data.DispatchAction(kPageRuntimePrevious));
    EXPECT_EQ(next, 1);
    EXPECT_EQ(previous, 1);
}

TEST_F(PageDataTest, ADescriptionClearsTheBlockAndTheCommentUntilItArrives) {
    ASSERT_TRUE(data.ResetDescription());
    CommentDrawer* comment = CommentDrawer::Instance();
    // Six lines in a window of four; one scroll then moves the top line to 1, so the return to 0
    // below can be seen.
    comment->Setup("a\nb\nc\nd\ne\nf", 0, 4, 0);
    comment->ScrollDown();
    // Stale values of the kind an earlier description leaves, so that the clearing shows.
    data.block.texts[3] = "old";
    data.block.entryIndex = 7;
    data.block.ready = 1;

    EXPECT_TRUE(data.DispatchAction(kPageOpenEntry));
    EXPECT_EQ(comment->Text(), nullptr);
    EXPECT_EQ(comment->TopLine(), 0);
    EXPECT_EQ(data.block.texts[3], nullptr);
    EXPECT_EQ(data.block.entryIndex, -1);
    EXPECT_EQ(data.block.ready, 0);

    // Pending until the description data's poll reports the load done.
    desc.loadingPolls = 1;
    data.PollDescription();
    EXPECT_EQ(data.descriptionPending, 1);
    data.PollDescription();
    EXPECT_EQ(data.descriptionPending, 0);
    EXPECT_EQ(desc.busy, 0);
}

TEST_F(PageDataTest, NoRequestStartsWithoutAnEntryOrWhileBusy) {
    ASSERT_TRUE(data.ResetDescription());
    // -1 is the id of an empty slot; refusing it must not leave the page waiting.
    EXPECT_FALSE(data.ShowDescription(-1));
    EXPECT_EQ(data.descriptionPending, 0);
    ASSERT_TRUE(data.ShowDescription(100));
    EXPECT_FALSE(data.ShowDescription(101)) << "busy";
    EXPECT_FALSE(data.DispatchAction(kPageNextLook)) << "busy";
    EXPECT_EQ(desc.pictures, 0);
    EXPECT_EQ(desc.started, std::vector<int32_t>{100});

    desc.busy = 0;
    // Set by hand so that the next line can show a change of look taking ready back until its load
    // is done.
    data.block.ready = 1;
    EXPECT_TRUE(data.DispatchAction(kPageNextLook));
    EXPECT_EQ(data.block.ready, 0);
    EXPECT_EQ(data.descriptionPending, 1);
    desc.busy = 0;
    EXPECT_FALSE(data.DispatchAction(kPageNextVoice)) << "the base has no third request";
    // It was 1 after the look request: a refused request also ends the wait, as no load is coming
    // that would clear it.
    EXPECT_EQ(data.descriptionPending, 0);

    // Page data without description data still browses the index; opening an entry is refused.
    Data without{descriptor, "Dict", nullptr, nullptr};
    ASSERT_TRUE(without.ResetDescription());
    EXPECT_FALSE(without.DispatchAction(kPageOpenEntry));
}

TEST_F(PageDataTest, ActionsThePageObjectHandlesDoNothingHere) {
    ASSERT_TRUE(data.ResetDescription());
    // Known actions handled elsewhere are mixed with -1, to show that an unhandled number is
    // refused without moving the cursor.
    for (int32_t action : {0, 6, 7, 9, 10, 11, 16, 52, 63, -1}) {
        EXPECT_FALSE(data.DispatchAction(action)) << action;
    }
    EXPECT_TRUE(desc.started.empty());
    EXPECT_EQ(data.Cursor().cursor, 0);

    CommentDrawer::Instance()->Setup("a\nb\nc\nd\ne\nf", 0, 4, 0);
    EXPECT_TRUE(data.DispatchAction(kPageScrollDown));
    EXPECT_EQ(CommentDrawer::Instance()->TopLine(), 1);
    EXPECT_TRUE(data.DispatchAction(kPageScrollUp));
    // The first scroll up brought the top line from 1 to 0, so this one has nowhere to go.
    EXPECT_TRUE(data.DispatchAction(kPageScrollUp)) << "reports true even when it cannot scroll";
    EXPECT_EQ(CommentDrawer::Instance()->TopLine(), 0);
}

TEST_F(PageDataTest, AFailedBuildLeavesTotalAndHeader) {
    ASSERT_TRUE(data.ResetDescription());
    // Page 5 would begin at position 30, past the 14 entries; the failure leaves the old total and
    // header standing.
    EXPECT_FALSE(data.RefreshPage(5));
    EXPECT_EQ(data.Cursor().total, 14);
    EXPECT_EQ(data.headerPage, 0);
    EXPECT_STREQ(data.headerWorkName, "W");
}

}  // namespace
