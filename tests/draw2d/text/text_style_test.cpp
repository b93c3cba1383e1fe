// The text front end: numbers, colours, sizes and measuring through the recording context, and one outlined,
// slanted, centred two-line text drawn into an off-screen target and compared pixel by pixel.
#include "draw2d/draw2d_fixture.h"
#include "draw2d/text/text_fixture.h"

#include "draw2d/text/text_style.h"
#include "draw2d/text/text_style_presets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace draw2dtest {
namespace {

using texttest::DrawnGlyph;
using texttest::DrawnGlyphs;
using texttest::DrawnText;

// Sets the global text style, draws or measures a text, and checks the quads, style fields, widths
// or pixels that result. Most tests read quads from a recording context and turn them back into
// characters with the code list below, which must therefore hold the plus-minus sign used by the
// number cases. The style, its saved state and the font manager are global, so the fixture resets
// them around every test. The recorder keeps its draws until it is cleared, so a test that draws
// again clears it first. The pixel fixture swaps in solid glyphs and reads a real render target
// instead.
const std::u32string kStyleCodes = [] {
    std::u32string codes;
    for (char32_t c = 0x20; c < 0x7F; ++c) codes += c;
    return codes + U"\u00B1\u2026\u25A0\u3000";
}();

// Screen coordinates run from -1 to 1, so 1920 pixels share 2 units and one pixel is 2 / 1920 = 1
// / 960 wide. Vertical distances divide by 540 instead.
constexpr float kStylePixel = 1.0f / 960.0f;

class TextStyleTest : public Draw2DTest {
protected:
    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kStyleCodes);
        // Two separate globals are reset: the state behind the SetText calls and the style object
        // used for drawing. Leaving out either would let one test's settings reach the next.
        ResetTextStyle();
        GetTextStyle().Reset();
    }
    void TearDown() override {
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }

    std::vector<DrawnGlyph> Drawn() { return DrawnGlyphs(recorder, kStyleCodes); }

    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(TextStyleTest, NumbersWithSignsLeadingZerosAndPlaceholders) {
    struct Case {
        int32_t value, signMode, placeholder, digits;
        bool leadingZeros;
        std::u32string drawn;
    };
    // Mode 0 signs negatives only, mode 1 also marks zero with plus-minus and positives with plus,
    // and mode 2 gives zero a plus. The digit count pads only when leading zeros are on, and the
    // minus comes on top of it: -42 with 4 digits is -0042. Placeholders 1 and 2 repeat their
    // character once per digit, and 3 draws nothing.
    const std::vector<Case> cases = {
        {0, 0, 0, 4, false, U"0"},
        {0, 1, 0, 4, false, U"\u00B10"},
        {0, 2, 0, 4, false, U"+0"},
        {-7, 0, 0, 4, false, U"-7"},
        {-7, 1, 0, 4, false, U"-7"},
        {-7, 2, 0, 4, false, U"-7"},
        {42, 1, 0, 4, false, U"+42"},
        {42, 0, 0, 4, true, U"0042"},
        {-42, 0, 0, 4, true, U"-0042"},
        {1, 0, 0, 20, true, U"0000000000000001"},  // 16 digits at most
        {5, 0, 1, 3, false, U"---"},
        {5, 0, 2, 3, false, U"???"},
        {5, 0, 3, 3, false, U""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " sign " + std::to_string(c.signMode) + " placeholder " +
                     std::to_string(c.placeholder));
        // Leading zeros are a field of the style, not an argument, so the value stays set until
        // changed and has to be written for every case.
        GetTextStyle().leadingZeros = c.leadingZeros ? 1 : 0;
        recorder.Clear();
        DrawNumberText(c.value, 100, 100, 0, 0, c.signMode, c.placeholder, c.digits);
        EXPECT_EQ(DrawnText(Drawn()), c.drawn);
    }
    // Right-aligned: the last digit ends at x.
    GetTextStyle().leadingZeros = 0;
    recorder.Clear();
    DrawNumberText(123, 960, 100, 1, 0, 0, 0, 3);
    const std::vector<DrawnGlyph> glyphs = Drawn();
    ASSERT_EQ(glyphs.size(), 3u);
    // 960 is the middle of the 1920-pixel screen, which is 0 in screen units, so the right edge of
    // the 3 must land there.
    EXPECT_NEAR(glyphs.back().right, 0.0f, 1e-5f);
}

TEST_F(TextStyleTest, PaletteIndexOutsideThePaletteKeepsTheColour) {
    const uint32_t first = SetTextColorIndex(1);
    // Just below and just above the valid range, then both ends of int16_t. Each call must return
    // the colour chosen by index 1, and 23 is still accepted afterwards.
    for (const int16_t index : {int16_t{-1}, int16_t{24}, int16_t{32767}, int16_t{-32768}}) {
        EXPECT_EQ(SetTextColorIndex(index), first) << index;
    }
    EXPECT_EQ(SetTextColorIndex(23), GetTextPalette()[23]);
}

TEST_F(TextStyleTest, ColoursSizesAndTheOutlineOfAtlasTwo) {
    SetTextColorIndex(1);
    // White at alpha 0x80 does not replace the palette colour, it is combined with it. Red is the
    // lowest byte of the packed value, and the alpha of 128 arrives as 127.
    SetTextColor(0x80FFFFFFu);
    DrawTextWithFlags("A", 0, 0, 0, 0);
    std::vector<DrawnGlyph> glyphs = Drawn();
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].color, 233u | 106u << 8 | 71u << 16 | 127u << 24);

    ResetTextStyle();
    // Fractions are cut, not rounded: 12.9 gives glyphs 12 pixels wide, set 12 pixels apart.
    SetTextSize(12.9f, 12.9f, 12.9f, 0);
    recorder.Clear();
    DrawTextWithFlags("AB", 0, 0, 0, 0);
    glyphs = Drawn();
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_NEAR(glyphs[0].right - glyphs[0].x, 12 * kStylePixel, 1e-6f);
    EXPECT_NEAR(glyphs[1].x - glyphs[0].x, 12 * kStylePixel, 1e-6f);

    SetTextOutline(1);
    // One outline setting, two results: atlas 0 draws eight outline quads and the glyph, nine in
    // all, while atlas 2 draws the glyph alone.
    for (int32_t atlas : {0, 2}) {
        SCOPED_TRACE(atlas);
        GetTextStyle().atlasIndex = atlas;
        recorder.Clear();
        DrawTextWithFlags("A", 0, 0, 0, 0);
        EXPECT_EQ(Drawn().size(), atlas == 2 ? 1u : 9u);
    }
}

// Positions and sizes past the pixel range (from damaged layout data) stay on their side of the screen instead of
// wrapping to the other; NaN counts as 0.
TEST_F(TextStyleTest, PixelsPastTheInt32RangeStayOnTheirSide) {
    const float inf = std::numeric_limits<float>::infinity();
    // 2147483648 is one more than int32_t can hold, 1.46475e+19 is also beyond int64_t, and
    // infinity has no integer form. Passing the value as x and its negative as y covers both
    // directions in one call.
    for (const float far : {2147483648.0f, 1.46475e+19f, inf}) {
        SCOPED_TRACE(far);
        TextStyle& style = GetTextStyle();
        DrawTextWithStyle(style, "A", far, -far, 0, 0);
        EXPECT_GT(style.x, 1e6f);
        EXPECT_LT(style.y, -1e6f);
    }
    DrawTextWithStyle(GetTextStyle(), "A", std::numeric_limits<float>::quiet_NaN(), 0, 0, 0);
    // Pixel 0 is the left edge, which is -1 in screen units.
    EXPECT_EQ(GetTextStyle().x, -1.0f);
    // The measured width is an int32_t, so an enormous glyph must stop at the largest value
    // instead of overflowing.
    SetTextSize(1e30f, 8, 0, 0);
    EXPECT_EQ(MeasureTextWidth("A"), std::numeric_limits<int32_t>::max());
}

TEST_F(TextStyleTest, MeasuringInPixelsAndWithSizesPutBack) {
    SetTextSize(8, 8, 8, 0);
    EXPECT_EQ(MeasureTextWidth("ABC"), 24);
    // The widest line counts, not the sum: CDEF is 4 * 8 = 32, AB only 16.
    EXPECT_EQ(MeasureTextWidth("AB\nCDEF"), 32);
    EXPECT_EQ(MeasureTextWidth(nullptr), 0);
    // Four different values with fractions, all exact in binary, so plain equality shows a size
    // that was rounded, swapped or not put back after the temporary 10-pixel measurement.
    SetTextSize(12.5f, 13.25f, 14.75f, -3.5f);
    EXPECT_EQ(MeasureTextWidthWithSize("ABC", 10, 10, 10, 0), 30);
    const TextStyleState& s = GetTextStyleState();
    EXPECT_EQ(s.textWidth, 12.5f);
    EXPECT_EQ(s.textHeight, 13.25f);
    EXPECT_EQ(s.textCharSpacing, 14.75f);
    EXPECT_EQ(s.textLineSpacing, -3.5f);
}

TEST_F(TextStyleTest, ACentredTextCentresEachLineOnItsOwnWidth) {
    SetTextSize(8, 8, 8, 0);
    DrawTextCentered("AB\nCDEF", 960, 540, 0, 0);
    const std::vector<DrawnGlyph> glyphs = Drawn();
    ASSERT_EQ(DrawnText(glyphs), U"ABCDEF");
    // AB is 16 pixels wide and starts 8 left of the centre, while CDEF is 32 wide and starts 16
    // left. Centring the block as a whole would start both lines at the same x.
    EXPECT_NEAR(glyphs[0].x, -8 * kStylePixel, 1e-6f);
    EXPECT_NEAR(glyphs[2].x, -16 * kStylePixel, 1e-6f);
    EXPECT_NEAR(glyphs[2].y - glyphs[0].y, 8.0f / 540, 1e-6f);
}

TEST_F(TextStyleTest, TheExtrasAreSavedResetAndWrittenBack) {
    // The arguments are all different, so a value restored into the wrong field shows up.
    SetTextShadow(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13);
    SetTextSize(20, 20, 20, 20);
    // Saving also resets the live state: the flag drops to 0 and the width goes from 20 to the
    // default 12. Callers must set their sizes again, because the restore below does not bring the
    // 20 back.
    SaveTextStyleExtras();
    EXPECT_EQ(GetTextStyleState().extraFlag, 0);
    EXPECT_EQ(GetTextStyleState().textWidth, 12);
    SetTextStyleExtraFlag(7);
    SetTextStyleExtraValue(8);
    EXPECT_EQ(GetTextStyleState().extraBytes[0], 8);
    RestoreTextStyleBackup();
    EXPECT_EQ(GetTextStyleState().extraFlag, 1);
    EXPECT_EQ(GetTextStyleState().extraBytes[0], 9);
    EXPECT_EQ(GetTextStyleState().extraSizes[7], 8);
    EXPECT_EQ(GetTextStyleState().textWidth, 12);  // the sizes are not part of the extras
}

// Pixels: a 960 x 544 client on the 960 x 544 virtual screen, one texel a pixel.
class TextPixelTest : public TextStyleTest {
protected:
    void SetUp() override {
        TextStyleTest::SetUp();
        StartLayer(960, 544, 1);
        SetVirtualScreen(0);
        // A fake atlas whose glyphs are solid: every glyph draws its whole quad.
        contentkit::FontAtlas atlas = texttest::FakeAtlas(kStyleCodes);
        // The image is filled before the entry is built, so the header read back below describes
        // the same atlas whose pixels are loaded.
        atlas.image.assign(atlas.image.size(), 0xFF);
        const std::vector<uint8_t> entry = contentkit::BuildFontAtlasEntry(atlas);
        FontAtlasHeader header;
        ASSERT_TRUE(ReadFontAtlasHeader(entry, header));
        LoadPrebuiltAtlas(GetFontManager().atlases[2], -1, header, atlas.image);
        // Blue differs from both the red glyphs and the black outline by a full channel, so the
        // comparison can tell all three apart.
        ClearRenderTarget2D(0, 0, 255, 255);
    }
};

TEST_F(TextPixelTest, AnOutlinedSlantedCentredTwoLineText) {
    constexpr float kSize = 20;
    constexpr float kShear = 6;
    SetTextSize(kSize, kSize, kSize, 0);
    SetTextSlant(kShear);
    SetTextOutline(1);
    SetTextColor(0xFF0000FFu);  // opaque red
    DrawTextCentered("A\nAA", 480, 200, 0, 0);

    // The expected picture: each glyph a parallelogram (top edge moved right by the shear) over its outline, the
    // same shape moved by one pixel in each of eight directions.
    struct Glyph {
        float x, y;
    };
    // Top-left corners before the slant. One 20-pixel glyph centred on 480 starts at 470; two take
    // 40 pixels and start at 460 and 480, one line height lower.
    const std::vector<Glyph> glyphs = {{470, 200}, {460, 220}, {480, 220}};
    auto inside = [&](float px, float py, float dx, float dy) {
        for (const Glyph& g : glyphs) {
            const float top = g.y + dy;
            // The ranges include the top and left edges but not the bottom and right ones, so a
            // point on the border of two neighbours belongs to one of them.
            if (py < top || py >= top + kSize) continue;
            // The shift falls from 6 at the top edge through 3 at half height to 0 at the bottom.
            const float shift = kShear * (1 - (py - top) / kSize);
            const float left = g.x + dx + shift;
            if (px >= left && px < left + kSize) return true;
        }
        return false;
    };
    const std::vector<Pixel> pixels = ReadTexture(GetOffScreenTexture(0));
    ASSERT_EQ(pixels.size(), 960u * 544u);
    int compared = 0;
    int wrong = 0;
    for (int y = 180; y < 260; ++y) {
        for (int x = 430; x < 530; ++x) {
            // Sampled at the pixel centre, where rasterisation decides coverage.
            const float px = x + 0.5f;
            const float py = y + 0.5f;
            Pixel expected = {0, 0, 255, 255};
            // Glyph bodies are tested before any outline, so a pixel covered by both is expected
            // to be red.
            if (inside(px, py, 0, 0)) {
                expected = {255, 0, 0, 255};
            } else {
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if ((dx != 0 || dy != 0) && inside(px, py, static_cast<float>(dx), static_cast<float>(dy))) {
                            expected = {0, 0, 0, 255};
                        }
                    }
                }
            }
            const Pixel actual = pixels[static_cast<std::size_t>(y) * 960 + x];
            ++compared;
            int difference = 0;
            // The largest error among red, green and blue counts; alpha is not compared.
            for (int c = 0; c < 3; ++c) difference = std::max(difference, std::abs(actual[c] - expected[c]));
            if (difference > 64) ++wrong;
        }
    }
    // Edge pixels may fall either way; everything else matches.
    EXPECT_LT(wrong, compared / 40) << wrong << " of " << compared;
    // Nothing is drawn outside the text.
    EXPECT_EQ(pixels[100 * 960 + 100], (Pixel{0, 0, 255, 255}));
}

}  // namespace
}  // namespace draw2dtest

namespace draw2dtest {
namespace {

TEST_F(TextStyleTest, ARectangleInBaseUnitsIsScaledToTheVirtualScreen) {
    const uint32_t color = 0x80402010u;
    struct Case {
        float baseWidth, baseHeight;
        float x0, y0, x1, y1;  // virtual-screen pixels of the 1920 x 1080 screen
    };
    // The scale is the virtual size over the base size. For 1280 x 720 it is 1.5, so x 10 becomes
    // 15 and the far edge (10 + 30) * 1.5 = 60, which shows that 30 and 40 are a size, not a
    // corner. A base of -1 x 0 gives the same result as 1280 x 720.
    for (const Case& c :
         {Case{1280, 720, 15, 30, 60, 90}, Case{-1, 0, 15, 30, 60, 90}, Case{960, 540, 20, 40, 80, 120}}) {
        SCOPED_TRACE(c.baseWidth);
        recorder.Clear();
        DrawRectScaled(10, 20, 30, 40, 0.5f, &color, c.baseWidth, c.baseHeight);
        ASSERT_EQ(recorder.draws.size(), 1u);
        const testsupport::RecordedDraw2D& draw = recorder.draws[0];
        ASSERT_EQ(draw.vertices.size(), 4u);
        EXPECT_EQ(draw.vertices[0].color, color);
        EXPECT_FLOAT_EQ(draw.vertices[0].x, c.x0);
        EXPECT_FLOAT_EQ(draw.vertices[0].y, c.y0);
        EXPECT_FLOAT_EQ(draw.vertices[3].x, c.x1);
        EXPECT_FLOAT_EQ(draw.vertices[3].y, c.y1);
        // The rectangle must leave this flag at 1 for whatever is drawn next.
        EXPECT_EQ(GetGLib()->textured, 1);
    }
}

}  // namespace
}  // namespace draw2dtest
