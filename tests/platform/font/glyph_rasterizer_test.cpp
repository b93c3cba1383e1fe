/*
 * Renders and measures glyphs from the fonts installed on the machine and holds the results
 * against loose bounds and against each other, not against stored pictures, so different fonts can
 * pass. A test opens a rasterizer for a face request, lets it fill a GlyphImage or GlyphMetrics
 * and examines the box, the advance and the coverage bytes. CoverageSum tells how much ink there
 * is and InkCentre where it lies, which turns boldness and slant into simple comparisons. The
 * tests share no state, but they need a scalable Latin font and a CJK font file to be installed.
 */
#include "platform/font/glyph_rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

using plat::font::FaceRequest;
using plat::font::GlyphImage;
using plat::font::GlyphMetrics;
using plat::font::GlyphRasterizer;

// The start value sets the type in which accumulate adds, so the sum is kept in 64 bits. An image
// without coverage gives 0.
uint64_t CoverageSum(const GlyphImage& image) {
    return std::accumulate(image.coverage.begin(), image.coverage.end(), uint64_t{0});
}

// Mean x of the ink in rows [first, last).
double InkCentre(const GlyphImage& image, int first, int last) {
    // Each pixel's x counts by its coverage. A row of 0, 255, 255 gives a sum of 510 and a
    // weighted sum of 765, so the centre is 1.5.
    double sum = 0;
    double weighted = 0;
    for (int y = first; y < last; ++y) {
        for (int x = 0; x < image.metrics.width; ++x) {
            // Rows follow one another without padding, so the row step is the width of the black
            // box and not that of the cell.
            const double v = image.coverage[static_cast<std::size_t>(y * image.metrics.width + x)];
            sum += v;
            weighted += v * x;
        }
    }
    // Rows without ink would divide by zero; they count as centred at 0.
    return sum > 0 ? weighted / sum : 0;
}

// Checks what the glyph cache relies on: the black box sits in the cell, the image matches the box and has ink.
void ExpectPlausibleGlyph(const GlyphImage& image, int32_t height) {
    const GlyphMetrics& m = image.metrics;
    // The bounds scale with the cell. At height 64 the box must be 9 to 128 wide and 17 to 64
    // high, wide enough for thin Latin letters as well as full-width characters.
    EXPECT_GT(m.width, height / 8);
    EXPECT_GT(m.height, height / 4);
    EXPECT_LE(m.width, height * 2);
    EXPECT_LE(m.height, height);
    EXPECT_GT(m.advance, m.width / 2);
    EXPECT_LE(m.advance, height * 2);
    // originY is the distance from the baseline up to the top of the box, so a glyph that stands
    // on the baseline has it above zero.
    EXPECT_GT(m.originY, 0);
    EXPECT_LE(m.originY, height);
    // A failure here leaves just this helper, before the coverage is read with a wrong size; the
    // calling test goes on.
    ASSERT_EQ(image.coverage.size(), static_cast<std::size_t>(m.width * m.height));
    EXPECT_EQ(*std::max_element(image.coverage.begin(), image.coverage.end()), 255);  // solid stems
    // Asks for more ink than one solid row and one solid column together. For a box of 40 by 45
    // that is 255 x 85 = 21675.
    EXPECT_GT(CoverageSum(image), uint64_t{255} * static_cast<uint64_t>(m.width + m.height));
}

TEST(GlyphRasterizer, LatinAndCjkGlyphsRasteriseFromTheirFacesWithPlausibleMetrics) {
    const auto font = GlyphRasterizer::Open(FaceRequest{});
    ASSERT_NE(font, nullptr) << "no scalable font installed";
    const plat::font::LineMetrics lines = font->Lines();
    EXPECT_GE(lines.ascent + lines.descent, 62);  // the cell height asked for, give or take rounding
    EXPECT_LE(lines.ascent + lines.descent, 66);
    EXPECT_GT(lines.ascent, lines.descent);
    EXPECT_GE(lines.lineHeight, lines.ascent + lines.descent - 2);

    GlyphImage latin;
    ASSERT_TRUE(font->Render(U'A', latin));
    ExpectPlausibleGlyph(latin, 64);
    // The top of a capital letter must not rise above the line's ascent, or rows of text would
    // overlap.
    EXPECT_LE(latin.metrics.originY, lines.ascent);

    GlyphImage lower;
    ASSERT_TRUE(font->Render(U'g', lower));
    // Top minus height gives the bottom edge: with originY 30 and height 44 it lies at -14, below
    // the baseline at 0.
    EXPECT_LT(lower.metrics.originY - lower.metrics.height, 0);  // descends below the baseline

    for (const char32_t cjk : {U'\u3042', U'\u6F22', U'\uD55C'}) {  // hiragana A, a kanji, a hangul syllable
        SCOPED_TRACE(static_cast<uint32_t>(cjk));
        GlyphImage image;
        ASSERT_TRUE(font->Render(cjk, image));
        ExpectPlausibleGlyph(image, 64);
        // The CJK characters must come from a file with "CJK" in its name and not from the one
        // that draws 'A', which shows that the rasterizer chose a face by character.
        EXPECT_NE(font->FileFor(cjk).find("CJK"), std::string::npos) << font->FileFor(cjk);
        EXPECT_NE(font->FileFor(cjk), font->FileFor(U'A'));
        // Measuring without drawing has to give the same width and advance as drawing did,
        // otherwise text laid out from measurements would not fit its glyphs.
        GlyphMetrics measured;
        ASSERT_TRUE(font->Measure(cjk, measured));
        EXPECT_EQ(measured.width, image.metrics.width);
        EXPECT_EQ(measured.advance, image.metrics.advance);
    }
}

TEST(GlyphRasterizer, BlankAndMissingCharacters) {
    const auto font = GlyphRasterizer::Open(FaceRequest{});
    ASSERT_NE(font, nullptr);
    // A blank is a success with an empty box and a positive advance. That sets it apart from a
    // missing character, for which Measure returns false.
    for (const char32_t blank : {U' ', U'\u3000'}) {
        GlyphImage image;
        ASSERT_TRUE(font->Render(blank, image));
        EXPECT_EQ(image.metrics.width, 0);
        EXPECT_EQ(image.metrics.height, 0);
        EXPECT_TRUE(image.coverage.empty());
        EXPECT_GT(image.metrics.advance, 0);
    }
    GlyphMetrics metrics;
    EXPECT_FALSE(font->Measure(U'\U0010FFFD', metrics));  // private use: no installed face has it
    EXPECT_FALSE(font->Measure(0xD800, metrics));          // a lone surrogate
    EXPECT_EQ(font->FileFor(0xD800), "");
}

TEST(GlyphRasterizer, WeightSlantFamilyAndHeightFollowTheRequest) {
    // The other three requests are copies of this one with a single field changed, so a difference
    // in the result comes from that field.
    FaceRequest regular;
    regular.height = 48;
    FaceRequest bold = regular;
    bold.weight = 2;
    FaceRequest italic = regular;
    italic.italic = true;
    FaceRequest roman = regular;
    roman.family = 1;
    const auto regularFont = GlyphRasterizer::Open(regular);
    const auto boldFont = GlyphRasterizer::Open(bold);
    const auto italicFont = GlyphRasterizer::Open(italic);
    const auto romanFont = GlyphRasterizer::Open(roman);
    ASSERT_TRUE(regularFont && boldFont && italicFont && romanFont);

    GlyphImage plain;
    GlyphImage heavy;
    ASSERT_TRUE(regularFont->Render(U'H', plain));
    ASSERT_TRUE(boldFont->Render(U'H', heavy));
    // Bold must carry over a quarter more ink. Multiplying before dividing keeps the integer
    // arithmetic close: 100000 asks for more than 125000.
    EXPECT_GT(CoverageSum(heavy), CoverageSum(plain) * 5 / 4);
    GlyphImage heavyKana;
    GlyphImage plainKana;
    ASSERT_TRUE(regularFont->Render(U'\u3042', plainKana));
    ASSERT_TRUE(boldFont->Render(U'\u3042', heavyKana));
    EXPECT_GT(CoverageSum(heavyKana), CoverageSum(plainKana) * 5 / 4);

    // Upright strokes lean right: drawn from an italic face, or slanted when the face has no italic (CJK).
    for (const char32_t stroke : {U'l', U'\u4E28'}) {
        SCOPED_TRACE(static_cast<uint32_t>(stroke));
        GlyphImage slanted;
        ASSERT_TRUE(italicFont->Render(stroke, slanted));
        // With an odd height the middle row goes to the lower half. The upper half's ink must lie
        // more than one pixel further right, so a rounding difference does not pass for a slant.
        const int half = slanted.metrics.height / 2;
        EXPECT_GT(InkCentre(slanted, 0, half), InkCentre(slanted, half, slanted.metrics.height) + 1.0);
    }

    EXPECT_NE(romanFont->FileFor(U'A'), regularFont->FileFor(U'A'));

    GlyphImage small;
    GlyphImage large;
    ASSERT_TRUE(regularFont->Render(U'H', small));
    ASSERT_TRUE(regularFont->SetHeight(96));
    ASSERT_TRUE(regularFont->Render(U'H', large));
    // Going from 48 to 96 should double the box, but its edges fall on whole pixels, hence a
    // tolerance of 0.15 on the ratio.
    EXPECT_NEAR(static_cast<double>(large.metrics.height) / small.metrics.height, 2.0, 0.15);
    // Heights outside the range are refused and leave the face at the last good height, which the
    // check for 96 confirms.
    EXPECT_FALSE(regularFont->SetHeight(0));
    EXPECT_FALSE(regularFont->SetHeight(plat::font::kMaxFaceHeight + 1));
    EXPECT_EQ(regularFont->Height(), 96);

    FaceRequest invalid;
    invalid.height = 0;
    EXPECT_EQ(GlyphRasterizer::Open(invalid), nullptr);
}

}  // namespace

namespace {

// A width scales the faces horizontally only: twice the average width, about twice the advance, the same height.
TEST(GlyphRasterizerTest, AWidthStretchesGlyphsHorizontally) {
    FaceRequest request;
    request.height = 40;
    std::unique_ptr<GlyphRasterizer> rasterizer = GlyphRasterizer::Open(request);
    ASSERT_NE(rasterizer, nullptr);
    struct Sizes {
        int32_t advance, height, cjkAdvance;
    };
    // Measures at whatever size the rasterizer has at the time of the call. The checks inside are
    // non-fatal because googletest's fatal ones cannot be used in a function that returns a value.
    auto measure = [&] {
        GlyphMetrics latin;
        GlyphMetrics cjk;
        EXPECT_TRUE(rasterizer->Measure(U'M', latin));
        EXPECT_TRUE(rasterizer->Measure(U'\u3042', cjk));
        return Sizes{latin.advance, latin.height, cjk.advance};
    };
    ASSERT_TRUE(rasterizer->SetSize(40, 10));
    const Sizes narrow = measure();
    ASSERT_TRUE(rasterizer->SetSize(40, 20));
    const Sizes wide = measure();
    EXPECT_EQ(rasterizer->Width(), 20);
    // The tolerance covers rounding to whole pixels, which doubling makes larger: 13.4 becomes 13
    // and 26.8 becomes 27, so 27 is compared with 26.
    EXPECT_NEAR(wide.advance, 2 * narrow.advance, 2);
    EXPECT_NEAR(wide.cjkAdvance, 2 * narrow.cjkAdvance, 2);
    EXPECT_NEAR(wide.height, narrow.height, 1);
    EXPECT_TRUE(rasterizer->SetHeight(30));  // the width stays
    EXPECT_EQ(rasterizer->Width(), 20);
    EXPECT_FALSE(rasterizer->SetSize(40, -1));
    EXPECT_FALSE(rasterizer->SetSize(40, plat::font::kMaxFaceHeight + 1));
    request.width = -1;
    EXPECT_EQ(GlyphRasterizer::Open(request), nullptr);
}

}  // namespace
