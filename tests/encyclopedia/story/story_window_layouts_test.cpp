// The story window layouts against skins whose probe program notes what each draw hands it: the list draw data and
// its line step, the page number, the cursor's column and row, the marks, the scroll-arrow pairs, the page and
// window data; then the anchors and rectangles in pixels and the back log's recoloured record.
#include "data/providers/story_window_layouts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "dialogue/windows/talk_window_layouts.h"
#include "draw2d/text/text_style.h"
#include "encyclopedia/encyclopedia_fixtures.h"
#include "encyclopedia/pictures/encyclopedia_pictures.h"
#include "support/scene_texts.h"
#include "data/providers/sys_text.h"

namespace {

using encytest::ProbeDraw;
using encytest::ProbesOf;

// Probe parameters of the list skins beyond the fixture's data kinds.
constexpr uint16_t kCursorProbe = 20;

// The list of kind 1 (three columns of 12) with every callback, and the list of kind 0 whose page element (4) is
// replaced per case. The item text's line spacing is 40 pixels.
constexpr char kListSkin[] = R"(
design 1920 1080
font 24 24 32 32 28 32 24 32
text ITEM 0 0 font=0 spacing=0,40 "" "" "" ""
program PAGE_NUMBER id=35 param=1
end
program MARK id=35 param=15
end
program LIST_DATA id=35 param=10
end
program CURSOR_PROBE id=35 param=20
end
group PAGE
  sub 0 0 program PAGE_NUMBER
  sub 0 0 text ITEM
  sub 0 0 text ITEM
  sub 0 0 text ITEM
  sub 0 0 text ITEM
  sub 0 0 text ITEM
end
group SHORT_PAGE
  sub 0 0 program PAGE_NUMBER
  sub 0 0 text ITEM
  sub 0 0 text ITEM
end
group CURSOR
  sub 0 0 program CURSOR_PROBE
end
group MARKS
  sub 0 0 program MARK
end
named KZFK_Zukann_List_Chara
  sub 0.125 0 group CURSOR callback=2
  sub 0.25 0 group CURSOR callback=3
  sub 0.375 0 group CURSOR callback=4
  sub 0 0 group MARKS callback=5
  sub 0 0 program LIST_DATA
  sub 0 0 group PAGE callback=1
end
named KZFK_Zukann_List_Work_Introduction
  sub 0 0 program LIST_DATA
  sub 0.125 0 group CURSOR callback=2
  sub 0.25 0 group CURSOR callback=3
  sub 0 0 group PAGE callback=1
  sub 0.375 0 group CURSOR callback=5
end
named KZFK_Zukann_List_Robo
  sub 0 0 program LIST_DATA
  sub 0 0 group CURSOR callback=2
  sub 0 0 group CURSOR callback=3
  sub 0 0 group MARKS callback=5
)";

class StoryListLayoutTest : public ::testing::Test {
protected:
    void TearDown() override { encytest::DropSkin(); }
    // Binds the list skin with the robot list's page element (4) as given ("" for none) and the design height.
    void UseListSkin(const std::string& robotPageElement, const std::string& design = "design 1920 1080") {
        std::string source = kListSkin;
        source.replace(source.find("design 1920 1080"), 16, design);
        source += robotPageElement + "end\n";
        std::string error;
        ASSERT_TRUE(encytest::UseSkinSource(source, error)) << error;
    }
    encytest::ProbeScope probe_;
};

int g_itemNameCalls = 0;
const char* CountedItemName(int32_t) {
    ++g_itemNameCalls;
    return "item";
}

TEST_F(StoryListLayoutTest, PagesCursorAndDrawDataOfAListFromItsKindCountAndIndex) {
    UseListSkin("");
    // Characters: 36 items a page. Index 40 is on page 1 (of 3 for 80 items), in column (40 / 12) mod 3 = 0 and row
    // 40 mod 12 = 4: only the cursor with callback index 2 (at x 0.125) runs, four 40-pixel line steps down.
    DrawEncyclopediaList(1, "Characters", 1, 80, 40, CountedItemName, 0);
    const std::vector<ProbeDraw> data = ProbesOf(encytest::kProbeList);
    ASSERT_EQ(data.size(), 1u);
    const EncyclopediaListDrawData& list = data[0].list;
    EXPECT_EQ(list.page, 1);
    EXPECT_EQ(list.pageCount, 3);
    EXPECT_EQ(list.columns, 3);
    EXPECT_EQ(list.rowsPerColumn, 12);
    EXPECT_EQ(list.count, 80);
    EXPECT_EQ(list.current, 40);
    EXPECT_EQ(list.marker, 1);
    EXPECT_STREQ(list.title, "Characters");
    EXPECT_EQ(list.itemName, &CountedItemName);
    EXPECT_EQ(list.flag, 0);
    EXPECT_FLOAT_EQ(list.lineStep, 2.0f / 1080 * 40);
    const std::vector<ProbeDraw> page = ProbesOf(encytest::kProbePair);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].values[0], 2);
    EXPECT_EQ(page[0].values[1], 3);
    const std::vector<ProbeDraw> cursor = ProbesOf(kCursorProbe);
    ASSERT_EQ(cursor.size(), 1u);
    EXPECT_FLOAT_EQ(cursor[0].x, 0.125f);
    EXPECT_FLOAT_EQ(cursor[0].y, 4 * (2.0f / 1080 * 40));
    const std::vector<ProbeDraw> mark = ProbesOf(encytest::kProbeKey);
    ASSERT_EQ(mark.size(), 1u);
    EXPECT_EQ(mark[0].values, (std::array<int32_t, 4>{1, 1, 12, 1}));

    // Page and page count over the kinds' page sizes (36 characters, 13 works), and the cursor's column.
    struct Case {
        int32_t kind, count, current;
        int32_t page, pageCount;
        float cursorX;  // 0: no cursor runs
    };
    for (const Case& c : {Case{1, 72, 71, 1, 2, 0.375f}, Case{1, 73, 72, 2, 3, 0.125f}, Case{1, 12, 12, 0, 1, 0.25f},
                          Case{3, 13, 13, 1, 1, 0.125f}, Case{3, 14, 0, 0, 2, 0.125f}}) {
        encytest::ProbeDraws().clear();
        DrawEncyclopediaList(c.kind, "t", 0, c.count, c.current, CountedItemName, 1);
        const std::vector<ProbeDraw> seen = ProbesOf(encytest::kProbeList);
        ASSERT_EQ(seen.size(), 1u) << c.kind << " " << c.current;
        EXPECT_EQ(seen[0].list.page, c.page) << c.kind << " " << c.current;
        EXPECT_EQ(seen[0].list.pageCount, c.pageCount) << c.kind << " " << c.current;
        EXPECT_EQ(seen[0].list.flag, 1);
        const std::vector<ProbeDraw> cursors = ProbesOf(kCursorProbe);
        ASSERT_EQ(cursors.size(), 1u) << c.kind << " " << c.current;
        EXPECT_FLOAT_EQ(cursors[0].x, c.cursorX) << c.kind << " " << c.current;
    }
    // The works list has one column: its callbacks 2 to 5 are all cursors, and only callback 2 is its column (the
    // one at x 0.375 with callback 5 never runs).

    // No items: the page number {1, 0}, and no item text is asked for.
    encytest::ProbeDraws().clear();
    g_itemNameCalls = 0;
    DrawEncyclopediaList(1, "Characters", 0, 0, 0, CountedItemName, 0);
    const std::vector<ProbeDraw> empty = ProbesOf(encytest::kProbePair);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].values[0], 1);
    EXPECT_EQ(empty[0].values[1], 0);
    EXPECT_EQ(g_itemNameCalls, 0);

    // Kinds outside 0..3 draw nothing.
    encytest::ProbeDraws().clear();
    DrawEncyclopediaList(-1, "t", 0, 10, 0, CountedItemName, 0);
    DrawEncyclopediaList(4, "t", 0, 10, 0, CountedItemName, 0);
    EXPECT_TRUE(encytest::ProbeDraws().empty());
}

TEST_F(StoryListLayoutTest, TheLineStepFallsBackTo16PixelsWhenTheItemTextCannotBeReached) {
    struct Case {
        const char* pageElement;  // element 4 of the robot list
        const char* design;
        float lineStep;
    };
    const float px1080 = 2.0f / 1080, px720 = 2.0f / 720;
    for (const Case& c : {Case{"  sub 0 0 group PAGE callback=1\n", "design 1920 1080", 40 * px1080},
                          Case{"  sub 0 0 group PAGE callback=1\n", "design 1280 720", 40 * px720},
                          Case{"", "design 1920 1080", 16 * px1080},  // no element 4
                          Case{"  slot ITEM\n", "design 1920 1080", 16 * px1080},  // element 4 is no sub-part
                          Case{"  sub 0 0 group SHORT_PAGE callback=1\n", "design 1920 1080", 16 * px1080},
                          Case{"", "design 1280 720", 16 * px720}}) {
        UseListSkin(c.pageElement, c.design);
        encytest::ProbeDraws().clear();
        DrawEncyclopediaList(0, "Robots", 0, 5, 0, CountedItemName, 0);
        const std::vector<ProbeDraw> seen = ProbesOf(encytest::kProbeList);
        ASSERT_EQ(seen.size(), 1u) << c.pageElement;
        EXPECT_FLOAT_EQ(seen[0].list.lineStep, c.lineStep) << c.pageElement << c.design;
    }
}

// The page layouts with the probes in place of their elements: the page data each draw hands the skin, the
// scroll-arrow pairs and the character page's marks.
constexpr char kPageSkin[] = R"(
design 1920 1080
font 24 24 32 32 28 32 24 32
text LINE 0 0 font=0 "" "" "" ""
program ARROWS id=35 param=1
end
program MARKS id=35 param=15
end
program ROBOT_DATA id=35 param=11
end
program CHARACTER_DATA id=35 param=12
end
program WINDOW_DATA id=35 param=13
end
program FRAME id=35 param=0
end
group FRAME_GROUP
  sub 0 0 program FRAME
end
group PAGE_TEXTS
  sub 0 0 group FRAME_GROUP
  sub 0 0 program ARROWS
  sub 0 0 text LINE
  sub 0 0 text LINE
  sub 0 0 text LINE
  sub 0 0 text LINE
end
group PAGE_MARKS
  sub 0 0 program MARKS
  sub 0 0 program MARKS
end
named KZFK_Zukann_Main_Robo
  sub 0 0 program ROBOT_DATA
  sub 0 0 group PAGE_TEXTS callback=1
end
named KZFK_Zukann_Main_Chara
  sub 0 0 program CHARACTER_DATA
  sub 0 0 group PAGE_TEXTS callback=1
  sub 0 0 group PAGE_MARKS callback=2
end
named KZFK_DL_Hanyo_Sinario_KeyWord
  sub 0 0 program WINDOW_DATA
end
named KZFK_DL_Hanyo_Sinario_KeyWord_p
  sub 0 0 program ARROWS callback=1
end
named KZFK_DL_Hanyo_Sinario_Works
  sub 0.5 0 program WINDOW_DATA
end
named KZFK_DL_Hanyo_Sinario_Works_p
  sub 0.5 0 program ARROWS callback=1
end
)";

class StoryPageLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(encytest::UseSkinSource(kPageSkin, error)) << error;
        ResetCharacterFrameFlag();
    }
    void TearDown() override { encytest::DropSkin(); }
    encytest::ProbeScope probe_;
};

TEST_F(StoryPageLayoutTest, PagesHandTheirTextsFlagsAndValuesToTheSkin) {
    DrawRobotPageLayout("t0", "t2", "t4", "t5", 1, 0, 7, "t1", 9);
    std::vector<ProbeDraw> seen = ProbesOf(encytest::kProbeRobot);
    ASSERT_EQ(seen.size(), 1u);
    const RobotPageDrawData& robot = seen[0].robot;
    EXPECT_EQ(robot.scrollUp, 1);
    EXPECT_EQ(robot.scrollDown, 0);
    EXPECT_STREQ(robot.t0, "t0");
    EXPECT_STREQ(robot.t1, "t1");
    EXPECT_STREQ(robot.t2, "t2");
    EXPECT_STREQ(robot.t4, "t4");
    EXPECT_STREQ(robot.t5, "t5");
    EXPECT_EQ(robot.byteA, 7);
    EXPECT_EQ(robot.byteB, 9);

    DrawCharacterPageLayout("t0", "t3", "t1", "third", 0, 1, -5, 3);
    seen = ProbesOf(encytest::kProbeCharacter);
    ASSERT_EQ(seen.size(), 1u);
    const CharacterPageDrawData& character = seen[0].character;
    EXPECT_EQ(character.scrollUp, 0);
    EXPECT_EQ(character.scrollDown, 1);
    EXPECT_STREQ(character.t0, "t0");
    EXPECT_STREQ(character.t1, "t1");
    EXPECT_STREQ(character.third, "third");
    EXPECT_STREQ(character.t3, "t3");
    EXPECT_EQ(character.value, -5);
    EXPECT_EQ(character.byteA, 3);
    // The character page's marks.
    const std::vector<ProbeDraw> marks = ProbesOf(encytest::kProbeKey);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].values, (std::array<int32_t, 4>{1, 1, 0, 1}));
    EXPECT_EQ(marks[1].values, (std::array<int32_t, 4>{1, 1, 25, 1}));

    // The keyword window and, at its own place, the works window: the window and then its arrow overlay.
    encytest::ProbeDraws().clear();
    DrawKeywordWindowLayout("keyword", 1, 1, 4);
    DrawWorksWindowLayout("works", 0, 0, 6);
    seen = ProbesOf(encytest::kProbeWindow);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_STREQ(seen[0].window.text, "keyword");
    EXPECT_EQ(seen[0].window.byteA, 4);
    EXPECT_FLOAT_EQ(seen[0].x, 0.0f);
    EXPECT_STREQ(seen[1].window.text, "works");
    EXPECT_EQ(seen[1].window.byteA, 6);
    EXPECT_FLOAT_EQ(seen[1].x, 0.5f);
    ASSERT_EQ(encytest::ProbeDraws().size(), 4u);
    EXPECT_EQ(encytest::ProbeDraws()[1].parameter, encytest::kProbePair);
    EXPECT_FLOAT_EQ(encytest::ProbeDraws()[3].x, 0.5f);
}

TEST_F(StoryPageLayoutTest, ScrollArrowPairsFollowTheUpAndDownFlags) {
    struct Case {
        uint8_t up, down;
        int32_t first, second;
    };
    // Each layout draws its arrows once: robot page, character page, keyword window overlay, works window overlay.
    for (const Case& c : {Case{1, 1, 2, 3}, Case{1, 0, 3, 3}, Case{0, 1, 1, 3}, Case{0, 0, 1, 1}}) {
        encytest::ProbeDraws().clear();
        DrawRobotPageLayout(nullptr, nullptr, nullptr, nullptr, c.up, c.down, 0, nullptr, 0);
        DrawCharacterPageLayout(nullptr, nullptr, nullptr, nullptr, c.up, c.down, 0, 0);
        DrawKeywordWindowLayout(nullptr, c.up, c.down, 0);
        DrawWorksWindowLayout(nullptr, c.up, c.down, 0);
        const std::vector<ProbeDraw> arrows = ProbesOf(encytest::kProbePair);
        ASSERT_EQ(arrows.size(), 4u) << int{c.up} << int{c.down};
        for (const ProbeDraw& arrow : arrows) {
            EXPECT_EQ(arrow.values[0], c.first) << int{c.up} << int{c.down};
            EXPECT_EQ(arrow.values[1], c.second) << int{c.up} << int{c.down};
        }
    }
}

TEST_F(StoryPageLayoutTest, TheCharacterPageFramesItsThirdTextUnlessItIsTheThreeBars) {
    testsupport::SetSystemTexts(std::vector<contentkit::TextBlockEntry>{{"BTKW_3BAR", {"---"}, {}}});
    const auto frames = [] { return ProbesOf(encytest::kProbeNothing).size(); };
    struct Step {
        const char* third;
        size_t framed;  // frames drawn by this draw
    };
    // A framed text is remembered: no third text then draws the frame alone. The three bars draw no frame and
    // forget it, so no third text after them draws none; a copy of the bars at another address is still the bars.
    const std::string bars = "---";
    for (const Step& s : {Step{nullptr, 0}, Step{"Ace pilot", 1}, Step{nullptr, 1}, Step{nullptr, 1},
                          Step{bars.c_str(), 0}, Step{nullptr, 0}, Step{"Rival", 1}}) {
        encytest::ProbeDraws().clear();
        DrawCharacterPageLayout("t0", nullptr, nullptr, s.third, 0, 0, 0, 0);
        EXPECT_EQ(frames(), s.framed) << (s.third != nullptr ? s.third : "none");
    }
    // The unit status screens' reset forgets the frame as well.
    ResetCharacterFrameFlag();
    encytest::ProbeDraws().clear();
    DrawCharacterPageLayout("t0", nullptr, nullptr, nullptr, 0, 0, 0, 0);
    EXPECT_EQ(frames(), 0u);
    GetMainSysTextDictionary().Clear(true);
}

// Anchors: each named part puts the text group TEXTS at the position of its image sub-part 1 or 2; text sub-part k
// of TEXTS sits at (k / 8, k / 16), its record at (1 / 16, -1 / 8), and its portrait program (image sub-part 1 at
// (1 / 4, -1 / 4) holding the area) at (1 / 2, 1 / 2).
constexpr char kAnchorSkin[] = R"(
design 1920 1080
font 24 24 32 32 28 32 24 32
text ANCHOR 0.0625 -0.125 font=0 spacing=0,36 color=11223344 palette=7 "" "" "" ""
text ORIGIN 0 0 font=0 spacing=0,20 "" "" "" ""
text BELOW -0.0000001 -0.0000005 font=0 "" "" "" ""
group EMPTY
end
group AREA
  quad -0.25 -0.5 0.25 0.5 fill=FFFFFFFF
end
group AREA_OWNER
  sub 0.125 0.25 group AREA
end
program FACE id=34
  sub 0 0 group EMPTY
  sub 0.25 -0.25 group AREA
end
program FACE_WITHOUT_AREA id=34
  sub 0 0 group EMPTY
end
group TEXTS
  sub 0 0 text ANCHOR
  sub 0.125 0.0625 text ANCHOR
  sub 0.25 0.125 text ANCHOR
  sub 0.375 0.1875 text ANCHOR
  sub 0.5 0.25 text ANCHOR
  sub 0.5 0.5 program FACE
end
group ORIGIN_TEXTS
  sub 0 0 text ORIGIN
  sub 0 0 text BELOW
end
group FACE_OWNER
  sub 0.5 0.5 program FACE
end
group FACE_OWNER_LEFT
  sub -0.5 0.5 program FACE
end
group FACE_OWNER_TOP
  sub 0.5 -0.25 program FACE
end
named KZFK_Zukann_Main_Robo
  sub 0 0 group EMPTY
  sub 0 0 group EMPTY
  sub -0.5 0.25 group TEXTS
end
named KZFK_Zukann_Main_Chara
  sub 0 0 group EMPTY
  sub 0.25 -0.25 group TEXTS
end
named KZFK_DL_Hanyo_Sinario_KeyWord
  sub 0 0 group EMPTY
  sub 0 0 group EMPTY
  sub 0 0 group ORIGIN_TEXTS
end
named KZFK_DL_Hanyo_Sinario_Works
  sub 0 0 group EMPTY
  sub 0 0 group EMPTY
  sub 0.25 0.5 group TEXTS
end
named KZFK_DL_Hanyo_Sinario_BackLog
  sub 0 0 group EMPTY
  sub 0 0 group EMPTY
  sub -0.25 -0.5 group TEXTS
end
named KZFK_SinarioDemo_Txt_IM
  sub 0 0 group EMPTY
  sub 0.5 -0.25 group TEXTS
end
named KZFK_SinarioDemo_Txt_MAP
  sub 0 0 group EMPTY
  sub -0.25 0.5 group TEXTS
end
named KZFK_SinarioDemo_Low_Face
  sub 0 0 group EMPTY
  sub 0 0 group FACE_OWNER_LEFT
end
named KZFK_SinarioDemo_Hi_Face
  sub 0 0 group EMPTY
  sub 0 0 group FACE_OWNER_TOP
end
named KZFK_SinarioDemo_HiB_Face
  sub 0 0 group EMPTY
  sub 0 0 group FACE_OWNER
end
)";

class StoryAnchorTest : public ::testing::Test {
protected:
    void SetUp() override { UseAnchorSkin(kAnchorSkin); }
    void TearDown() override { encytest::DropSkin(); }
    void UseAnchorSkin(const std::string& source) {
        std::string error;
        ASSERT_TRUE(encytest::UseSkinSource(source, error)) << error;
        anchorRecord_ = GetSystemSkin()->GetPart(14, 0);
    }
    SkinRecord anchorRecord_ = nullptr;
};

TEST_F(StoryAnchorTest, EachAnchorIsItsTextInPixelsFromTheCentre) {
    using Anchor = SkinRecord (*)(int32_t&, int32_t&);
    struct Case {
        const char* name;
        Anchor anchor;
        int32_t x, y;
    };
    // x = (group x + k / 8 + 1 / 16) x 960 + 960, y = (group y + k / 16 - 1 / 8) x 540 + 540, truncated.
    for (const Case& c : {
             Case{"robot page, text 3", GetRobotPageAnchor, 900, 708},  // (-0.0625, 0.3125)
             Case{"character page, text 4", GetCharacterPageAnchor, 1740, 472},  // (0.8125, -0.125)
             Case{"works window, text 1", GetWorksWindowAnchor, 1380, 776},  // (0.4375, 0.4375)
             Case{"back log, text 0", GetBackLogAnchor, 780, 202},  // (-0.1875, -0.625)
             Case{"intermission name, text 0", GetTalkWindowAnchorIm0, 1500, 337},  // (0.5625, -0.375)
             Case{"intermission body, text 1", GetTalkWindowAnchorIm1, 1620, 371},  // (0.6875, -0.3125)
             Case{"map name, text 0", GetTalkWindowAnchorMap0, 780, 742},  // (-0.1875, 0.375)
             Case{"map body, text 1", GetTalkWindowAnchorMap1, 900, 776},  // (-0.0625, 0.4375)
         }) {
        int32_t x = -1, y = -1;
        SkinRecord record = c.anchor(x, y);
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
        if (c.anchor != GetBackLogAnchor) {
            EXPECT_EQ(record, anchorRecord_) << c.name;
        }
    }
    // A record at (0, 0) anchors at the centre; one a hair above and left of it still does (the conversion's
    // offsets lie a few units of precision above 960 and 540).
    int32_t x = -1, y = -1;
    EXPECT_EQ(FindStoryTextAnchor("KZFK_DL_Hanyo_Sinario_KeyWord", 2, 14, 0, x, y), GetSystemSkin()->GetPart(14, 1));
    EXPECT_EQ(x, 960);
    EXPECT_EQ(y, 540);
    x = y = -1;
    EXPECT_NE(FindStoryTextAnchor("KZFK_DL_Hanyo_Sinario_KeyWord", 2, 14, 1, x, y), nullptr);
    EXPECT_EQ(x, 960);
    EXPECT_EQ(y, 540);
}

TEST_F(StoryAnchorTest, MissingPartsOrSubPartsAnswerNoneAndWriteNothing) {
    // The keyword window's text 1 is its below-centre record; text 4 is not there.
    int32_t x = -7, y = -7, width = -7, height = -7;
    EXPECT_EQ(FindStoryTextAnchor("KZFK_DL_Hanyo_Sinario_KeyWord", 2, 14, 4, x, y), nullptr);
    EXPECT_EQ(FindStoryTextAnchor("KZFK_Nothing", 0, 14, 0, x, y), nullptr);
    EXPECT_EQ(GetKeywordWindowAnchor(x, y), GetSystemSkin()->GetPart(14, 2));
    x = y = -7;
    // The character page has no area (its group 1 holds no image sub-part); below, the map talk window's portrait
    // program has no image sub-part 1.
    EXPECT_EQ(GetCharacterPageBounds(x, y, width, height), nullptr);
    EXPECT_EQ(x, -7);
    EXPECT_EQ(width, -7);

    std::string broken = kAnchorSkin;
    broken.replace(broken.find("program FACE\n"), 12, "program FACE_WITHOUT_AREA");
    UseAnchorSkin(broken);
    EXPECT_EQ(GetTalkWindowRect(&x, &y, &width, &height), nullptr);
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -7);
    EXPECT_EQ(width, -7);
    EXPECT_EQ(height, -7);
    // Without a skin nothing is found.
    encytest::DropSkin();
    EXPECT_EQ(GetRobotPageAnchor(x, y), nullptr);
    EXPECT_EQ(GetBackLogAnchor(x, y), nullptr);
    EXPECT_EQ(x, -7);
}

TEST_F(StoryAnchorTest, RectanglesAreTheAreaOfTheirImagePartInPixels) {
    // The area quad spans (-1/4, -1/2) to (1/4, 1/2): 480 x 540 pixels wherever it is.
    std::string withArea = kAnchorSkin;
    withArea.replace(withArea.find("  sub 0.25 -0.25 group TEXTS\n"), 29,
                     "  sub 0.25 -0.25 group AREA_OWNER\n");
    UseAnchorSkin(withArea);
    int32_t x = -1, y = -1, width = -1, height = -1;
    // Character page: group 1 at (1/4, -1/4), its image sub-part 0 at (1/8, 1/4): minimum corner (1/8, -1/2).
    ASSERT_NE(GetCharacterPageBounds(x, y, width, height), nullptr);
    EXPECT_EQ(x, 1080);
    EXPECT_EQ(y, 270);
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 540);
    // The character page's portrait stands in that area.
    MtA::IntRect portrait;
    MtA::Ency::GetCharacterPortraitPlacement(portrait);
    EXPECT_EQ(portrait.x, 1080);
    EXPECT_EQ(portrait.y, 270);
    EXPECT_EQ(portrait.width, 480);
    EXPECT_EQ(portrait.height, 540);

    // Map talk window: group 1 at (-1/4, 1/2), its program sub-part 0 at (1/2, 1/2), the program's image sub-part 1
    // at (1/4, -1/4), added before the area's minimum corner: (1/4, 1/4).
    x = y = width = height = -1;
    ASSERT_NE(GetTalkWindowRect(&x, &y, &width, &height), nullptr);
    EXPECT_EQ(x, 1200);
    EXPECT_EQ(y, 675);
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 540);
    // Only the outputs given are written.
    x = y = width = height = -1;
    ASSERT_NE(GetTalkWindowRect(nullptr, &y, nullptr, &height), nullptr);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, 675);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, 540);

    // Face windows: low, else high B, else high; their programs at (-1/2, 1/2), (1/2, 1/2) and (1/2, -1/4), so
    // the areas' minimum corners at (-1/2, -1/4), (1/2, -1/4) and (1/2, -1).
    struct Case {
        bool low, highB;
        int32_t x, y;
    };
    for (const Case& c : {Case{true, false, 480, 405}, Case{true, true, 480, 405}, Case{false, true, 1440, 405},
                          Case{false, false, 1440, 0}}) {
        x = y = width = height = -1;
        ASSERT_NE(GetFaceWindowRect(c.low, x, y, width, height, c.highB), nullptr) << c.low << c.highB;
        EXPECT_EQ(x, c.x) << c.low << c.highB;
        EXPECT_EQ(y, c.y) << c.low << c.highB;
        EXPECT_EQ(width, 480);
        EXPECT_EQ(height, 540);
    }
}

TEST_F(StoryAnchorTest, TheBackLogAnchorAnswersARecolouredCopyOfItsRecord) {
    int32_t x = 0, y = 0;
    SkinRecord copy = GetBackLogAnchor(x, y);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, anchorRecord_);
    // Colour bytes 0x11 0x22 0x33 0x44 become 0x00 0x50 0x50 0x44; the palette index 7 becomes 0.
    EXPECT_EQ(copy[28], 0x00);
    EXPECT_EQ(copy[29], 0x50);
    EXPECT_EQ(copy[30], 0x50);
    EXPECT_EQ(copy[31], 0x44);
    EXPECT_EQ(copy[45], 0);
    // Everything else is the record's, which itself is unchanged.
    EXPECT_EQ(std::memcmp(copy, anchorRecord_, 28), 0);
    EXPECT_EQ(std::memcmp(copy + 32, anchorRecord_ + 32, 13), 0);
    EXPECT_EQ(copy[37], 36);
    EXPECT_EQ(anchorRecord_[45], 7);
    EXPECT_EQ(skinfmt::Read<uint32_t>(anchorRecord_, 28), 0x44332211u);
}

TEST_F(StoryAnchorTest, TheDemoSkinHasEveryAnchorAndArea) {
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    contentkit::SkinBuilder builder;
    std::string error;
    ASSERT_TRUE(contentkit::ReadSkinSourceFile(std::string(source) + "/content/demo/skin/skin.txt", builder, error))
        << error;
    InitSkinManager();
    const std::vector<uint8_t> layout = builder.BuildLayout();
    const std::vector<uint8_t> style = builder.BuildStyle();
    ASSERT_TRUE(GetSkinManager()->LoadFromBlocks(layout.data(), static_cast<uint32_t>(layout.size()), style.data(),
                                                 static_cast<uint32_t>(style.size())));
    using Anchor = SkinRecord (*)(int32_t&, int32_t&);
    for (Anchor anchor : {GetRobotPageAnchor, GetCharacterPageAnchor, GetKeywordWindowAnchor, GetWorksWindowAnchor,
                          GetBackLogAnchor, GetTalkWindowAnchorIm0, GetTalkWindowAnchorIm1, GetTalkWindowAnchorMap0,
                          GetTalkWindowAnchorMap1}) {
        int32_t x = -1, y = -1;
        ASSERT_NE(anchor(x, y), nullptr);
        EXPECT_GT(x, 0);
        EXPECT_GT(y, 0);
        EXPECT_LT(x, 1920);
        EXPECT_LT(y, 1080);
    }
    struct Area {
        const char* name;
        bool found;
        int32_t x, y, width, height;
    };
    std::vector<Area> areas;
    int32_t x = -1, y = -1, width = -1, height = -1;
    areas.push_back({"character page", GetCharacterPageBounds(x, y, width, height) != nullptr, x, y, width, height});
    areas.push_back({"map talk window", GetTalkWindowRect(&x, &y, &width, &height) != nullptr, x, y, width, height});
    for (bool low : {true, false}) {
        for (bool highB : {true, false}) {
            const bool found = GetFaceWindowRect(low, x, y, width, height, highB) != nullptr;
            areas.push_back({"face window", found, x, y, width, height});
        }
    }
    for (const Area& area : areas) {
        EXPECT_TRUE(area.found) << area.name;
        EXPECT_GE(area.x, 0) << area.name;
        EXPECT_GE(area.y, 0) << area.name;
        EXPECT_GT(area.width, 0) << area.name;
        EXPECT_GT(area.height, 0) << area.name;
    }
}

// The talk windows: the record (or the default one) and the monitors' value in the user data, at the design-pixel
// position converted to the draw position.
constexpr char kTalkSkin[] = R"(
design 1920 1080
program RECORD id=35 param=14
end
program WORD id=35 param=3
end
named KZFK_SinarioDemo_Txt_IM
  sub 0 0 program RECORD
end
named KZFK_SinarioDemo_Txt_MAP
  sub 0 0 program RECORD
end
named KZFK_DL_Hanyo_Sinario_BackLog
  sub 0 0 program RECORD
end
named KZFK_DL_Hanyo_Sinario_BackLog_p
  sub 0 0 program RECORD
end
named KZFK_SinarioDemo_Moni_IM
  sub 0 0 program WORD
end
named KZFK_SinarioDemo_Moni_MAP
  sub 0 0 program WORD
end
)";

class TalkWindowLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(encytest::UseSkinSource(kTalkSkin, error)) << error;
        SetTalkPromptFlagA(0);
        SetTalkPromptFlagB(0);
    }
    void TearDown() override {
        SetTalkPromptFlagA(0);
        SetTalkPromptFlagB(0);
        encytest::DropSkin();
    }
    encytest::ProbeScope probe_;
};

TEST_F(TalkWindowLayoutTest, WindowsWithoutARecordDrawTheDefaultOneWithThePromptFlags) {
    SetTalkPromptFlagA(1);
    SetTalkPromptFlagB(2);
    DrawTalkWindowMap(96, 108, 7, nullptr);
    DrawTalkWindowIntermission(-192, 0, 3, nullptr);
    DrawBackLogLayout(0, 54, nullptr);
    DrawBackLogArrowsLayout(0, 0, 11, 12, nullptr);
    struct Expected {
        float x, y;
        int32_t first, second;
    };
    const Expected expected[] = {{0.1f, 0.2f, 7, 0}, {-0.2f, 0.0f, 3, 0}, {0.0f, 0.1f, 0, 0}, {0.0f, 0.0f, 11, 12}};
    const std::vector<ProbeDraw>& seen = encytest::ProbeDraws();
    ASSERT_EQ(seen.size(), 4u);
    // The probe copies a record as four words: first, second, the prompt bytes and the line index.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(seen[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(seen[i].y, expected[i].y) << i;
        EXPECT_EQ(seen[i].values[0], expected[i].first) << i;
        EXPECT_EQ(seen[i].values[1], expected[i].second) << i;
        EXPECT_EQ(seen[i].values[2], 0x0201) << i;  // prompt flag A 1, B 2
        EXPECT_EQ(seen[i].values[3], -1) << i;
    }
    // A record given is handed over as it is.
    TalkWindowRecord own = DefaultTalkWindowRecord(5, 6);
    encytest::ProbeDraws().clear();
    DrawTalkWindowMap(0, 0, 99, &own);
    ASSERT_EQ(encytest::ProbeDraws().size(), 1u);
    EXPECT_EQ(encytest::ProbeDraws()[0].data, &own);
    EXPECT_EQ(encytest::ProbeDraws()[0].values[0], 5);
    EXPECT_STREQ(own.text0, "");
    EXPECT_EQ(own.flag, 1);
}

TEST_F(TalkWindowLayoutTest, MonitorWindowsDrawTheirFlagsAsOneValue) {
    struct Case {
        bool a, b, c;
        int32_t value;
    };
    for (const Case& c : {Case{false, false, false, 0}, Case{true, false, false, 2}, Case{false, true, false, 4},
                          Case{false, false, true, 8}, Case{true, true, true, 14}}) {
        encytest::ProbeDraws().clear();
        DrawMonitorWindowIntermission(c.a, c.b, c.c, 0, 0);
        ASSERT_EQ(encytest::ProbeDraws().size(), 1u);
        EXPECT_EQ(encytest::ProbeDraws()[0].values[0], c.value) << c.a << c.b << c.c;
    }
    encytest::ProbeDraws().clear();
    DrawMonitorWindowMap(960, 540);
    ASSERT_EQ(encytest::ProbeDraws().size(), 1u);
    EXPECT_EQ(encytest::ProbeDraws()[0].values[0], 2);
    EXPECT_FLOAT_EQ(encytest::ProbeDraws()[0].x, 1.0f);
    EXPECT_FLOAT_EQ(encytest::ProbeDraws()[0].y, 1.0f);
}

}  // namespace
