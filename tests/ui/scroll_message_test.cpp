// The scroll panel, the scroll-list table and the message texts.
#include "data/providers/message_text.h"
#include "ui/scroll_list.h"
#include "ui/scroll_panel.h"
#include "ui/ui_tasks.h"

#include "support/data_folder.h"
#include "support/stage_data_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Exercises three separate parts of the UI: the scroll panel's arithmetic, the fixed-size table of
// scroll lists, and the lookup and formatting of message texts. The panel tests set sizes by hand,
// feed in jumps or input and read the resulting fields; row clipping works on the view that the
// last jump left. The list table and the loaded texts outlive a single test, so tests reset or
// reload them around their checks. The demo's stage data has to be written before the texts are
// loaded.
TEST(ScrollPanel, JumpsBarsAndAContentNoLargerThanTheView) {
    ScrollPanel panel;
    panel.viewSize = 100;
    panel.contentSize = 300;
    panel.InitBar();
    // The bar takes the same share of the view as the view takes of the content: 100 * 100 / 300 =
    // 33, which leaves 100 - 33 = 67 to travel.
    EXPECT_EQ(panel.barSize, 33);
    EXPECT_EQ(panel.barTravel, 67);
    // The furthest scroll is 300 - 100 = 200, so 250 is cut to 200 and the bar stands at the end
    // of its travel.
    panel.JumpTo(250);
    EXPECT_EQ(panel.shown, 200);
    EXPECT_EQ(panel.viewTop, 200);
    EXPECT_EQ(panel.viewBottom, 300);
    EXPECT_EQ(panel.barPosition, 67);
    panel.JumpTo(-5);
    EXPECT_EQ(panel.shown, 0);

    // Content equal to the view, smaller than it or empty leaves no range to scroll, so the bar
    // fills the whole view size.
    for (int32_t content : {100, 60, 0}) {
        SCOPED_TRACE(content);
        ScrollPanel small;
        small.viewSize = 100;
        small.contentSize = content;
        small.InitBar();
        small.JumpTo(40);
        EXPECT_EQ(small.barSize, 100);
        EXPECT_EQ(small.barTravel, 0);
        EXPECT_EQ(small.barPosition, 0);
        EXPECT_EQ(small.shown, 0);
        small.SetSteps(10, 5, 2, 30);
        small.Input(0, 0, 0, 1);
        EXPECT_EQ(small.target, 0);
    }
}

TEST(ScrollPanel, EasedScrollingAndTheGrowingKeyRepeat) {
    ScrollPanel panel;
    panel.viewSize = 100;
    panel.contentSize = 1000;
    panel.scrollFrames = 4;
    panel.SetSteps(10, 5, 2, 20);
    // The four updates move 10 of the 40 left, 15 of 30, 12 of 15 and then the last 3, landing
    // exactly on the target after scrollFrames updates.
    panel.ScrollBy(40);
    std::vector<int32_t> shown;
    for (int i = 0; i < 4; ++i) {
        panel.Update();
        shown.push_back(panel.shown);
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{10, 25, 37, 40}));  // a share of what is left each frame
    // Held: two frames at the first step, then it grows by 5 a frame up to 20.
    std::vector<int32_t> steps;
    for (int i = 0; i < 6; ++i) {
        panel.Input(1, 0, 0, 0);
        steps.push_back(panel.currentStep);
    }
    EXPECT_EQ(steps, (std::vector<int32_t>{10, 10, 15, 20, 20, 20}));
    panel.Input(0, 0, 0, 1);
    EXPECT_EQ(panel.target, 60);
    // The third argument works against the fourth and takes the target down by 20.
    panel.Input(0, 0, 1, 0);
    EXPECT_EQ(panel.target, 40);
    // A frame without input leaves the step at its first value, so the next hold starts slowly
    // again.
    panel.Input(0, 0, 0, 0);
    EXPECT_EQ(panel.currentStep, 10);
}

TEST(ScrollPanel, RowsAreClippedToTheView) {
    ScrollPanel panel;
    panel.viewSize = 100;
    panel.contentSize = 400;
    panel.JumpTo(50);  // view 50..150
    // source x, top, width, height; content x, top, width, height; extra
    panel.SetRow(0, 0, 0, 10, 40, 5, 0, 20, 40, 0x1FF);      // above the view
    panel.SetRow(1, 0, 0, 10, 40, 5, 30, 20, 40, 1);         // cut at the top
    panel.SetRow(2, 0, 80, 10, 40, 5, 80, 20, 40, 2);        // inside
    // Here the source is twice as tall as the content. Of the content's 40, 30 fit before the view
    // ends at 150, so the same three quarters of the source's 80 remain: 60.
    panel.SetRow(3, 0, 0, 10, 80, 5, 120, 20, 40, 3);        // cut at the bottom
    panel.SetRow(4, 0, 0, 10, 300, 5, 0, 20, 300, 4);        // cut at both ends
    panel.SetRow(200, 0, 0, 0, 0, 0, 0, 0, 0, 0);            // outside the table: ignored
    panel.ClipRows();
    EXPECT_EQ(panel.rowCount, 5);
    struct Expected {
        int32_t visible, sourceTop, sourceHeight, viewTop, height;
    };
    // Visible rows are numbered without gaps: row 0 is hidden and gets -1, so rows 1 to 4 become 0
    // to 3.
    const std::vector<Expected> expected = {
        {-1, 0, 0, 0, 0}, {0, 20, 20, 0, 20}, {1, 80, 40, 30, 40}, {2, 0, 60, 70, 30}, {3, 50, 100, 0, 100}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const ScrollRow& row = panel.rows[i];
        EXPECT_EQ(row.visibleIndex, expected[i].visible);
        if (expected[i].visible < 0) continue;
        EXPECT_EQ(row.clippedSourceTop, expected[i].sourceTop);
        EXPECT_EQ(row.clippedSourceHeight, expected[i].sourceHeight);
        EXPECT_EQ(row.clippedViewTop, expected[i].viewTop);
        EXPECT_EQ(row.clippedHeight, expected[i].height);
    }
    ScrollRowRect rect{};
    // The search goes by visible index but returns the table row: visible index 1 is row 2. An
    // index that no row has gives -1.
    EXPECT_EQ(panel.FindVisibleRow(1, rect), 2);
    EXPECT_EQ(rect.viewTop, 30);
    EXPECT_EQ(rect.flag, 1);
    EXPECT_EQ(rect.extra, 2);
    EXPECT_EQ(panel.FindVisibleRow(9, rect), -1);
}

TEST(ScrollListTable, EntriesAreTakenUntilTheTableIsResetFree) {
    // An earlier test may have left entries taken, and the loop needs every one of them free.
    ResetScrollListTable();
    for (std::size_t i = 0; i < kScrollListTableSize; ++i) ASSERT_NE(AcquireScrollList(), nullptr);
    EXPECT_EQ(AcquireScrollList(), nullptr);
    ResetScrollListTable();
    EXPECT_NE(AcquireScrollList(), nullptr);
    ResetScrollListTable();
}

// Message texts from stage-data entry 4, built from the demo's message source.
class MessageTextTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // If this fails, GoogleTest skips the test body but still runs TearDown.
        ASSERT_TRUE(testsupport::WriteDemoStageData(*data_, {kMessageStageDataEntry}, error)) << error;
        LoadMessageTexts(nullptr);
    }
    void TearDown() override {
        // The folder goes before the reload, so that the demo texts are not simply read again and
        // kept for later tests.
        data_.reset();
        LoadMessageTexts(nullptr);
    }

    // Being optional lets TearDown destroy the folder before the fixture itself is destroyed.
    std::optional<testsupport::DataFolder> data_{std::in_place};
};

TEST_F(MessageTextTest, JoinedLinesHiddenTextsAndCuts) {
    EXPECT_STREQ(GetMessageText("TBT_APPUI_TITLE_LINES", nullptr, 0), "a\nb\nc");
    EXPECT_STREQ(GetMessageText("TBT_APPUI_TITLE_HIDDEN", nullptr, 0), "");
    EXPECT_STREQ(GetMessageText("NO_SUCH_KEY", nullptr, 0), "");
    char four[4];
    EXPECT_STREQ(GetMessageText("TBT_APPUI_TITLE_WELCOME", four, sizeof four), "Wel");
    char none[2] = "x";
    // Compares addresses, not text: a size of 0 has no room even for the terminator, yet the
    // caller's own pointer comes back.
    EXPECT_EQ(GetMessageText("TBT_APPUI_TITLE_WELCOME", none, 0), none);
}

TEST_F(MessageTextTest, TagsAreReplacedEverywhereInOnePass) {
    char out[128];
    EXPECT_STREQ(FormatMessageTextStr("TBT_APPUI_TITLE_SAVED", "<NAME>", "Ann", out, sizeof out),
                 "Ann saved the game to slot <SLOT>.\nAnn may now rest.");
    EXPECT_STREQ(FormatMessageTextInt("TBT_APPUI_TITLE_SAVED", "<SLOT>", 7, out, sizeof out),
                 "<NAME> saved the game to slot 7.\n<NAME> may now rest.");
    // A value holding its own tag is inserted once per occurrence and not searched again.
    EXPECT_STREQ(FormatMessageTextStr("TBT_APPUI_TITLE_WELCOME", "<NAME>", "<NAME><NAME>", out, sizeof out),
                 "Welcome back, <NAME><NAME>.");
    // An empty tag matches nothing, so the text keeps its own tag.
    EXPECT_STREQ(FormatMessageTextStr("TBT_APPUI_TITLE_WELCOME", "", "x", out, sizeof out), "Welcome back, <NAME>.");
    // The entry with a null tag ends the list. A null value means that the number is printed, as
    // for 12 and -4; otherwise the text is used, so "3" wins over 0.
    const MessageReplacement list[] = {
        {"<HOURS>", nullptr, 12}, {"<COUNT>", "3", 0}, {"<TOTAL>", nullptr, -4}, {nullptr, nullptr, 0}};
    EXPECT_STREQ(FormatMessageText("TBT_APPUI_TITLE_PLAYTIME", list, out, sizeof out),
                 "Play time: 12 hours\nChapters cleared: 3 of -4");
    // Cut at the buffer: the value and the rest of the text give way.
    char small[12];
    // Eleven characters and the terminator fill the buffer, so the cut comes before the place of
    // the name.
    EXPECT_STREQ(FormatMessageTextStr("TBT_APPUI_TITLE_WELCOME", "<NAME>", "Bartholomew", small, sizeof small),
                 "Welcome bac");
    char tagAtEnd[20] = "go <X>";
    // The size passed is 10, not the array's 20: "go " takes 3, six letters of the value fit and
    // the terminator takes the last. The result is still true, because the tag was found.
    EXPECT_TRUE(ReplaceMessageTag("<X>", "longer value", 0, tagAtEnd, 10));
    EXPECT_STREQ(tagAtEnd, "go longer");
    EXPECT_FALSE(ReplaceMessageTag("<Y>", "v", 0, tagAtEnd, sizeof tagAtEnd));
    // Without a buffer the shared one is used.
    EXPECT_STREQ(FormatMessageTextInt("TBT_APPUI_TITLE_SAVED", "<SLOT>", 2, nullptr, 0),
                 "<NAME> saved the game to slot 2.\n<NAME> may now rest.");
}

TEST(MessageTextWithoutStageData, EveryKeyYieldsTheEmptyText) {
    testsupport::DataFolder empty;
    LoadMessageTexts(nullptr);
    EXPECT_STREQ(GetMessageText("TBT_APPUI_TITLE_WELCOME", nullptr, 0), "");
    char buffer[8] = "junk";
    // The old content of the buffer must give way to the empty text.
    EXPECT_STREQ(FormatMessageTextInt("TBT_APPUI_TITLE_WELCOME", "<N>", 5, buffer, sizeof buffer), "");
}

}  // namespace
