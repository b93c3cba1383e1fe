// What the story window layouts write: the list's order label, title and item columns one line step apart, the
// page texts in their text sub-parts, and the character page's third text; read back from the recording context
// through a fake glyph atlas. Then the demo skin's map talk window and index lists drawn headless.
#include "data/providers/story_window_layouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/windows/talk_window_layouts.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "encyclopedia/encyclopedia_fixtures.h"
#include "support/scene_texts.h"
#include "data/providers/sys_text.h"

namespace {

const std::u32string kStoryCodes = U"0123456789abcdefghijklmnopqrstuvwxyz-";

// Characters: three item columns at x -3/4, -1/4 and 1/4 from y -1/2; the items' line spacing is 40 pixels. The
// order label is the marker's record of LABEL_A and LABEL_B. Works: one column of items in text sub-part 0. The
// pages: each text sub-part k on its own line at y k / 8.
constexpr char kStoryTextSkin[] = R"(
design 1920 1080
color 0 FFFFFFFF
font 24 24 32 32 28 32 24 32
text LABEL_A -0.75 -0.875 font=0 "a" "a" "a" "a"
text LABEL_B -0.75 -0.875 font=0 "b" "b" "b" "b"
text TITLE 0 -0.75 font=0 "" "" "" ""
text ITEM 0 0 font=0 spacing=0,40 "" "" "" ""
text LINE 0 0 font=0 "" "" "" ""
program FRAME id=35 param=0
end
group PAGE
  sub 0 0 text LABEL_A
  sub 0 0 text TITLE
  sub -0.75 -0.5 text ITEM
  sub -0.25 -0.5 text ITEM
  sub 0.25 -0.5 text ITEM
end
group WORKS_PAGE
  sub 0.5 -0.5 text ITEM
end
group EMPTY
end
named KZFK_Zukann_List_Chara
  sub 0 0 group EMPTY
  sub 0 0 group EMPTY
  sub 0 0 group EMPTY
  sub 0 0 group EMPTY
  sub 0 0 group EMPTY
  sub 0 0 group PAGE callback=1
end
named KZFK_Zukann_List_Work_Introduction
  sub 0 0 group EMPTY
  sub 0 0 group EMPTY
  sub 0 0 group EMPTY
  sub 0 0 group WORKS_PAGE callback=1
end
group FRAME_GROUP
  sub 0 0 program FRAME
end
group PAGE_LINES
  sub 0 0 group FRAME_GROUP
  sub -0.5 0 text LINE
  sub -0.5 0.125 text LINE
  sub -0.5 0.25 text LINE
  sub -0.5 0.375 text LINE
  sub -0.5 0.5 text LINE
  sub -0.5 0.625 text LINE
end
named KZFK_Zukann_Main_Robo
  sub 0 0 group PAGE_LINES callback=1
end
named KZFK_Zukann_Main_Chara
  sub 0 0 group PAGE_LINES callback=1
end
named KZFK_DL_Hanyo_Sinario_KeyWord
  sub 0 0 group PAGE_LINES callback=1
end
named KZFK_DL_Hanyo_Sinario_Works
  sub 0 0 group PAGE_LINES callback=1
end
)";

// A run of glyphs drawn left to right on one line: one text.
struct TextRun {
    std::u32string text;
    float x = 0, y = 0;
};

class StoryTextTest : public draw2dtest::Draw2DTest {
protected:
    // Other fixtures of this program may leave a 2D library made without a graphics context: the first case makes it
    // again with the drawing context.
    static void SetUpTestSuite() { DestroyGLibInstance(); }

    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kStoryCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        std::string error;
        ASSERT_TRUE(encytest::UseSkinSource(kStoryTextSkin, error)) << error;
        ResetCharacterFrameFlag();
    }
    void TearDown() override {
        encytest::DropSkin();
        GetMainSysTextDictionary().Clear(true);
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }

    // The texts drawn since the last clear, in order.
    std::vector<TextRun> Runs() {
        std::vector<TextRun> runs;
        float lastX = 0;
        for (const texttest::DrawnGlyph& g : texttest::DrawnGlyphs(recorder, kStoryCodes)) {
            if (runs.empty() || g.y != runs.back().y || g.x <= lastX) runs.push_back({U"", g.x, g.y});
            runs.back().text += g.code;
            lastX = g.x;
        }
        recorder.Clear();
        return runs;
    }
    static std::vector<std::u32string> Texts(const std::vector<TextRun>& runs) {
        std::vector<std::u32string> texts;
        for (const TextRun& run : runs) texts.push_back(run.text);
        return texts;
    }

    testsupport::RecordingGraphicsContext2D recorder;
    encytest::ProbeScope probe_;
};

// Item i is "i<i>"; from index 50 on there is none.
const char* StoryItemName(int32_t index) {
    static std::vector<std::string> names;
    if (names.empty()) {
        for (int i = 0; i < 100; ++i) names.push_back("i" + std::to_string(i));
    }
    return index >= 0 && index < 50 ? names[static_cast<size_t>(index)].c_str() : nullptr;
}

TEST_F(StoryTextTest, AListPageWritesItsLabelTitleAndItemsDownEachColumn) {
    // Page 1 of 80 characters starts at item 36: column 0 holds 36 to 47, column 1 from 48; item 50 has no text,
    // which ends the items there (column 2, from 60, draws nothing).
    recorder.Clear();
    DrawEncyclopediaList(1, "title", 1, 80, 40, StoryItemName, 0);
    const std::vector<TextRun> runs = Runs();
    std::vector<std::u32string> expected = {U"b", U"title"};
    for (int i = 36; i < 50; ++i) {
        const std::string name = StoryItemName(i);
        expected.emplace_back(name.begin(), name.end());
    }
    ASSERT_EQ(Texts(runs), expected);
    // Down the column one line step (40 pixels) apart, and back at the top for the next column.
    const float step = 2.0f / 1080 * 40;
    const TextRun& first = runs[2];
    for (size_t k = 1; k < 12; ++k) {
        EXPECT_NEAR(runs[2 + k].y - first.y, static_cast<float>(k) * step, 2.0f / 1080) << k;
        EXPECT_FLOAT_EQ(runs[2 + k].x, first.x) << k;
    }
    EXPECT_FLOAT_EQ(runs[14].y, first.y);
    EXPECT_NEAR(runs[14].x - first.x, 0.5f, 2.0f / 1920);
    EXPECT_FLOAT_EQ(runs[15].y - runs[14].y, runs[3].y - runs[2].y);

    // No items: the label and the title only.
    DrawEncyclopediaList(1, "none", 0, 0, 0, StoryItemName, 0);
    EXPECT_EQ(Texts(Runs()), (std::vector<std::u32string>{U"a", U"none"}));

    // The works list: no label or title, its second page holding item 13 alone.
    DrawEncyclopediaList(3, "title", 1, 14, 13, StoryItemName, 0);
    EXPECT_EQ(Texts(Runs()), (std::vector<std::u32string>{U"i13"}));
}

// The line of each run, as the text sub-part index (runs at y k / 8 from the first).
std::vector<std::pair<int, std::u32string>> Lines(const std::vector<TextRun>& runs, float top) {
    std::vector<std::pair<int, std::u32string>> lines;
    for (const TextRun& run : runs) {
        lines.emplace_back(static_cast<int>((run.y - top) / 0.125f + 0.5f), run.text);
    }
    return lines;
}

TEST_F(StoryTextTest, PagesWriteEachTextInItsOwnTextSubPart) {
    using Lines_ = std::vector<std::pair<int, std::u32string>>;
    // The top line's y, from the keyword window's text (text sub-part 0).
    DrawKeywordWindowLayout("k", 0, 0, 0);
    const std::vector<TextRun> window = Runs();
    ASSERT_EQ(window.size(), 1u);
    const float top = window[0].y;
    DrawWorksWindowLayout("w", 0, 0, 0);
    EXPECT_EQ(Lines(Runs(), top), (Lines_{{0, U"w"}}));

    // Robot page: T0, T1, T4, T5 and T2 in text sub-parts 0, 1, 4, 5 and 2; absent texts are skipped.
    DrawRobotPageLayout("a0", "a2", "a4", "a5", 0, 0, 0, "a1", 0);
    EXPECT_EQ(Lines(Runs(), top), (Lines_{{0, U"a0"}, {1, U"a1"}, {4, U"a4"}, {5, U"a5"}, {2, U"a2"}}));
    DrawRobotPageLayout(nullptr, "a2", nullptr, nullptr, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(Lines(Runs(), top), (Lines_{{2, U"a2"}}));

    // Character page: T0, T1, the third text and T3 in text sub-parts 0 to 3.
    DrawCharacterPageLayout("c0", "c3", "c1", "third", 0, 0, 0, 0);
    EXPECT_EQ(Lines(Runs(), top), (Lines_{{0, U"c0"}, {1, U"c1"}, {2, U"third"}, {3, U"c3"}}));
    // The three bars are neither written nor framed.
    testsupport::SetSystemTexts(std::vector<contentkit::TextBlockEntry>{{"BTKW_3BAR", {"---"}, {}}});
    encytest::ProbeDraws().clear();
    DrawCharacterPageLayout("c0", "c3", "c1", "---", 0, 0, 0, 0);
    EXPECT_EQ(Lines(Runs(), top), (Lines_{{0, U"c0"}, {1, U"c1"}, {3, U"c3"}}));
    EXPECT_TRUE(encytest::ProbesOf(encytest::kProbeNothing).empty());
}

TEST_F(StoryTextTest, TheDemoSkinDrawsItsTalkWindowAndListsHeadless) {
    std::string error;
    contentkit::SkinBuilder builder;
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(contentkit::ReadSkinSourceFile(std::string(source) + "/content/demo/skin/skin.txt", builder, error))
        << error;
    InitSkinManager();
    const std::vector<uint8_t> layout = builder.BuildLayout();
    const std::vector<uint8_t> style = builder.BuildStyle();
    ASSERT_TRUE(GetSkinManager()->LoadFromBlocks(layout.data(), static_cast<uint32_t>(layout.size()), style.data(),
                                                 static_cast<uint32_t>(style.size())));
    // The map talk window's first vertex at (0, 0) and at 96 x 54 design pixels (a tenth of the half screen).
    recorder.Clear();
    DrawTalkWindowMap(0, 0, 0, nullptr);
    ASSERT_FALSE(recorder.draws.empty());
    ASSERT_FALSE(recorder.draws[0].vertices.empty());
    const Vertex2D at0 = recorder.draws[0].vertices[0];
    const size_t drawCount = recorder.draws.size();
    recorder.Clear();
    DrawTalkWindowMap(96, 54, 0, nullptr);
    ASSERT_EQ(recorder.draws.size(), drawCount);
    const Vertex2D moved = recorder.draws[0].vertices[0];
    EXPECT_NE(moved.x, at0.x);
    EXPECT_NE(moved.y, at0.y);
    // The index lists of the demo skin: their items 48 pixels apart, in the text sub-part the layout table names.
    for (int32_t kind = 0; kind < kEncyclopediaListKindCount; ++kind) {
        recorder.Clear();
        DrawEncyclopediaList(kind, "title", 0, 3, 0, StoryItemName, kind == 2 ? 1 : 0);
        std::vector<TextRun> items;
        for (const TextRun& run : Runs()) {
            if (run.text == U"i0" || run.text == U"i1" || run.text == U"i2") items.push_back(run);
        }
        ASSERT_EQ(Texts(items), (std::vector<std::u32string>{U"i0", U"i1", U"i2"})) << kind;
        EXPECT_NEAR(items[1].y - items[0].y, 2.0f / 1080 * 48, 2.0f / 1080) << kind;
        EXPECT_NEAR(items[2].y - items[1].y, 2.0f / 1080 * 48, 2.0f / 1080) << kind;
    }
    // Its face area, anchors and the face windows come from the same skin.
    int32_t x = 0, y = 0, width = 0, height = 0;
    EXPECT_NE(GetTalkWindowRect(&x, &y, &width, &height), nullptr);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    EXPECT_NE(GetTalkWindowAnchorMap1(x, y), nullptr);
    EXPECT_NE(GetFaceWindowRect(true, x, y, width, height, false), nullptr);
}

}  // namespace
