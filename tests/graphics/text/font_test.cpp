#include "graphics/text/font.h"

#include "graphics/core/graphics_loader.h"
#include "graphics/core/texture.h"
#include "platform/font/font_match.h"
#include "platform/font/glyph_rasterizer.h"
#include "platform/gpu/device.h"
#include "platform/gpu/texture.h"
#include "graphics/graphics_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using sce::SampleUtil::Graphics::kStatusNullArgument;
using sce::SampleUtil::Graphics::kStatusRefused;

namespace {

using sce::SampleUtil::ReleaseResource;
using sce::SampleUtil::Graphics::CreateFontLoader;
using sce::SampleUtil::Graphics::Font;
using sce::SampleUtil::Graphics::FontDesc;
using sce::SampleUtil::Graphics::FontLoader;
using sce::SampleUtil::Graphics::Texture;
using sce::SampleUtil::Graphics::Impl::AtlasLayout;
using sce::SampleUtil::Graphics::Impl::ComputeAtlasLayout;
using sce::SampleUtil::Graphics::Impl::FontImpl2;
using sce::SampleUtil::Graphics::Impl::GlyphRecord;
using sce::SampleUtil::Graphics::Impl::GraphicsLoaderImpl;
using sce::SampleUtil::Graphics::Impl::kNoGlyphCell;
using sce::SampleUtil::Graphics::Impl::ResourceImpl;
using sce::SampleUtil::Graphics::Impl::TextureImpl;

// A graphics loader on the shared GL device and a font loader over it.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test program's one GL context is the graphics fixture's (a second window cannot be made).
        plat::gpu::Device* device = graphicstest::Context().GetDevice();
        ASSERT_NE(device, nullptr);
        graphics_.SetDevice(device, &device->ImmediateContext());
        ASSERT_EQ(CreateFontLoader(&loader_, &graphics_), 0);
    }
    void TearDown() override {
        for (Font* font : fonts_) ReleaseResource(font);
        ReleaseResource(loader_);
    }

    // A font that the fixture releases; null (with a failure) when creation fails.
    FontImpl2* MakeFont(const FontDesc* desc, uint32_t capacity) {
        Font* font = nullptr;
        const int32_t result = loader_->CreateFont(&font, desc, capacity);
        EXPECT_EQ(result, 0);
        if (result != 0) return nullptr;
        fonts_.push_back(font);
        return dynamic_cast<FontImpl2*>(font);
    }

    GraphicsLoaderImpl graphics_;
    FontLoader* loader_ = nullptr;
    std::vector<Font*> fonts_;
};

// The atlas as the GPU holds it, rows packed.
std::vector<uint8_t> ReadAtlas(const FontImpl2& font) {
    auto* texture = dynamic_cast<TextureImpl*>(font.GetAtlas());
    if (texture == nullptr || texture->GetStorage() == nullptr) return {};
    const AtlasLayout& layout = font.GetLayout();
    std::vector<uint8_t> pixels(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height));
    if (texture->GetStorage()->GetGpuTexture()->ReadPixels(0, pixels.data(), 0) != plat::gpu::kOk) return {};
    return pixels;
}

// One cell of an atlas image, rows packed.
std::vector<uint8_t> CellOf(const std::vector<uint8_t>& atlas, const AtlasLayout& layout, int32_t x, int32_t y) {
    std::vector<uint8_t> cell;
    for (int32_t row = y; row < y + layout.cellHeight; ++row) {
        const auto begin = atlas.begin() + static_cast<std::ptrdiff_t>(row) * layout.width + x;
        cell.insert(cell.end(), begin, begin + layout.cellWidth);
    }
    return cell;
}

// A face like the font's, at the font's fitted height, to compare metrics and coverage with.
std::unique_ptr<plat::font::GlyphRasterizer> ReferenceFace(const FontImpl2& font) {
    plat::font::FaceRequest request;
    request.family = font.GetDesc().family;
    request.weight = font.GetDesc().weight;
    request.italic = font.GetDesc().italic != 0;
    request.height = font.GetFaceHeight();
    return plat::font::GlyphRasterizer::Open(request);
}

// How a glyph must appear in a cell at (x, y): its coverage rows moved down by the baseline less the glyph's top,
// cut at the cell's edges.
std::vector<uint8_t> ExpectedCell(plat::font::GlyphRasterizer& face, char16_t code, const FontImpl2& font, int32_t y) {
    const AtlasLayout& layout = font.GetLayout();
    std::vector<uint8_t> cell(static_cast<std::size_t>(layout.cellWidth * layout.cellHeight), 0);
    plat::font::GlyphImage image;
    if (!face.Render(code, image)) return cell;
    const plat::font::GlyphMetrics& m = image.metrics;
    for (int32_t j = 0; j < m.height; ++j) {
        const auto row =
            static_cast<int32_t>(static_cast<float>(y + j) + font.GetBaseline() - static_cast<float>(m.originY)) - y;
        if (row < 0 || row >= layout.cellHeight) continue;
        for (int32_t k = 0; k < std::min(m.width, layout.cellWidth); ++k) {
            cell[static_cast<std::size_t>(row * layout.cellWidth + k)] =
                image.coverage[static_cast<std::size_t>(j * m.width + k)];
        }
    }
    return cell;
}

TEST(FontAtlasLayout, CellsRowsAndAtlasSizeFollowTheDescriptorAndCapacity) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float size;
        float cellHeight;
        uint32_t capacity;
        int32_t result;
        AtlasLayout layout;  // cell width, cell height, per row, rows, width, height
    };
    const Case cases[] = {
        {64, 64, 100, 0, {64, 64, 64, 2, 4096, 128}},         // the defaults
        {100, 100, 1000, 0, {100, 100, 40, 25, 4032, 2560}},  // 4000 x 2500 raised to multiples of 64
        {64.9f, 20.5f, 64, 0, {64, 20, 64, 1, 4096, 64}},     // sizes truncated; one full row
        {64, 64, 65, 0, {64, 64, 64, 2, 4096, 128}},          // one glyph past a row needs a second row
        {64, 200, 1280, 0, {64, 200, 64, 20, 4096, 4032}},    // 4000 rows of pixels, raised to 4032
        {64, 200, 1281, -1, {}},                              // 21 rows: 4200 pixels
        {4096, 64, 64, 0, {4096, 64, 1, 64, 4096, 4096}},
        {4097, 64, 1, -1, {}},
        {3000, 64, 2, 0, {3000, 64, 1, 2, 3008, 128}},
        {64, 64, 0, 0, {64, 64, 64, 0, 4096, 0}},  // an empty atlas: the device refuses it
        {64, 64, 0xFFFFFFFFu, -1, {}},             // the row count must not wrap around
        {0.5f, 64, 10, -1, {}},                    // no cell width: nothing to divide the row by
        {-64, 64, 10, -1, {}},
        {kNaN, 64, 10, -1, {}},
        {64, 0, 10, -1, {}},
        {64, -64, 10, -1, {}},
        {1e20f, 64, 10, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " x " << c.cellHeight << ", capacity " << c.capacity);
        AtlasLayout layout;
        ASSERT_EQ(ComputeAtlasLayout(c.size, c.cellHeight, c.capacity, layout), c.result);
        if (c.result != 0) continue;
        EXPECT_EQ(layout.cellWidth, c.layout.cellWidth);
        EXPECT_EQ(layout.cellHeight, c.layout.cellHeight);
        EXPECT_EQ(layout.cellsPerRow, c.layout.cellsPerRow);
        EXPECT_EQ(layout.rows, c.layout.rows);
        EXPECT_EQ(layout.width, c.layout.width);
        EXPECT_EQ(layout.height, c.layout.height);
    }
}

TEST_F(FontTest, CreationMakesAnEmptyR8AtlasOfTheLayoutOrFailsWithItsCode) {
    struct Case {
        FontDesc desc;
        uint32_t capacity;
        int32_t result;
        uint32_t width;
        uint32_t height;
    };
    FontDesc large;
    large.size = 100;
    large.cellHeight = 100;
    FontDesc tall;
    tall.cellHeight = 200;
    FontDesc wide;
    wide.size = 5000;
    Texture* probe = nullptr;
    const int32_t loaderRefusal = graphics_.CreateTexture(&probe, 1, 4096, 0, 0);
    ASSERT_NE(loaderRefusal, 0);
    const Case cases[] = {
        {FontDesc{}, 100, 0, 4096, 128},
        {large, 1000, 0, 4032, 2560},
        {tall, 1281, -1, 0, 0},
        {wide, 1, -1, 0, 0},
        {FontDesc{}, 0, loaderRefusal, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.desc.size << " x " << c.desc.cellHeight << ", capacity " << c.capacity);
        Font* font = nullptr;
        ASSERT_EQ(loader_->CreateFont(&font, &c.desc, c.capacity), c.result);
        if (c.result != 0) {
            EXPECT_EQ(font, nullptr);
            continue;
        }
        fonts_.push_back(font);
        auto* impl = dynamic_cast<FontImpl2*>(font);
        ASSERT_NE(impl, nullptr);
        EXPECT_STREQ(impl->GetTypeName(), "Graphics::Font");
        EXPECT_EQ(impl->GetCapacity(), c.capacity);
        EXPECT_EQ(impl->GetGlyphCount(), 0u);
        Texture* atlas = impl->GetAtlas();
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(atlas->GetWidth(), c.width);
        EXPECT_EQ(atlas->GetHeight(), c.height);
        auto* texture = dynamic_cast<TextureImpl*>(atlas);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetStorage()->GetDxgiFormat(), plat::gpu::Format::R8_TYPELESS);
        EXPECT_EQ(texture->m_samplerDesc.filter, plat::gpu::Filter::MinMagLinearMipPoint);
        const std::vector<uint8_t> pixels = ReadAtlas(*impl);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(c.width) * c.height);
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), static_cast<std::ptrdiff_t>(pixels.size()));
    }

    EXPECT_EQ(loader_->CreateFont(nullptr, nullptr, 10), kStatusNullArgument);
    FontLoader* other = nullptr;
    EXPECT_EQ(CreateFontLoader(nullptr, &graphics_), kStatusNullArgument);
    EXPECT_EQ(CreateFontLoader(&other, nullptr), kStatusNullArgument);
    EXPECT_EQ(other, nullptr);
    EXPECT_STREQ(dynamic_cast<ResourceImpl*>(loader_)->GetTypeName(), "Graphics::FontLoader");
}

// How far the letters a-z and A-Z and the kana a, i, u, e, o and po reach above and below the baseline as a face
// draws them; `complete` is false when the face lacks one of them (no CJK font installed).
struct LetterExtent {
    int32_t above = 0;
    int32_t below = 0;
    bool complete = true;
    int32_t Total() const { return above + below; }
};

LetterExtent MeasureLetters(plat::font::GlyphRasterizer& face) {
    LetterExtent extent;
    for (const char16_t code :
         std::u16string(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\u3042\u3044\u3046\u3048\u304A\u30DD")) {
        plat::font::GlyphMetrics m;
        if (!face.Measure(code, m)) {
            extent.complete = false;
            continue;
        }
        extent.above = std::max(extent.above, m.originY);           // the top, above the baseline
        extent.below = std::max(extent.below, m.height - m.originY);  // the bottom, below it
    }
    return extent;
}

// Whichever fonts are installed: the line height is the letters' extent at the requested size, and the face is
// sized so that the letters fit into the 64-pixel cell, with the baseline dividing the cell as it divides them.
TEST_F(FontTest, CalibrationFitsTheTallestLettersAndKanaIntoTheCell) {
    plat::font::FaceRequest request;  // the default descriptor's face at the requested 64 pixels
    auto requested = plat::font::GlyphRasterizer::Open(request);
    ASSERT_NE(requested, nullptr);
    const LetterExtent atRequest = MeasureLetters(*requested);

    FontImpl2* font = MakeFont(nullptr, 10);
    ASSERT_NE(font, nullptr);
    if (!atRequest.complete) {
        // A letter the face lacks stops the calibration: no extent, the face keeps the requested size.
        EXPECT_EQ(font->GetLineHeight(), 0.0f);
        EXPECT_EQ(font->GetBaseline(), 0.0f);
        EXPECT_EQ(font->GetFaceHeight(), 64);
        GTEST_SKIP() << "no installed face draws every kana the calibration measures";
    }
    ASSERT_GT(atRequest.Total(), 32);
    EXPECT_EQ(font->GetLineHeight(), static_cast<float>(atRequest.Total()));

    auto face = ReferenceFace(*font);
    ASSERT_NE(face, nullptr);
    const LetterExtent fitted = MeasureLetters(*face);
    SCOPED_TRACE(testing::Message() << "at 64: " << atRequest.above << " + " << atRequest.below << ", at "
                                    << font->GetFaceHeight() << ": " << fitted.above << " + " << fitted.below);
    // Each of the two reaches is rounded to whole pixels on its own: one pixel each way.
    EXPECT_LE(fitted.Total(), 64 + 2);
    if (atRequest.Total() >= 64) {
        // Letters that outgrow the requested size are scaled down until they just fill the cell.
        EXPECT_LT(font->GetFaceHeight(), 64);
        EXPECT_GE(fitted.Total(), 64 - 4);
    } else {
        // Letters inside the requested size keep a face as tall as they reach.
        EXPECT_EQ(font->GetFaceHeight(), atRequest.Total());
    }
    // The baseline divides the cell as it divides the letters' reach at the requested size: above to below.
    const float baseline = font->GetBaseline();
    ASSERT_GT(baseline, 0.0f);
    ASSERT_LT(baseline, 64.0f);
    EXPECT_NEAR(baseline / (64.0f - baseline),
                static_cast<float>(atRequest.above) / static_cast<float>(atRequest.below), 1e-3f);

    // A baseline the descriptor gives is kept; the line height is measured all the same.
    FontDesc given;
    given.baseline = 20.0f;
    FontImpl2* fixed = MakeFont(&given, 10);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->GetBaseline(), 20.0f);
    EXPECT_EQ(fixed->GetLineHeight(), static_cast<float>(atRequest.Total()));
    EXPECT_EQ(fixed->GetFaceHeight(), font->GetFaceHeight());
}

TEST_F(FontTest, LatinAndCjkGlyphsTakeCellsInOrderWithTheirMetricsAndCoverage) {
    FontImpl2* font = MakeFont(nullptr, 100);
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->CacheGlyphs(u"AAB\u3042g"), 0);
    EXPECT_EQ(font->GetGlyphCount(), 4u);
    EXPECT_EQ(font->GetCachedCount(), 4u);

    auto face = ReferenceFace(*font);
    ASSERT_NE(face, nullptr);
    const std::vector<uint8_t> atlas = ReadAtlas(*font);
    ASSERT_FALSE(atlas.empty());
    const AtlasLayout& layout = font->GetLayout();
    const char16_t codes[] = {u'A', u'B', u'\u3042', u'g'};
    for (uint32_t index = 0; index < 4; ++index) {
        const char16_t code = codes[index];
        SCOPED_TRACE(static_cast<uint32_t>(code));
        const GlyphRecord* record = font->FindGlyph(code);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->cellIndex, index);
        EXPECT_EQ(record->x, static_cast<int32_t>(64 * index));
        EXPECT_EQ(record->y, 0);
        EXPECT_FLOAT_EQ(record->u, static_cast<float>(64 * index) / 4096.0f);
        EXPECT_EQ(record->v, 0.0f);
        EXPECT_EQ(record->empty, 0);
        plat::font::GlyphMetrics m;
        ASSERT_TRUE(face->Measure(code, m));
        EXPECT_EQ(record->advance, static_cast<float>(m.advance));
        EXPECT_EQ(record->originX, static_cast<float>(m.originX));
        EXPECT_EQ(record->width, static_cast<float>(m.width));
        EXPECT_GT(record->advance, 16.0f);

        const std::vector<uint8_t> cell = CellOf(atlas, layout, record->x, record->y);
        EXPECT_EQ(*std::max_element(cell.begin(), cell.end()), 255);
        EXPECT_EQ(cell, ExpectedCell(*face, code, *font, record->y));
    }
    // Unused cells stay clear.
    const std::vector<uint8_t> unused = CellOf(atlas, layout, 4 * 64, 0);
    EXPECT_EQ(std::count(unused.begin(), unused.end(), 0), static_cast<std::ptrdiff_t>(unused.size()));

    // Cached code units are not measured or drawn again.
    const GlyphRecord before = *font->FindGlyph(u'B');
    ASSERT_EQ(font->CacheGlyphs(u"B"), 0);
    EXPECT_EQ(font->GetGlyphCount(), 4u);
    EXPECT_EQ(font->GetCachedCount(), 4u);
    EXPECT_EQ(font->FindGlyph(u'B')->x, before.x);
    EXPECT_EQ(font->CacheGlyphs(u""), 0);
    EXPECT_EQ(font->CacheGlyphs(nullptr), kStatusRefused);
}

TEST_F(FontTest, BlankAndUnknownCharactersAreEmptyGlyphsWithoutACell) {
    FontImpl2* font = MakeFont(nullptr, 100);
    ASSERT_NE(font, nullptr);
    auto face = ReferenceFace(*font);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(font->CacheGlyphs(u" \u3000\xD800"), 0);
    EXPECT_EQ(font->GetGlyphCount(), 0u);
    EXPECT_EQ(font->GetCachedCount(), 3u);
    for (const char16_t code : {u' ', u'\u3000', u'\xD800'}) {
        SCOPED_TRACE(static_cast<uint32_t>(code));
        const GlyphRecord* record = font->FindGlyph(code);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->cellIndex, kNoGlyphCell);
        EXPECT_EQ(record->empty, 1);
        EXPECT_EQ(record->x, 0);
        EXPECT_EQ(record->y, 0);
        EXPECT_EQ(record->u, 0.0f);
        EXPECT_EQ(record->v, 0.0f);
        EXPECT_EQ(record->width, 0.0f);
    }
    plat::font::GlyphMetrics space;
    ASSERT_TRUE(face->Measure(u' ', space));
    EXPECT_EQ(font->FindGlyph(u' ')->advance, static_cast<float>(space.advance));
    EXPECT_GT(font->FindGlyph(u'\u3000')->advance, font->FindGlyph(u' ')->advance);
    EXPECT_EQ(font->FindGlyph(u'\xD800')->advance, 0.0f);  // no face has it: zero metrics

    ASSERT_EQ(font->CacheGlyphs(u"A"), 0);
    EXPECT_EQ(font->FindGlyph(u'A')->cellIndex, 0u);
}

TEST_F(FontTest, AFullAtlasRefusesNewGlyphsButKeepsWhatItHas) {
    FontImpl2* font = MakeFont(nullptr, 2);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->CacheGlyphs(u"ABC "), -2);
    EXPECT_EQ(font->GetGlyphCount(), 2u);
    ASSERT_NE(font->FindGlyph(u'A'), nullptr);
    ASSERT_NE(font->FindGlyph(u'B'), nullptr);
    EXPECT_EQ(font->FindGlyph(u'C'), nullptr);
    EXPECT_EQ(font->FindGlyph(u' '), nullptr);  // after the refusal: not cached

    EXPECT_EQ(font->CacheGlyphs(u"BA"), 0);  // nothing new
    EXPECT_EQ(font->CacheGlyphs(u" "), 0);   // empty glyphs need no cell
    EXPECT_NE(font->FindGlyph(u' '), nullptr);
    EXPECT_EQ(font->CacheGlyphs(u"\u3042"), -2);
    EXPECT_EQ(font->GetGlyphCount(), 2u);
}

TEST_F(FontTest, ResetGlyphCacheHandsTheCellsOutAgainAndTheNextGlyphClearsItsCell) {
    FontImpl2* font = MakeFont(nullptr, 2);
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->CacheGlyphs(u"WM"), 0);
    font->ResetGlyphCache();
    EXPECT_EQ(font->GetGlyphCount(), 0u);
    EXPECT_EQ(font->GetCachedCount(), 0u);
    EXPECT_EQ(font->FindGlyph(u'W'), nullptr);

    ASSERT_EQ(font->CacheGlyphs(u"i"), 0);
    const GlyphRecord* record = font->FindGlyph(u'i');
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->cellIndex, 0u);
    auto face = ReferenceFace(*font);
    ASSERT_NE(face, nullptr);
    const std::vector<uint8_t> atlas = ReadAtlas(*font);
    EXPECT_EQ(CellOf(atlas, font->GetLayout(), 0, 0), ExpectedCell(*face, u'i', *font, 0));  // no trace of W
    // The second cell is not cleared until it is used again.
    const std::vector<uint8_t> stale = CellOf(atlas, font->GetLayout(), 64, 0);
    EXPECT_EQ(stale, ExpectedCell(*face, u'M', *font, 0));
    EXPECT_EQ(font->CacheGlyphs(u"jk"), -2);
    EXPECT_EQ(font->FindGlyph(u'j')->cellIndex, 1u);
}

TEST_F(FontTest, GlyphsReachingPastTheirCellLeaveTheNeighbouringCellsAlone) {
    // A baseline near the cell's top puts the letters' upper parts above the cell, in the row of cells above.
    FontDesc desc;
    desc.baseline = 8.0f;
    FontImpl2* font = MakeFont(&desc, 128);
    ASSERT_NE(font, nullptr);
    std::u16string firstRow;
    for (char16_t code = u'!'; code < u'!' + 64; ++code) firstRow.push_back(code);
    ASSERT_EQ(font->CacheGlyphs(firstRow.c_str()), 0);
    ASSERT_EQ(font->GetGlyphCount(), 64u);
    const std::vector<uint8_t> before = ReadAtlas(*font);

    ASSERT_EQ(font->CacheGlyphs(u"\u3042"), 0);
    const GlyphRecord* record = font->FindGlyph(u'\u3042');
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->cellIndex, 64u);
    EXPECT_EQ(record->x, 0);
    EXPECT_EQ(record->y, 64);
    EXPECT_EQ(record->v, 0.5f);
    const std::vector<uint8_t> after = ReadAtlas(*font);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 64 * 4096, after.begin())) << "the first row changed";
    auto face = ReferenceFace(*font);
    ASSERT_NE(face, nullptr);
    const std::vector<uint8_t> cell = CellOf(after, font->GetLayout(), 0, 64);
    EXPECT_EQ(cell, ExpectedCell(*face, u'\u3042', *font, 64));
    EXPECT_GT(std::count_if(cell.begin(), cell.end(), [](uint8_t v) { return v != 0; }), 64);
}

TEST_F(FontTest, NoInstalledFontFailsWithMinusTwo) {
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.WriteFile("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n"));
    plat::font::ResetFontMatching();
    {
        testsupport::ScopedEnv config("FONTCONFIG_FILE", (dir / "fonts.conf").c_str());
        Font* font = nullptr;
        EXPECT_EQ(loader_->CreateFont(&font, nullptr, 10), -2);
        EXPECT_EQ(font, nullptr);
        plat::font::ResetFontMatching();
    }
    FontImpl2* font = MakeFont(nullptr, 10);
    EXPECT_NE(font, nullptr);
}

}  // namespace
