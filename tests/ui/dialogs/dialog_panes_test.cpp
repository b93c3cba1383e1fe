// What the panes draw into a layout, read back from the recording context through a fake glyph atlas.
#include "ui/dialogs/dialog_panes.h"

#include "battle/battle_reward.h"
#include "script/stage_clear.h"
#include "contentkit/skin_source.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "ui/dialogs/dialog_text_block.h"
#include "ui/dialogs/list_dialogs.h"
#include "ui/dialogs/notice_sequences.h"
#include "ui/dialogs/window_tables.h"

#include <gtest/gtest.h>

#include <cstring>

namespace dialogtest {
namespace {

const std::u32string kCodes = U"0123456789abcdefghijklmnopqrstuvwxyz#-\u30FC";

// Groups of 1 to 5 text slots behind callbacks 1 to 5, and a group with a text and two numbers behind callback 6.
constexpr const char* kPaneSkin = R"(
design 1920 1080
color 0 FFFFFFFF
font 24 24 32 32 28 32 24 32
text LINE 0 0 font=0 spacing=0,40 "-" "-" "-" "-"
number NUM 0 0 font=0 digits=8
group L1
  sub 0 0 text LINE
end
group L2
  sub 0 0 text LINE
  sub 0 0.1 text LINE
end
group L3
  sub 0 0 text LINE
  sub 0 0.1 text LINE
  sub 0 0.2 text LINE
end
group L4
  sub 0 0 text LINE
  sub 0 0.1 text LINE
  sub 0 0.2 text LINE
  sub 0 0.3 text LINE
end
group L5
  sub 0 0 text LINE
  sub 0 0.1 text LINE
  sub 0 0.2 text LINE
  sub 0 0.3 text LINE
  sub 0 0.4 text LINE
end
group MARKS
  quad 0 0 0.01 0.01 fill=FFFFFFFF
  quad 0 0 0.01 0.01 fill=FF0000FF
end
group CARD
  sub 0 0 text LINE
  sub 0.2 0 number NUM
  sub 0.2 0.1 number NUM
  sub 0 0 group MARKS
end
named PANES
  sub 0 0 group L1 callback=1
  sub 0 0 group L2 callback=2
  sub 0 0 group L3 callback=3
  sub 0 0 group L4 callback=4
  sub 0 0 group L5 callback=5
end
named CARD_PANE
  sub 0 0 group CARD callback=1
end
group PARTS_LIST
  sub 0 0 text LINE
  sub 0 0 group MARKS
  sub 0 0 group MARKS
  sub 0.2 0 number NUM
  sub 0.2 0 number NUM
  sub 0.3 0 number NUM
end
named PARTS_PANE
  sub 0 0 group PARTS_LIST callback=1
end
named ROWS_PANE
  sub 0 0 group L1 callback=2
end
named NOTE_PANE
  sub 0 0 group L1 callback=4
end
)";

class DialogPaneTest : public draw2dtest::Draw2DTest {
protected:
    void SetUp() override {
        // The task fixtures of this program leave a 2D library made without a graphics context.
        DestroyGLibInstance();
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        contentkit::SkinBuilder builder;
        std::string error;
        ASSERT_TRUE(contentkit::ParseSkinSource(kPaneSkin, "test", builder, error)) << error;
        InitSkinManager();
        const std::vector<uint8_t> layout = builder.BuildLayout();
        const std::vector<uint8_t> style = builder.BuildStyle();
        ASSERT_TRUE(GetSkinManager()->LoadFromBlocks(layout.data(), static_cast<uint32_t>(layout.size()),
                                                     style.data(), static_cast<uint32_t>(style.size())));
        skin = GetSystemSkin();
    }
    void TearDown() override {
        InitSkinManager();
        GetSkinManager()->Unload();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }
    std::u32string Draw(const char* part, const SkinCallback* panes, void* content) {
        recorder.Clear();
        DrawParam param;
        InitDrawParam(param);
        param.flags = drawflag::kNoOutline;
        param.userData = content;
        skin->DrawPartByName(part, &param, panes);
        return texttest::DrawnText(texttest::DrawnGlyphs(recorder, kCodes));
    }

    KZT_Skin* skin = nullptr;
    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(DialogPaneTest, AReportDrawsOnlyTheGroupOfItsLineCount) {
    DialogTextBlock block;
    std::strcpy(block.lines[0], "ab");
    std::strcpy(block.lines[1], "cd");
    std::strcpy(block.lines[2], "ef");
    block.lineCount = 3;
    EXPECT_EQ(Draw("PANES", kReportPaneTable, &block), U"abcdef");
    block.lineCount = 1;
    EXPECT_EQ(Draw("PANES", kReportPaneTable, &block), U"ab");
    block.lineCount = 6;
    EXPECT_EQ(Draw("PANES", kReportPaneTable, &block), U"");
}

TEST_F(DialogPaneTest, TheClearReportDrawsGroupKFromLine3KMinus3) {
    DialogTextBlock block;
    std::strcpy(block.lines[3], "x");
    std::strcpy(block.lines[4], "y");
    std::strcpy(block.lines[5], "z");
    std::strcpy(block.lines[6], "w");
    // Group 2 draws lines 3 to 5 into its texts (this layout has two there), group 3 lines 6 to 8; group 1's
    // lines are empty.
    EXPECT_EQ(Draw("PANES", kClearReportPaneTable, &block), U"xyw");
}

TEST_F(DialogPaneTest, ATextEntryWithoutContentShowsTheErrorMark) {
    EXPECT_EQ(Draw("PANES", kTextEntryPaneTable, nullptr), U"#error#");
    char lines[2][kDialogLineBytes] = {"name", "kana"};
    EXPECT_EQ(Draw("PANES", kTextEntryPaneTable, lines), U"namekana");
}

TEST_F(DialogPaneTest, TheBattleResultCapsItsMoney) {
    BattleRewardRecord record;
    record.subjectId = 1;
    std::strcpy(record.subjectName, "ace");
    record.values[0] = 123'456'789;
    record.values[1] = 123'456;
    BattleResultNotices& notices = GetBattleResultNotices();
    notices = BattleResultNotices{};
    notices.count = 1;
    notices.current = 0;
    notices.items[0] = {2, &record};
    EXPECT_EQ(Draw("CARD_PANE", kBattleResultPaneTable, &notices), U"ace9999999999999");
    record.subjectId = -1;  // no subject: nothing
    EXPECT_EQ(Draw("CARD_PANE", kBattleResultPaneTable, &notices), U"");
    notices = BattleResultNotices{};
}

TEST_F(DialogPaneTest, TheClearBonusListsEveryPartsEntryOneRowApart) {
    StageClearRecord record;
    record.bonusNumbers[0] = 12;
    record.bonusNumbers[1] = 3;
    record.partsCount = 2;
    std::strcpy(record.parts[0].name, "booster");
    record.parts[0].count = 4;
    std::strcpy(record.parts[1].name, "armor");
    record.parts[1].count = 5;
    EXPECT_EQ(Draw("PARTS_PANE", kClearBonusPartsPaneTable, &record), U"123booster4armor5");
    const std::vector<texttest::DrawnGlyph> glyphs = texttest::DrawnGlyphs(recorder, kCodes);
    // "b" of the first row and "a" of the second: one line pitch (40 design pixels) apart.
    ASSERT_GE(glyphs.size(), 12u);
    EXPECT_NEAR(glyphs[11].y - glyphs[3].y, 2.0f / 1080.0f * 40.0f, 1e-4f);
}

TEST_F(DialogPaneTest, RobotRowsDimDisabledItemsAndStepByTheTextPitch) {
    KZT_UIT_ListDialog list;
    UnitChoiceEntry entries[2];
    list.items[0] = &entries[0];
    list.items[1] = &entries[1];
    list.itemFlags[1] = kListItemDisabled;
    list.itemCount = 2;
    // Without a data model every robot is named "\u30FC\u30FC\u30FC\u30FC".
    EXPECT_EQ(Draw("ROWS_PANE", kRobotChoicePaneTable, static_cast<KZT_UIT_MultiLineSelectDlg*>(&list)),
              std::u32string(8, U'\u30FC'));
    EXPECT_FLOAT_EQ(list.rowPitch, 2.0f / 1080.0f * 40.0f);
    const std::vector<texttest::DrawnGlyph> glyphs = texttest::DrawnGlyphs(recorder, kCodes);
    ASSERT_EQ(glyphs.size(), 8u);
    EXPECT_NEAR(glyphs[4].y - glyphs[0].y, list.rowPitch, 1e-4f);
    EXPECT_NE(glyphs[4].color, glyphs[0].color);  // the disabled row is dimmed
}

TEST_F(DialogPaneTest, TheTargetListShowsTheNoteItsOpenerSet) {
    KZT_UIT_ListDialog list;
    EXPECT_EQ(Draw("NOTE_PANE", kTargetUnitPaneTable, &list), U"");
    list.note = "pick";
    EXPECT_EQ(Draw("NOTE_PANE", kTargetUnitPaneTable, &list), U"pick");
}

}  // namespace
}  // namespace dialogtest
