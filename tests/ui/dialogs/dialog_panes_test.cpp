// What the panes draw into a layout, read back from the recording context through a fake glyph atlas.
#include "ui/dialogs/dialog_panes.h"

#include "app/progress/game_progress.h"
#include "ui/providers/battle_reward.h"
#include "ui/providers/stage_clear.h"
#include "contentkit/skin_source.h"
#include "dialogue/text/demo_skin.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "ui/dialogs/dialog_text_block.h"
#include "ui/dialogs/list_dialogs.h"
#include "ui/dialogs/notice_sequences.h"
#include "ui/dialogs/window_tables.h"
#include "ui/dialogs/tac_situation.h"
#include "ui/menus/question_dialogs.h"
#include "data/coordinator.h"
#include "data/pilot_names.h"
#include "data/records/pilot_data.h"
#include "data/runtime_tables.h"
#include "support/master_data_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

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
group CARD2
  sub 0 0 text LINE
  sub 0 0.1 text LINE
  sub 0.2 0 number NUM
  sub 0.2 0.1 number NUM
  sub 0.2 0.2 number NUM
  sub 0 0 group MARKS
end
named UNIT_CARD
  sub 0 0 group CARD2 callback=2
  sub 0 0 group CARD2 callback=3
end
named PARTS_TAKEN
  sub 0 0 group L3 callback=2
end
group THREE_TEXTS
  sub 0 0 text LINE
  sub 0 0.1 text LINE
  sub 0 0.2 text LINE
  sub 0.2 0 number NUM
  sub 0.2 0.1 number NUM
end
named LEVEL_UP
  sub 0 0 group THREE_TEXTS callback=1
end
named SKILL_PG
  sub 0 0 group THREE_TEXTS callback=1
end
named PILOT_ROWS
  sub 0 0 group CARD callback=2
end
named TARGET_CARD
  sub 0 0 group CARD callback=3
end
group SITUATION
  sub 0 0 text LINE
  sub 0 0.1 text LINE
  sub 0 0.2 text LINE
  sub 0 0.3 text LINE
  sub 0.2 0 number NUM
  sub 0.2 0 number NUM
  sub 0.2 0 number NUM
  sub 0.2 0 number NUM
  sub 0.2 0 number NUM
  sub 0.2 0 number NUM
  sub 0.2 0 number NUM
  sub 0.2 0 number NUM
  sub 0.2 0 number NUM
  sub 0.2 0 number NUM
  sub 0.4 0.2 number NUM
end
group NAME_BOX
  sub 0 0 text LINE
end
group PANEL_B_DETAILS
  sub 0 0 text LINE
  sub 0.3 0.1 group NAME_BOX
  sub 0 0 group MARKS
  sub 0 0 group MARKS
  sub 0 0 group MARKS
  sub 0 0 group MARKS
end
named KZFK_Jikko_KanP_B
  sub 0 0 group PANEL_B_DETAILS callback=3
end
named SITUATION_PANE
  sub 0 0 group SITUATION callback=1
end
)";

class DialogPaneTest : public draw2dtest::Draw2DTest {
protected:
    // The task fixtures of this program leave a 2D library made without a graphics context: the first case makes
    // it again with the drawing context, shader set and all, and the later cases keep it (the fixture resets the
    // layer's state around each).
    static void SetUpTestSuite() { DestroyGLibInstance(); }

    void SetUp() override {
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
    std::u32string Draw(const char* part, SkinCallbacks panes, void* content) {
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

// The notice sequence showing one item.
BattleResultNotices& ShowingNotice(int32_t id, const void* item) {
    BattleResultNotices& notices = GetBattleResultNotices();
    notices = BattleResultNotices{};
    notices.count = 1;
    notices.current = 0;
    notices.items[0] = {id, item};
    return notices;
}

TEST_F(DialogPaneTest, TheBattleResultsUnitCardDrawsOnlyForParameterTwo) {
    BattleRewardRecord record;
    record.cardValues[0] = 5;
    record.cardValues[1] = 123'456;  // at most 99,999
    record.cardValues[2] = 7;
    // Two card sub-parts (callbacks 2 and 3): one draws. Without a unit the names are empty.
    EXPECT_EQ(Draw("UNIT_CARD", kBattleResultPaneTable, &ShowingNotice(2, &record)), U"5999997");
    record.partsCount = 2;
    std::strcpy(record.partsNames[0], "gun");
    std::strcpy(record.partsNames[1], "shield");
    EXPECT_EQ(Draw("PARTS_TAKEN", kPartsTakenPaneTable, &ShowingNotice(3, &record)), U"gunshield");
    GetBattleResultNotices() = BattleResultNotices{};
}

TEST_F(DialogPaneTest, ALevelUpListsWhatWasLearnedAndItsLevels) {
    LevelUpEntry entry;
    for (int i = 0; i < 8; ++i) entry.texts[i][0] = static_cast<char>('a' + i);
    entry.levels[0] = 12;
    entry.levels[1] = 13;
    // Without a unit: no name, no spirits, no values; the eight texts one text-1 line pitch apart.
    EXPECT_EQ(Draw("LEVEL_UP", kLevelUpPaneTable, &ShowingNotice(4, &entry)), U"abcdefgh1213");
    const std::vector<texttest::DrawnGlyph> glyphs = texttest::DrawnGlyphs(recorder, kCodes);
    ASSERT_GE(glyphs.size(), 8u);
    EXPECT_NEAR(glyphs[1].y - glyphs[0].y, 2.0f / 1080.0f * 40.0f, 1e-4f);
    GetBattleResultNotices() = BattleResultNotices{};
}

TEST_F(DialogPaneTest, ASkillProgramShowsItsNameAndThreeLines) {
    char lines[4][kDialogLineBytes] = {"pg", "d1", "d2", "d3"};
    EXPECT_EQ(Draw("SKILL_PG", kSkillProgramPaneTable, lines), U"pgd1d2d3");
    EXPECT_EQ(Draw("SKILL_PG", kSkillProgramPaneTable, nullptr), U"");
}

TEST_F(DialogPaneTest, PilotRowsAndTheTargetUnitCard) {
    KZT_UIT_ListDialog ring;
    PilotRingEntry entries[2];
    entries[0].pilotName = "x";
    entries[0].sp = 10;
    entries[1].pilotName = "y";
    entries[1].sp = 20;
    ring.items[0] = &entries[0];
    ring.items[1] = &entries[1];
    ring.itemCount = 2;
    EXPECT_EQ(Draw("PILOT_ROWS", kPilotRingPaneTable, static_cast<KZT_UIT_MultiLineSelectDlg*>(&ring)), U"x10y20");
    EXPECT_FLOAT_EQ(ring.rowPitch, 2.0f / 1080.0f * 40.0f);

    KZT_UIT_ListDialog targets;
    UnitChoiceEntry entry;
    targets.items[0] = &entry;
    targets.itemCount = 1;
    // Level and Will of a unit without pilot; nothing when the cursor is past the items.
    EXPECT_EQ(Draw("TARGET_CARD", kTargetUnitPaneTable, static_cast<KZT_UIT_MultiLineSelectDlg*>(&targets)), U"00");
    targets.cursors[0] = 1;
    EXPECT_EQ(Draw("TARGET_CARD", kTargetUnitPaneTable, static_cast<KZT_UIT_MultiLineSelectDlg*>(&targets)), U"");
}

TEST_F(DialogPaneTest, TheTacticalSituationListsItsRowsUntilAnEmptyOne) {
    KZT_UIT_TacSituation window;
    window.progressCounter = 1'234'567;  // at most 999,999
    window.secondListCount = 2;
    window.unitCounts[0] = 3;
    window.unitCounts[1] = 4;
    contentkit::MasterDataSet set;  // a part table of two named rows
    set.boostParts.resize(2);
    set.boostParts[0].texts[0] = set.Text("ab");
    set.boostParts[1].texts[0] = set.Text("cd");
    set.boostParts[1].displayValue = 1;
    testsupport::LoadMasterDataInMemory(set);
    window.rows[0] = {GetRuntimeTableRow(0), 5};
    window.rows[1] = {GetRuntimeTableRow(1), 6};
    window.rows[3] = {GetRuntimeTableRow(0), 9};  // after an empty row: not drawn
    GetGameProgress().windowValue = 7;   // the stage's battles
    GetGameProgress().eventCounter = 8;  // the stage's kills
    const std::u32string drawn = Draw("SITUATION_PANE", kTacSituationPaneTable, &window);
    testsupport::ResetMasterData();
    GetGameProgress().windowValue = GetGameProgress().eventCounter = 0;
    EXPECT_TRUE(drawn.ends_with(U"78349999992ab5cd6")) << drawn.size();
}

TEST_F(DialogPaneTest, TheExecutionPanelNamesThePilotInsideItsImage) {
    PilotNameRecord name{};
    name.texts[0] = "kai";
    PilotData data{};
    data.nameRecord = &name;
    PilotObject pilot{nullptr, &data};
    vela::mt::Coordinator unit;
    unit.pilot = &pilot;
    const char* const cursorTexts[4] = {"go", nullptr, nullptr, nullptr};
    ExecutionConfirmRecord record;
    record.pilot = &unit;
    record.cursorTexts = cursorTexts;
    recorder.Clear();
    DrawParam param;
    InitDrawParam(param);
    param.flags = drawflag::kNoOutline;
    DrawExecutionPanels(&record, &param);
    const std::vector<texttest::DrawnGlyph> glyphs = texttest::DrawnGlyphs(recorder, kCodes);
    EXPECT_EQ(texttest::DrawnText(glyphs), U"gokai");
    ASSERT_EQ(glyphs.size(), 5u);
    // The name sits where the image sub-part is: 0.3 right of and 0.1 below the cursor text.
    EXPECT_NEAR(glyphs[2].y - glyphs[0].y, 0.1f, 1e-3f);
    unit.pilot = nullptr;
}

// The horizontal extent of each shape drawn (every draw but the glyphs'), in normalised units.
struct ShapeSpan {
    float left = 0, right = 0;
    uint32_t color = 0;
    bool operator==(const ShapeSpan&) const = default;
};
std::vector<ShapeSpan> Shapes(const testsupport::RecordingGraphicsContext2D& recorder) {
    std::vector<ShapeSpan> out;
    for (const testsupport::RecordedDraw2D& draw : recorder.draws) {
        if (draw.fragmentProgram == 17 || draw.vertices.empty()) continue;
        ShapeSpan span{draw.vertices[0].x, draw.vertices[0].x, draw.vertices[0].color};
        for (const Vertex2D& v : draw.vertices) {
            span.left = std::min(span.left, v.x);
            span.right = std::max(span.right, v.x);
        }
        out.push_back(span);
    }
    return out;
}
// The shapes of `a` that `b` does not draw.
std::vector<ShapeSpan> Without(const std::vector<ShapeSpan>& a, const std::vector<ShapeSpan>& b) {
    std::vector<ShapeSpan> out;
    for (const ShapeSpan& s : a) {
        if (std::find(b.begin(), b.end(), s) == b.end()) out.push_back(s);
    }
    return out;
}

// The demo skin's question windows show which answer the cursor is on: the highlight drawn on "yes" lies left of
// the window's centre, the one on "no" right of it, and nothing else changes. The general and confirm dialogs draw
// element 0 or 1 of the cursor pane's image; the intermission's questions draw that image in state 0 or 1.
TEST_F(DialogPaneTest, TheDemoQuestionWindowsHighlightTheAnswerTheCursorIsOn) {
    std::string error;
    ASSERT_TRUE(messagetexttest::UseDemoSkin(error)) << error;
    skin = GetSystemSkin();

    DialogTextBlock block;
    std::strcpy(block.lines[0], "end");
    std::strcpy(block.lines[1], "ok");
    block.lineCount = 2;
    const auto question = [&](int32_t choice) {
        block.choice = choice;
        Draw("KZFK_DL_Hanyo_Question", kQuestionPaneTable, &block);
        return Shapes(recorder);
    };
    // An intermission question's cursor pane: image sub-part 0 of its target in the answer's state.
    const auto stateCursor = [&](const char* key, int callback, int state) {
        SkinRecord part = skin->FindByName(2, key);
        SkinRecord target = nullptr;
        for (int m = 0; SkinRecord sub = skin->FindSubPart(part, skinfmt::kTablePartGroup, m); ++m) {
            if (sub[15] == callback) target = skin->GetSubPartTarget(sub);
        }
        EXPECT_NE(target, nullptr) << key;
        recorder.Clear();
        DrawParam param;
        InitDrawParam(param);
        skin->DrawImageSubPart(state, target, 0, &param);
        return Shapes(recorder);
    };
    struct Case {
        const char* what;
        std::function<std::vector<ShapeSpan>(int)> draw;
    };
    const Case cases[] = {
        {"general and confirm question", question},
        {"crystal question, three lines", [&](int s) { return stateCursor("KZFK_DL_Hanyo_Q_ZCx3", 1, s); }},
        {"crystal question, four lines", [&](int s) { return stateCursor("KZFK_DL_Hanyo_Q_ZCx4", 1, s); }},
        {"skill program develop dialog", [&](int s) { return stateCursor("KZFK_DL_Hanyo_SkillRoot", 2, s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ShapeSpan> yes = c.draw(0), no = c.draw(1);
        const std::vector<ShapeSpan> onYes = Without(yes, no), onNo = Without(no, yes);
        ASSERT_FALSE(onYes.empty());
        ASSERT_FALSE(onNo.empty());
        EXPECT_EQ(yes.size() - onYes.size(), no.size() - onNo.size());  // the rest is the same
        for (const ShapeSpan& s : onYes) EXPECT_LT(s.right, 0.0f);
        for (const ShapeSpan& s : onNo) EXPECT_GT(s.left, 0.0f);
    }
}

}  // namespace
}  // namespace dialogtest
