// Text and number slots: styles from the records, fitting by the width dictionary, text columns, numbers with
// placeholders and signs.
#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin_fixture.h"
#include "draw2d/text/text_fixture.h"

#include "contentkit/text_block_writer.h"
#include "draw2d/text/text_style.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace draw2dtest {
namespace {

using skintest::BasicBuilder;
using skintest::SkinBuilder;

// The fake atlas is loaded with this string and Drawn() reads the glyphs back with it, so both
// must use the same one. Each character that the tests expect to see drawn is in it.
const std::u32string kTextCodes = U"0123456789+-?\u00B1ABCDJPENKRTWLong name";

// Each test starts with a bound skin that has one text slot, one number slot and a sub-part over
// the number slot. Style state is reached through free functions and outlives a test, so it is
// reset both before and after.
class SkinTextTest : public Draw2DTest {
protected:
    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kTextCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        SkinBuilder b = BasicBuilder();
        // The screen is 1920 wide, as the pixel test shows with 0 at 960, and 1920 / 1280 gives
        // the 1.5.
        b.designWidth = 1280;  // scale 1.5
        contentkit::SkinTextParams text;
        text.columns = {"JP", "EN", "KR", "TW"};
        text.x = -0.5f;
        text.y = -0.5f;
        text.outlineBits = 0x20 | 9;
        text.styleBits = 0x20;  // proportional for columns other than 1
        // The spacing is this percentage of the glyph width 20: 50 x 0.01 x 20 = 10. Column 1
        // takes its own value from the next line.
        text.proportional = 50;
        text.proportionalColumn1 = -10;
        text.palette = 5;
        textSlot = b.Text(text);
        contentkit::SkinNumberParams number;
        number.digits = 3;
        number.signBits = 1;
        number.x = 0.1f;
        numberSlot = b.Number(number);
        // The same number slot is reached directly as kind 15 and through this sub-part as kind
        // 16.
        const uint16_t sub = b.SubPart(0.2f, 0, 15, numberSlot);
        b.PartGroup(b.Elements({{15, numberSlot}, {16, sub}}));
        skin = skintest::Bind(b);
        // A fatal failure in SetUp keeps the test body from running, so the tests use skin without
        // checking it again.
        ASSERT_NE(skin, nullptr);
        // The 240 of W3 over the 300 of "Long name" is the factor 0.8 that the first test expects.
        const std::vector<contentkit::TextBlockEntry> widths = {{"W3", {}, {0, 3, 240, 0}},
                                                                {"Long name", {}, {300, 0, 0, 3}}};
        const std::vector<uint8_t> block = contentkit::BuildTextBlock(widths);
        GetSkinManager()->LoadWidthDictionary(block.data(), static_cast<uint32_t>(block.size()));
    }
    // Takes things down in the reverse order: the skin first, then the fonts and the styles, and
    // the base fixture last.
    void TearDown() override {
        skintest::Unbind();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }
    // Gives the text of all glyphs recorded since the last Clear(), so a test clears the recorder
    // before the draw it wants to check.
    std::u32string Drawn() { return texttest::DrawnText(texttest::DrawnGlyphs(recorder, kTextCodes)); }

    // Set by Bind. The font table test binds a second skin and points this at it.
    KZT_Skin* skin = nullptr;
    uint16_t textSlot = 0, numberSlot = 0;
    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(SkinTextTest, AStringInTheWidthDictionaryIsSqueezedAndTheFitClearedAfterwards) {
    DrawParam param;
    param.flags = drawflag::kNoOutline;
    SkinRecord text = skin->GetPart(14, textSlot);
    recorder.Clear();
    // The style state keeps the values of the last draw, so the squeezed width can still be read
    // after the call, when the fit in param is already gone.
    skin->DrawTextRecord("Long name", text, &param);
    // Text glyph width 20 x 0.8, truncated, then x 1.5.
    EXPECT_FLOAT_EQ(GetTextStyleState().textWidth, 16.0f * 1.5f);
    // Only the width is squeezed; the height stays 30 x 1.5 = 45.
    EXPECT_FLOAT_EQ(GetTextStyleState().textHeight, 30.0f * 1.5f);
    EXPECT_EQ(param.flags, drawflag::kNoOutline);
    EXPECT_EQ(param.fitScale, 1.0f);
    EXPECT_EQ(Drawn(), U"Long name");
    // Not in the dictionary: unsqueezed, and the fit still cleared.
    param.flags = drawflag::kFitWidth;
    // A fit left by the caller still counts for this one draw, giving 20 x 0.5 = 10, and is then
    // set back to 1.
    param.fitScale = 0.5f;
    skin->DrawTextRecord("AB", text, &param);
    EXPECT_EQ(param.flags & drawflag::kFitWidth, 0u);
    EXPECT_EQ(param.fitScale, 1.0f);
    EXPECT_FLOAT_EQ(GetTextStyleState().textWidth, 10.0f * 1.5f);  // trunc(20 x 0.5) during the draw
    EXPECT_FALSE(skin->FitTextByWidthTable("AB", &param));
}

TEST_F(SkinTextTest, OutlineProportionalSpacingAndTextColumns) {
    DrawParam param;
    param.flags = drawflag::kNoOutline;
    SkinRecord text = skin->GetPart(14, textSlot);
    struct Case {
        int column;
        const char32_t* drawn;
        int proportional;
        float spacing;
    };
    // Column 1 alone has proportional off, yet its spacing is still set, from the value -10; the
    // other columns share the 10 that comes from 50.
    for (const Case& c : {Case{0, U"JP", 1, 10.0f}, Case{1, U"EN", 0, -1.0f}, Case{2, U"KR", 1, 10.0f},
                          Case{3, U"TW", 1, 10.0f}}) {
        skin->textColumn = c.column;
        recorder.Clear();
        skin->ApplyTextRecordStyle(text, &param);
        // With a null string the slot draws its own text for the current column, such as "KR" for
        // column 2.
        skin->DrawTextPart(text, &param, 0, 0, nullptr);
        EXPECT_EQ(Drawn(), c.drawn);
        EXPECT_EQ(GetTextStyle().proportional, c.proportional);
        // Truncated after the float product: -10 x 0.01 x 20 is just above -2.
        EXPECT_FLOAT_EQ(GetTextStyle().proportionalSpacing, c.spacing);
    }
    // Outline index 9: opaque black whatever the colour override; the palette colour from entry 5.
    param.flags = drawflag::kColorOverride;
    // The override reaches the base colour unchanged, with its alpha of 0x11, and does not touch
    // the outline.
    param.colorOverride = 0x11223344u;
    skin->ApplyTextRecordStyle(text, &param);
    EXPECT_EQ(GetTextStyle().outlineColor, 0xff000000u);
    EXPECT_EQ(GetTextStyleState().outline, 1);
    EXPECT_EQ(GetTextStyleState().baseColor, 0x11223344u);
    // No outline with flag 0x80000; a maximum width with 0x200000.
    param.flags = drawflag::kNoOutline | drawflag::kMaxWidth;
    param.maxTextWidth = 0.75f;
    skin->ApplyTextRecordStyle(text, &param);
    EXPECT_EQ(GetTextStyleState().outline, 0);
    EXPECT_FLOAT_EQ(GetTextStyle().maxWidth, 0.75f);
    // maxTextWidth still holds 0.75 here; without the flag it is ignored and the limit goes back
    // to 0.
    param.flags = 0;
    skin->ApplyTextRecordStyle(text, &param);
    EXPECT_FLOAT_EQ(GetTextStyle().maxWidth, 0.0f);
}

// Zero has two forms: through the sub-part call it becomes three dashes, as many as the slot has
// digits, while the record call writes it with a plus-minus sign. Other values get a plus or a
// minus in front.
TEST_F(SkinTextTest, NumbersWithDashesAndSigns) {
    DrawParam param;
    SkinRecord part = skin->GetPart(20, 0);
    recorder.Clear();
    skin->DrawNumberSubPartZero(0, part, 0, &param);
    EXPECT_EQ(Drawn(), U"---");
    // The placeholder draw leaves no flag behind in param, which the draws below use again.
    EXPECT_EQ(param.flags, 0u);
    recorder.Clear();
    skin->DrawNumberSubPartZero(7, part, 0, &param);
    EXPECT_EQ(Drawn(), U"+7");
    recorder.Clear();
    skin->DrawNumberRecord(0, skin->GetPart(15, numberSlot), &param);
    EXPECT_EQ(Drawn(), U"\u00B10");
    recorder.Clear();
    skin->DrawNumberRecord(-3, skin->GetPart(15, numberSlot), &param);
    EXPECT_EQ(Drawn(), U"-3");
    // A sub-part of another kind, or a null one, draws nothing.
    recorder.Clear();
    skin->DrawNumberPart(5, nullptr, &param);
    skin->DrawNumberPart(5, skin->GetPart(14, textSlot), &param);
    EXPECT_EQ(Drawn(), U"");
}

// Font 5 does not exist in a table of one, so each way of drawing has to stop by itself. An empty
// result means something only because the same way has just drawn text with the good slot.
TEST_F(SkinTextTest, ASlotWhoseFontIsPastTheFontTableDrawsNothing) {
    // The same slots as the fixture's, then copies that name font 5 of a table of one.
    SkinBuilder b = BasicBuilder();
    contentkit::SkinTextParams text;
    text.columns = {"JP", "EN", "KR", "TW"};
    const uint16_t goodText = b.Text(text);
    // Adding the same parameters again makes a second record that differs from the first only in
    // its font.
    text.font = 5;
    const uint16_t badText = b.Text(text);
    contentkit::SkinNumberParams number;
    number.digits = 2;
    number.outlineBits = 0x40;  // static: the interpreter draws its stored value
    number.value = 42;
    const uint16_t goodNumber = b.Number(number);
    number.font = 5;
    const uint16_t badNumber = b.Number(number);
    const uint16_t goodTextSub = b.SubPart(0, 0, 14, goodText);
    const uint16_t badTextSub = b.SubPart(0, 0, 14, badText);
    const uint16_t goodNumberSub = b.SubPart(0, 0, 15, goodNumber);
    const uint16_t badNumberSub = b.SubPart(0, 0, 15, badNumber);
    const uint16_t goodGroup = b.PartGroup(b.Elements({{14, goodText}, {15, goodNumber}}));
    const uint16_t badGroup = b.PartGroup(b.Elements({{14, badText}, {15, badNumber}}));
    // This replaces the fixture's skin, so textSlot and numberSlot no longer apply; the indexes
    // returned by b are used instead.
    skin = skintest::Bind(b);
    ASSERT_NE(skin, nullptr);
    // Column 1 makes the interpreter draw "EN", followed by the stored 42.
    skin->textColumn = 1;
    DrawParam param;
    param.flags = drawflag::kNoOutline;
    // Every way of drawing a slot, each first with the good slot (which leaves its style set) and then with the
    // bad one.
    struct Way {
        const char* name;
        // Each way is given all five indexes and uses only the ones it needs, so one loop can call
        // them all alike.
        std::function<void(uint16_t textSlotIndex, uint16_t textSub, uint16_t numberSlotIndex, uint16_t numberSub,
                           uint16_t group)>
            draw;
        const char32_t* drawn;
    };
    const Way ways[] = {
        {"text record", [&](uint16_t t, uint16_t, uint16_t, uint16_t, uint16_t) {
             skin->DrawTextRecord("AB", skin->GetPart(14, t), &param);
         }, U"AB"},
        {"text sub-part", [&](uint16_t, uint16_t ts, uint16_t, uint16_t, uint16_t) {
             skin->DrawTextPartFormatted("CD", skin->GetPart(16, ts), &param, 0);
         }, U"CD"},
        {"number sub-part", [&](uint16_t, uint16_t, uint16_t, uint16_t ns, uint16_t) {
             skin->DrawNumberPart(17, skin->GetPart(16, ns), &param);
         }, U"17"},
        {"number sub-part in a text's colours", [&](uint16_t t, uint16_t, uint16_t, uint16_t ns, uint16_t) {
             // This way needs two slots, one for the number and one for the colours; in the bad
             // call both have font 5.
             skin->DrawNumberPartStyled(18, skin->GetPart(16, ns), skin->GetPart(14, t), &param);
         }, U"18"},
        {"number record", [&](uint16_t, uint16_t, uint16_t n, uint16_t, uint16_t) {
             skin->DrawNumberRecord(19, skin->GetPart(15, n), &param);
         }, U"19"},
        {"interpreter", [&](uint16_t, uint16_t, uint16_t, uint16_t, uint16_t g) { skin->DrawPartGroup(g, &param); },
         U"EN42"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        recorder.Clear();
        way.draw(goodText, goodTextSub, goodNumber, goodNumberSub, goodGroup);
        EXPECT_EQ(Drawn(), way.drawn);
        recorder.Clear();
        // The style of the good draw is still set at this point, so a draw that merely skipped
        // setting its style would go on with that one and be caught here.
        way.draw(badText, badTextSub, badNumber, badNumberSub, badGroup);
        EXPECT_EQ(Drawn(), U"");
    }
}

// Damaged layout data may place a slot anywhere: its pixel is clamped to the int32_t range, NaN taken as 0.
TEST_F(SkinTextTest, PixelsOfAnyCoordinateAreClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // On a 1920 x 1080 screen, -1 is the left or top edge and 0 the centre: 0.5 gives (0.5 + 1) x
    // 960 = 1440 and (0.5 + 1) x 540 = 810. The large values pass the int32_t range once scaled,
    // and converting such a float to an integer is undefined in C++, so the clamp must come before
    // the conversion.
    const struct {
        float in;
        int32_t x, y;
    } cases[] = {
        {0.0f, 960, 540},
        {-1.0f, 0, 0},
        {0.5f, 1440, 810},
        {nan, 0, 0},
        {-1.23695e+11f, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()},
        {1e30f, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
        {-inf, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SkinPixelX(c.in), c.x) << c.in;
        EXPECT_EQ(SkinPixelY(c.in), c.y) << c.in;
    }
    // Drawn from a position like that, the slots draw without a fault.
    for (const float x : {nan, 1e30f, -1.23695e+11f}) {
        DrawParam param;
        param.x = x;
        param.y = x;
        // The text is given here, so the draw does not depend on the current column. No
        // expectation follows: the loop checks only that both calls return.
        skin->DrawTextPart(skin->GetPart(14, textSlot), &param, 0, 0, "JP");
        skin->DrawNumberRecord(7, skin->GetPart(15, numberSlot), &param);
    }
}

}  // namespace
}  // namespace draw2dtest
