// Draw programs with pointer data: digit numbers, gauges, pips, ranks, the program table's empty and missing ids,
// and the button icon for every device family.
#include "draw2d/skin/program_fixture.h"

#include "app/input/input_manager.h"
#include "draw2d/text/text_style.h"

#include <gtest/gtest.h>

namespace draw2dtest {
namespace {

using skintest::BasicBuilder;
using skintest::Quad;
using skintest::SkinBuilder;

// Draws program parts whose user data is a plain number, an array or a key item, and reads the
// result back from the recorded draws. A test builds a skin, binds it, fills a DrawParam, clears
// the recorder and draws a program row; quads are then told apart by colour or position, and
// digits by the slot they land in. Several tests also check the DrawParam afterwards, because a
// program borrows its fields while drawing and callers reuse it. Program 36 differs and leaves its
// rectangle flags set.
TEST_F(SkinProgramTest, DigitNumbersInSlots) {
    SkinBuilder b = BasicBuilder();
    const uint16_t group = DigitGroup(b);
    DigitProgram(b, group, 4);
    DigitProgram(b, group, 3);
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    struct Case {
        int program;
        int32_t value;
        uint32_t flags;
        const char* shown;
    };
    // Unused slots stay blank. 42 in four slots gives __42; the minus stands right before the
    // first digit, or at the front with leading zeros, as in -05. 12345 does not fit three slots
    // and is held at 999.
    const Case cases[] = {
        {0, 42, 0, "__42"},       {0, 42, drawflag::kLeadingZeros, "0042"}, {0, -42, 0, "_-42"},
        {0, 42, drawflag::kDashes, "----"}, {0, 42, drawflag::kQuestionMarks, "????"}, {0, 0, 0, "___0"},
        {1, 12345, 0, "999"},     {1, -5, drawflag::kLeadingZeros, "-05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " flags " + std::to_string(c.flags));
        DrawParam param;
        param.flags = c.flags;
        // The number itself travels in the pointer and must not be dereferenced. Going through
        // intptr_t keeps the sign of -42 on a 64-bit build.
        param.userData = reinterpret_cast<void*>(static_cast<intptr_t>(c.value));
        recorder.Clear();
        skin->DrawProgramRow(c.program, &param);
        EXPECT_EQ(Slots(c.program == 0 ? 4 : 3), c.shown);
        EXPECT_EQ(param.flags, c.flags);
    }
}

TEST_F(SkinProgramTest, DigitRunDrawsOneStepApartFromTheFirstDigit) {
    SkinBuilder b = BasicBuilder();
    DigitProgram(b, DigitGroup(b), 4);
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    DrawParam param;
    param.flags = programflag::kBit27;
    param.userData = reinterpret_cast<void*>(static_cast<intptr_t>(-42));
    recorder.Clear();
    skin->DrawProgramRow(0, &param);
    EXPECT_EQ(Slots(4), "_-42");
    // The run moves x from digit to digit, so x must be back at its start for the caller's next
    // draw.
    EXPECT_EQ(param.x, 0.0f);
}

TEST_F(SkinProgramTest, GaugesWithAnEmptyHpBarAndTheLowValueColour) {
    SkinBuilder b = BasicBuilder();
    const uint16_t gauges = GaugeProgram(b).gauges;
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    // HP, maximum HP, EN and maximum EN, in that order. A bar from -0.5 to 0.5 ends at -0.5 + 150
    // / 200 = 0.25 for the EN; an HP of 0 folds it onto its left edge.
    std::array<int32_t, 4> values = {0, 5000, 150, 200};
    DrawParam param;
    param.userData = values.data();
    recorder.Clear();
    skin->DrawProgramRow(gauges, &param);
    std::vector<testsupport::RecordedDraw2D> bars, red;
    for (const auto& d : recorder.draws) {
        if (d.vertices.empty()) continue;
        if (d.vertices[0].color == kBarColor) bars.push_back(d);
        if (d.vertices[0].color == 0xff0000ffu) red.push_back(d);
    }
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_FLOAT_EQ(bars[0].vertices[1].x, -0.5f);  // empty: the right edge at the left
    EXPECT_FLOAT_EQ(bars[1].vertices[1].x, -0.5f);
    EXPECT_FLOAT_EQ(bars[2].vertices[1].x, 0.25f);  // 150 / 200
    EXPECT_EQ(red.size(), 1u);                       // the one "0" of the HP, in colour table entry 1
    EXPECT_EQ(param.userData, values.data());
    EXPECT_EQ(param.flags, 0u);
}

TEST_F(SkinProgramTest, PipsFullHalfAndEmpty) {
    SkinBuilder b = BasicBuilder();
    // The three groups must be built one after another: the program picks a look by its distance
    // from the group that the sub-part names.
    const uint16_t empty = b.PartGroup(b.Elements({Quad(b, 0, 0, 0.01f, 0.01f, 0xff000001u)}));
    b.PartGroup(b.Elements({Quad(b, 0, 0, 0.01f, 0.01f, 0xff000002u)}));
    b.PartGroup(b.Elements({Quad(b, 0, 0, 0.01f, 0.01f, 0xff000003u)}));
    std::vector<std::array<int, 2>> elements = {{16, b.SubPart(0, 0, 20, empty)}};
    for (int i = 0; i < 11; ++i) elements.push_back({16, b.SubPart(0.1f * (i + 1), 0, 20, empty)});
    const uint16_t pips = b.ProgramPart(b.Elements(elements), 30, 0);
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    DrawParam param;
    // The low byte counts full pips, and the next byte is the count up to which half pips go: 3
    // full, then 5 - 3 = 2 half, then 5 empty. The leading 0 is element 0. Eleven draws come from
    // twelve elements, so the last one shows nothing.
    param.userData = reinterpret_cast<void*>(static_cast<intptr_t>(3 | (5 << 8)));
    recorder.Clear();
    skin->DrawProgramRow(pips, &param);
    std::string shown;
    for (const auto& d : recorder.draws) shown += static_cast<char>('0' + (d.vertices[0].color & 0xff) - 1);
    EXPECT_EQ(shown, "0" "222" "11" "00000");
}

TEST_F(SkinProgramTest, TerrainRanksShowTheirSystemTexts) {
    const std::u32string codes = U"SABCD-";
    LoadRankTexts(codes);
    SkinBuilder b = BasicBuilder();
    b.colors[0] = 0xffffffffu;  // the slots' palette colour
    std::vector<std::array<int, 2>> slots;
    for (int i = 0; i < 4; ++i) {
        contentkit::SkinTextParams text;
        text.x = 0.1f * i;
        slots.push_back({14, b.Text(text)});
    }
    const uint16_t ranks = b.ProgramPart(b.Elements(slots), 13, 0);
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    // A rank indexes codes: 2 is B, 0 is S, 5 is the bar and 4 is D. With four slots the fifth
    // value is not shown.
    std::array<uint8_t, 5> values = {2, 0, 5, 4, 0};
    DrawParam param;
    param.flags = drawflag::kNoOutline;
    param.userData = values.data();
    recorder.Clear();
    skin->DrawProgramRow(ranks, &param);
    const auto glyphs = texttest::DrawnGlyphs(recorder, codes);
    EXPECT_EQ(texttest::DrawnText(glyphs), U"BS-D");
    ASSERT_EQ(glyphs.size(), 4u);
    // Rank 5 at half the alpha of the others.
    EXPECT_NEAR(static_cast<double>(glyphs[2].color >> 24), static_cast<double>(glyphs[3].color >> 24) / 2, 1.0);
    EXPECT_EQ(glyphs[0].color, glyphs[3].color);
    // Without user data all four show the bar at half alpha.
    param.userData = nullptr;
    recorder.Clear();
    skin->DrawProgramRow(ranks, &param);
    EXPECT_EQ(texttest::DrawnText(texttest::DrawnGlyphs(recorder, codes)), U"----");
    DestroyFontManager();
}

TEST_F(SkinProgramTest, EmptyEntriesRunTheirElementsAndUnknownIdsDrawNothing) {
    SkinBuilder b = BasicBuilder();
    // Three programs share this run, so a difference in what is drawn comes from the program id
    // alone.
    const auto run = b.Elements({Quad(b, 0, 0, 0.1f, 0.1f, 0xffffffffu)});
    b.ProgramPart(run, 24, 0);
    b.ProgramPart(run, 40, 0);
    b.ProgramPart(run, 36, 0);
    b.Name(1, "FULL", 2);
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    DrawParam param;
    recorder.Clear();
    skin->DrawProgramRow(0, &param);
    EXPECT_EQ(recorder.draws.size(), 1u);
    skin->DrawProgramRow(1, &param);
    // The recorder is not cleared in between: the count still being 1 means that program 40 drew
    // nothing.
    EXPECT_EQ(recorder.draws.size(), 1u);
    // Program 36: every quad covers the whole screen.
    skin->DrawProgramByName("FULL", &param);
    ASSERT_EQ(recorder.draws.size(), 2u);
    EXPECT_FLOAT_EQ(recorder.draws[1].vertices[0].x, -10.0f);
    EXPECT_EQ(param.flags, drawflag::kRectX | drawflag::kRectY);
}

TEST_F(SkinProgramTest, ButtonIconsForEveryDeviceFamily) {
    SkinBuilder b = BasicBuilder();
    // Program part 0 is the icon part; dictionary 1 needs 12 names for positions 9 to 11.
    const uint16_t p = b.PointC(0, 0, 0, 0);
    b.PointC(0.1f, 0.1f, 16, 16);
    contentkit::SkinImageParams params;
    const auto run = b.Elements({{7, b.Image(7, p, 2, params)}});
    b.ProgramPart(run, 34, 0);
    const uint16_t button = b.ProgramPart(b.Elements({}), 33, 0);
    // All twelve names lead to record 0, the icon part, so whichever position a device family
    // picks ends there.
    for (int i = 0; i < 12; ++i) b.Name(1, "P" + std::to_string(i), 0);
    KZT_Skin* skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    InputManager& input = GetInputManager();
    const InputDeviceFamily saved = input.activeFamily;
    for (int family = 0; family <= 6; ++family) {
        SCOPED_TRACE(family);
        input.activeFamily = static_cast<InputDeviceFamily>(family);
        SkinKeyItem item;
        item.code = 49;
        DrawParam param;
        param.userData2 = &item;
        recorder.Clear();
        skin->DrawProgramRow(button, &param);
        ASSERT_EQ(recorder.draws.size(), 1u);
        EXPECT_EQ(recorder.draws[0].fragmentProgram, 2);
        // The override texture's corners.
        EXPECT_FLOAT_EQ(recorder.draws[0].vertices[3].u, 1.0f);
        EXPECT_EQ(param.overrideGroup, nullptr);
    }
    input.activeFamily = saved;
}

}  // namespace
}  // namespace draw2dtest
