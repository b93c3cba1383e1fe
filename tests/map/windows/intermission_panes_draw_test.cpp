// The skill-route window's route layouts and the protagonist name entry's key glyphs drawn through their pane
// callbacks on a recording skin: texts read back through a fake glyph atlas, program sub-parts (the images' contents,
// the elements, the key glyphs) through a probe program.
#include "map/windows/intermission_panes.h"

#include "base/pulse_timers.h"
#include "data/providers/sys_text.h"
#include "contentkit/text_block_writer.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "support/recording_context_2d.h"
#include "support/scene_texts.h"
#include "support/skin_probe.h"
#include "support/skin_source_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

const std::u32string kRouteCodes = U"abcdefghijklmnopqrstuvwxyz0123456789 \u3042";

// Probe tags: the pulse's images 10 and 11; the route description's image 20 and element 2 (22); the skill
// description's image 30 and elements 2, 3, 4 (32, 33, 34); the name entry's glyph elements 40..43 and 50, 51.
constexpr char kRouteSkin[] = R"(
design 1920 1080
color 0 FFFFFFFF
font 24 24 32 32 28 32 24 32
text LINE 0 0 font=0 spacing=0,40 "" "" "" ""
program P10 id=36 param=10
end
program P11 id=36 param=11
end
program P20 id=36 param=20
end
program P22 id=36 param=22
end
program P30 id=36 param=30
end
program P32 id=36 param=32
end
program P33 id=36 param=33
end
program P34 id=36 param=34
end
program P40 id=36 param=40
end
program P41 id=36 param=41
end
program P42 id=36 param=42
end
program P43 id=36 param=43
end
program P50 id=36 param=50
end
program P51 id=36 param=51
end
group IMG10
  sub 0 0 program P10
end
group IMG11
  sub 0 0 program P11
end
group IMG20
  sub 0 0 program P20
end
group IMG30
  sub 0 0 program P30
end
group PULSE
  sub 0 0 group IMG10
  sub 0 0 group IMG11
end
group ROUTE
  sub 0 -0.5 text LINE
  sub 0 0 group IMG20
  sub 0 0 program P22
end
group SKILL
  sub 0 0 text LINE
  sub 0 0 group IMG30
  sub 0 0 program P32
  sub 0 0 program P33
  sub 0 0 program P34
end
named KZFK_Jikko_YouseiB_Parameter
  sub 0 0 group PULSE callback=1
  sub 0 0 group ROUTE callback=2
  sub 0 0 group SKILL callback=3
end
group P43_HOLDER
  sub 0 0 program P43
end
group START
  sub 0 0 program P40
  sub 0 0 program P41
  sub 0 0 group P43_HOLDER callback=1
  sub 0 0 program P42
end
named KZFK_HERO_SetUp_WAKU_TOP_cov
  sub 0 0 group START callback=1
end
group PAGES
  sub 0 0 program P50
  sub 0 0 program P51
end
named KZFK_HERO_SetUp_WAKU_BirthDay
  sub 0 0 group PAGES callback=1
end
named BIRTHDAY_ON_A_PROGRAM
  sub 0 0 program P50 callback=1
end
)";

class IntermissionPanesDrawTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kRouteCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        const std::vector<contentkit::TextBlockEntry> texts = {
            {"BTKW_SKILLROUTE_SKILL_DESC", {"skill route"}, {}},
            {"BTKW_SKILLROUTE_PARAM_DESC", {"param route", "second line"}, {}},
            {"BTKW_SKILLROUTE_SPECIAL_DESC", {"special route"}, {}},
        };
        testsupport::SetSystemTexts(texts);
        std::string error;
        ASSERT_TRUE(testsupport::UseSkinSource(kRouteSkin, error)) << error;
        view_.route = 1;
        view_.selectedKind = 5;
        view_.selectedOpen = true;
        view_.selectedLines[0] = "first";
        view_.selectedLines[1] = "second";
        view_.selectedLines[2] = "third";
    }
    void TearDown() override {
        InitSkinManager();
        GetSkinManager()->Unload();
        GetMainSysTextDictionary().Clear(true);
        ResetPulseTimers();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }

    // Draws the layout with its table; the glyphs drawn.
    std::vector<texttest::DrawnGlyph> Draw(const char* layout, SkinCallbacks parts, DrawParam* given = nullptr) {
        recorder_.Clear();
        probe_.draws.clear();
        DrawParam local;
        InitDrawParam(local);
        DrawParam& param = given != nullptr ? *given : local;
        param.flags |= drawflag::kNoOutline;
        param.userData = &view_;
        GetSystemSkin()->DrawPartByName(layout, &param, parts);
        return texttest::DrawnGlyphs(recorder_, kRouteCodes);
    }
    // The drawn text, one string per line from top to bottom, and the tops of the lines.
    static std::vector<std::u32string> Lines(const std::vector<texttest::DrawnGlyph>& glyphs,
                                             std::vector<float>* tops = nullptr) {
        std::map<int32_t, std::pair<float, std::u32string>> byRow;
        for (const texttest::DrawnGlyph& g : glyphs) {
            auto& row = byRow[static_cast<int32_t>(g.y * 10000.0f)];
            row.first = g.y;
            row.second += g.code;
        }
        std::vector<std::u32string> lines;
        for (auto& [key, row] : byRow) {
            lines.push_back(row.second);
            if (tops != nullptr) tops->push_back(row.first);
        }
        return lines;
    }

    SkillRouteView view_;
    testsupport::RecordingGraphicsContext2D recorder_;
    testsupport::SkinProbe probe_;
};

// In top mode only the pulse and the route description draw (the route's line 0); outside it only the skill
// description.
TEST_F(IntermissionPanesDrawTest, TheRouteCallbacksDrawByTopMode) {
    view_.topMode = 1;
    std::vector<texttest::DrawnGlyph> glyphs = Draw("KZFK_Jikko_YouseiB_Parameter", SkillRouteParts());
    EXPECT_EQ(probe_.Tags(), (std::vector<int32_t>{10, 11, 20, 22}));
    EXPECT_EQ(Lines(glyphs), (std::vector<std::u32string>{U"param route"}));

    view_.route = 2;
    EXPECT_EQ(Lines(Draw("KZFK_Jikko_YouseiB_Parameter", SkillRouteParts())),
              (std::vector<std::u32string>{U"special route"}));

    view_.topMode = 0;
    glyphs = Draw("KZFK_Jikko_YouseiB_Parameter", SkillRouteParts());
    EXPECT_EQ(probe_.Tags(), (std::vector<int32_t>{30, 32, 33, 34}));
    EXPECT_EQ(Lines(glyphs), (std::vector<std::u32string>{U"first", U"second", U"third"}));
}

// The pulse's alpha follows timer 7 (value + half of it) and scales an alpha already switched on.
TEST_F(IntermissionPanesDrawTest, ThePulseAlphaFollowsTimerSeven) {
    view_.topMode = 1;
    SetPulseTimerRange(0, 100, 100);
    RestartPulseTimer(7, true);
    ASSERT_EQ(GetPulseTimerValue(7), 100);
    Draw("KZFK_Jikko_YouseiB_Parameter", SkillRouteParts());
    for (int tag : {10, 11}) {
        ASSERT_EQ(probe_.Of(tag).size(), 1u);
        EXPECT_EQ(probe_.Of(tag)[0].alpha, 150);
        EXPECT_NE(probe_.Of(tag)[0].flags & drawflag::kAlpha, 0u);
    }
    EXPECT_EQ(probe_.Of(20)[0].flags & drawflag::kAlpha, 0u) << "the route description after it is not pulsed";
    DrawParam half;
    InitDrawParam(half);
    half.flags = drawflag::kAlpha;
    half.alpha = 128;
    Draw("KZFK_Jikko_YouseiB_Parameter", SkillRouteParts(), &half);
    EXPECT_EQ(probe_.Of(10)[0].alpha, 75) << "150 x 128 / 256";
    EXPECT_EQ(probe_.Of(20)[0].alpha, 128);
}

// A missing second line leaves two line feeds between the first and the third: the third line is drawn two line
// pitches below the first.
TEST_F(IntermissionPanesDrawTest, AMissingDescriptionLineLeavesAnEmptyLine) {
    std::vector<float> tops;
    EXPECT_EQ(Lines(Draw("KZFK_Jikko_YouseiB_Parameter", SkillRouteParts()), &tops).size(), 3u);
    ASSERT_EQ(tops.size(), 3u);
    const float pitch = tops[1] - tops[0];
    ASSERT_GT(pitch, 0.0f);
    view_.selectedLines[1] = nullptr;
    tops.clear();
    EXPECT_EQ(Lines(Draw("KZFK_Jikko_YouseiB_Parameter", SkillRouteParts()), &tops),
              (std::vector<std::u32string>{U"first", U"third"}));
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_NEAR(tops[1] - tops[0], 2.0f * pitch, 1e-4f);
}

// A description of 3000 bytes (1000 three-byte characters) is cut to the whole characters that fit the buffer.
TEST_F(IntermissionPanesDrawTest, ALongDescriptionIsDrawnCutAtAWholeCharacter) {
    std::string longLine;
    for (int i = 0; i < 1000; ++i) longLine += "\xE3\x81\x82";
    view_.selectedLines[0] = longLine.c_str();
    const std::vector<texttest::DrawnGlyph> glyphs = Draw("KZFK_Jikko_YouseiB_Parameter", SkillRouteParts());
    ASSERT_FALSE(glyphs.empty());
    EXPECT_EQ(texttest::DrawnText(glyphs), std::u32string(1023 / 3, U'\u3042'));
}

// No program selected (kind 38), or a kind not open: no text, while the image and elements 2 to 4 still draw.
TEST_F(IntermissionPanesDrawTest, NoDescriptionForNoneOrAClosedKind) {
    struct Case {
        int32_t kind;
        bool open;
    };
    for (const Case& c : {Case{kNoSkillProgram, true}, Case{5, false}}) {
        SCOPED_TRACE(c.kind);
        view_.selectedKind = c.kind;
        view_.selectedOpen = c.open;
        EXPECT_TRUE(Draw("KZFK_Jikko_YouseiB_Parameter", SkillRouteParts()).empty());
        EXPECT_EQ(probe_.Tags(), (std::vector<int32_t>{30, 32, 33, 34}));
    }
}

// The top page runs every element of its target part in order with the "Start" glyph (1, 1, 12, 1) and no callback
// table, and leaves the text style alone.
TEST_F(IntermissionPanesDrawTest, TheStartGlyphRunsEveryElementOfItsPart) {
    SetTextShadow(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13);
    SetTextSize(40, 41, 42, 43);
    Draw("KZFK_HERO_SetUp_WAKU_TOP_cov", HeroSetUpTopParts());
    EXPECT_EQ(probe_.Tags(), (std::vector<int32_t>{40, 41, 43, 42}))
        << "an element's own callback number finds no table";
    for (const testsupport::ProbeDraw& draw : probe_.draws) {
        EXPECT_TRUE(draw.keyed);
        EXPECT_EQ(draw.key.type, 1);
        EXPECT_EQ(draw.key.elementOffset, 1);
        EXPECT_EQ(draw.key.code, 12);
        EXPECT_EQ(draw.key.a, 1);
    }
    EXPECT_EQ(GetTextStyleState().textWidth, 40.0f);
    EXPECT_EQ(GetTextStyleState().extraFlag, 1);
}

// The birthday window: "Previous" (7) on kind-21 sub-part 0, "Next" (6) on 1. Afterwards the text style is reset with
// the four extras written back, also when the callback's sub-part is of another kind and nothing was drawn.
TEST_F(IntermissionPanesDrawTest, ThePageGlyphsLeaveTheTextStyleResetWithItsExtras) {
    for (const char* layout : {"KZFK_HERO_SetUp_WAKU_BirthDay", "BIRTHDAY_ON_A_PROGRAM"}) {
        SCOPED_TRACE(layout);
        SetTextShadow(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13);
        SetTextSize(40, 41, 42, 43);
        SetTextColorIndex(3);
        Draw(layout, HeroSetUpBirthdayParts());
        if (layout == std::string("KZFK_HERO_SetUp_WAKU_BirthDay")) {
            ASSERT_EQ(probe_.Tags(), (std::vector<int32_t>{50, 51}));
            EXPECT_EQ(probe_.draws[0].key.code, 7);
            EXPECT_EQ(probe_.draws[1].key.code, 6);
            for (const testsupport::ProbeDraw& draw : probe_.draws) {
                EXPECT_EQ(draw.key.type, 1);
                EXPECT_EQ(draw.key.elementOffset, 1);
                EXPECT_EQ(draw.key.a, 1);
            }
        } else {
            EXPECT_TRUE(probe_.draws.empty());
        }
        const TextStyleState& s = GetTextStyleState();
        const TextStyleState fresh;
        EXPECT_EQ(s.extraSizes, (std::array<float, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
        EXPECT_EQ(s.extraFlag, 1);
        EXPECT_EQ(s.extraBytes, (std::array<uint8_t, 5>{9, 10, 11, 12, 13}));
        EXPECT_EQ(s.textWidth, fresh.textWidth);
        EXPECT_EQ(s.textLineSpacing, fresh.textLineSpacing);
        EXPECT_EQ(s.paletteIndex, fresh.paletteIndex);
        EXPECT_EQ(s.paletteColor, GetTextPalette()[0]);
    }
}

}  // namespace
