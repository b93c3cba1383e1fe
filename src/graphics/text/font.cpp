/*
 * Renders glyphs on demand into equal cells of one atlas texture and records where each one lies.
 * Init fixes the cell grid, opens the face, calibrates it and creates the atlas; it must succeed
 * before CacheGlyphs is called. CacheGlyphs takes each new character through MeasureGlyph, assigns
 * the next free cell, draws with RasterizeGlyph and stores a record that FindGlyph returns.
 * MeasureGlyph leaves its picture in m_glyphImage and RasterizeGlyph copies from there, so the two
 * must run back to back for the same character.
 */
#include "graphics/text/font.h"

#include "graphics/core/graphics_loader.h"
#include "graphics/core/texture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

// The face is a plat::font::GlyphRasterizer: it needs no device context, and its coverage is already 0..255, so
// no grey-level scaling happens here. Metrics, cell placement and coverage are what the rasteriser reports.

namespace sce::SampleUtil::Graphics {

Font::~Font() = default;

namespace Impl {

namespace {

// Letters, then hiragana a, i, u, e, o and katakana po: the extents a cell has to hold.
constexpr char16_t kFontCalibrationText[] =
    u"abcdefghijklnmopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\u3042\u3044\u3046\u3048\u304A\u30DD";

constexpr uint32_t kAtlasSizeAlign = 64;
constexpr std::size_t kInitialGlyphBuckets = 8;

// Truncation toward zero that stays defined for values outside the integer range (NaN gives 0).
int32_t TruncateFontValue(float value) {
    if (std::isnan(value)) return 0;
    // A float holds 2^31 exactly but not INT32_MAX, so the limits are tested against the power of
    // two; casting a value outside them would be undefined. In range, 25.9 gives 25 and -3.7 gives
    // -3.
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t RoundUpToAtlasAlign(int64_t value) {
    return static_cast<int32_t>((value + kAtlasSizeAlign - 1) / kAtlasSizeAlign * kAtlasSizeAlign);
}

}  // namespace

// Fits `capacity` cells into a grid and leaves `out` untouched when they do not fit. If the limit
// were 1024, a size of 24, a cell height of 30 and a capacity of 100 would give 1024 / 24 = 42
// cells per row and 3 rows. The used area of 1008 by 90 is then rounded up to multiples of 64,
// giving 1024 by 128.
int32_t ComputeAtlasLayout(float size, float cellHeight, uint32_t capacity, AtlasLayout& out) {
    const int32_t cellWidth = TruncateFontValue(size);
    const int32_t cellRows = TruncateFontValue(cellHeight);
    // A cell narrower than a pixel would divide by zero below; one lower than a pixel leaves no room for a glyph.
    if (cellWidth < 1 || cellWidth > kMaxAtlasSize || cellRows < 1) return kStatusRefused;
    const int64_t perRow = kMaxAtlasSize / cellWidth;
    const int64_t rows = (static_cast<int64_t>(capacity) + perRow - 1) / perRow;
    // Computed in 64 bits, because a large capacity times the cell height can exceed 32 bits.
    if (rows * cellRows > kMaxAtlasSize) return kStatusRefused;
    out.cellWidth = cellWidth;
    out.cellHeight = cellRows;
    out.cellsPerRow = static_cast<int32_t>(perRow);
    out.rows = static_cast<int32_t>(rows);
    out.width = RoundUpToAtlasAlign(perRow * cellWidth);
    out.height = RoundUpToAtlasAlign(rows * cellRows);
    return 0;
}

FontImpl2::FontImpl2() : m_glyphs(MakeGlyphMap()) {}

FontImpl2::~FontImpl2() { Release(); }

FontImpl2::GlyphMap FontImpl2::MakeGlyphMap() {
    GlyphMap map(kInitialGlyphBuckets);
    map.max_load_factor(1.0f);
    return map;
}

int32_t FontImpl2::Init(FontLoaderImpl* loader, const FontDesc* desc, uint32_t capacity) {
    m_loader = loader;
    m_desc = desc != nullptr ? *desc : FontDesc{};
    // The layout depends on the descriptor alone, so it is checked before any face is made.
    AtlasLayout layout;
    if (ComputeAtlasLayout(m_desc.size, m_desc.cellHeight, capacity, layout) != 0) return kStatusRefused;
    if (const int32_t result = CreateGdiFont(TruncateFontValue(m_desc.size)); result != 0) return result;
    // Calibration changes the height of the face, so it has to come before the first glyph is
    // rendered.
    Calibrate();

    Texture* atlas = nullptr;
    const int32_t result = loader->GetGraphicsLoader()->CreateTexture(
        &atlas, 1, static_cast<uint32_t>(layout.width), static_cast<uint32_t>(layout.height), 0);
    if (result != 0) {
        m_face.reset();
        return result;
    }
    m_atlas = atlas;
    m_layout = layout;
    m_atlas->SetFilter(1, 1, 0);
    uint32_t pitch = 0;
    if (uint8_t* pixels = MapAtlas(pitch)) {
        // Cleared row by row, since the pitch of the mapped texture may be larger than its width.
        for (int32_t row = 0; row < layout.height; ++row) {
            std::memset(pixels + static_cast<std::size_t>(row) * pitch, 0, static_cast<std::size_t>(layout.width));
        }
        UnmapAtlas();
    }
    const std::size_t copySize = static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height);
    // A failed allocation is not an error: the null copy makes CacheGlyphs draw straight into the
    // mapped atlas.
    m_atlasCopy.reset(new (std::nothrow) uint8_t[copySize]());
    m_capacity = capacity;
    m_glyphCount = 0;
    return 0;
}

void FontImpl2::Release() {
    m_face.reset();
    if (m_atlas != nullptr) ReleaseResource(m_atlas);
    // With the pointer nulled, the destructor can run Release again after an explicit call without
    // releasing the atlas twice.
    m_atlas = nullptr;
    m_atlasCopy.reset();
    m_glyphs.clear();
    m_glyphCount = 0;
}

int32_t FontImpl2::GetFaceHeight() const { return m_face != nullptr ? m_face->Height() : 0; }

int32_t FontImpl2::CreateGdiFont(int32_t height) {
    plat::font::FaceRequest request;
    request.family = m_desc.family;
    request.weight = m_desc.weight;
    request.italic = m_desc.italic != 0;
    request.height = height;
    m_face = plat::font::GlyphRasterizer::Open(request);
    return m_face != nullptr ? 0 : kStatusFontFailed;
}

void FontImpl2::Calibrate() {
    m_lineHeight = 0.0f;
    m_baseline = 0.0f;
    int32_t ascent = 0;
    int32_t descent = 0;
    for (const char16_t code : kFontCalibrationText) {
        if (code == 0) break;
        plat::font::GlyphMetrics metrics;
        // If a character cannot be measured, line height and baseline stay 0 and the face keeps
        // its requested height.
        if (!m_face->Measure(code, metrics)) return;
        ascent = std::max(ascent, std::abs(metrics.originY));
        descent = std::max(descent, std::abs(metrics.height - metrics.originY));
    }
    const int32_t lineHeight = ascent + descent;
    if (lineHeight == 0) return;  // nothing measured: there is no extent to fit
    const float size = m_desc.size;
    const float measured = static_cast<float>(lineHeight);
    // Scales the height down so that the tallest ascent plus the deepest descent fit the requested
    // size. With size 32, ascent 28 and descent 8, the extent is 36, the fitted height 32 * 32 /
    // 36 = 28 and the baseline 28 * 32 / 36 = 24.9. m_lineHeight keeps the 36 measured before the
    // change.
    const int32_t fitted = size <= measured ? TruncateFontValue(size * size / measured) : lineHeight;
    // A face needs at least one pixel of height; below that it keeps the requested size.
    m_face->SetHeight(std::max(fitted, 1));
    m_baseline = m_desc.baseline != 0.0f ? m_desc.baseline : static_cast<float>(ascent) * size / measured;
    m_lineHeight = measured;
}

GlyphRecord FontImpl2::MeasureGlyph(char16_t code) {
    GlyphRecord record;
    if (!m_face->Render(code, m_glyphImage)) {
        // Emptying the shared image keeps the previous glyph's pixels from being taken for this
        // one.
        m_glyphImage.metrics = {};
        m_glyphImage.coverage.clear();
        record.empty = 1;
        return record;
    }
    const plat::font::GlyphMetrics& metrics = m_glyphImage.metrics;
    record.originX = static_cast<float>(metrics.originX);
    record.advance = static_cast<float>(metrics.advance);
    record.width = static_cast<float>(metrics.width);
    // A glyph without width gets no cell, but its record still carries the advance that moves the
    // pen.
    record.empty = metrics.width == 0 ? 1 : 0;
    return record;
}

const GlyphRecord* FontImpl2::FindGlyph(char16_t code) const {
    const auto found = m_glyphs.find(code);
    return found != m_glyphs.end() ? &found->second : nullptr;
}

int32_t FontImpl2::CacheGlyphs(const char16_t* text) {
    if (text == nullptr) return kStatusRefused;
    for (const char16_t* cursor = text; *cursor != 0; ++cursor) {
        const char16_t code = *cursor;
        if (m_glyphs.contains(code)) continue;
        GlyphRecord record = MeasureGlyph(code);
        if (record.empty == 0) {
            // A full atlas ends the call: earlier characters of the text stay cached and this one
            // gets no record. Empty glyphs need no cell and are still accepted.
            if (m_glyphCount >= m_capacity) return kStatusFontFailed;
            const uint32_t index = m_glyphCount++;
            const auto perRow = static_cast<uint32_t>(m_layout.cellsPerRow);
            record.cellIndex = index;
            // Cells fill row by row. With 42 cells of 24 by 30 per row, index 45 lands at x = 3 *
            // 24 = 72 and y = 30; u and v are that corner divided by the rounded atlas size.
            record.x = m_layout.cellWidth * static_cast<int32_t>(index % perRow);
            record.y = m_layout.cellHeight * static_cast<int32_t>(index / perRow);
            record.u = static_cast<float>(record.x) / static_cast<float>(m_layout.width);
            record.v = static_cast<float>(record.y) / static_cast<float>(m_layout.height);
            uint32_t pitch = 0;
            if (m_atlasCopy != nullptr) {
                const auto width = static_cast<std::size_t>(m_layout.width);
                RasterizeGlyph(m_atlasCopy.get(), m_layout.width, m_layout.height, m_layout.width, record.x,
                               record.y, code);
                // The atlas is written with discard: the whole copy goes up for every new glyph.
                if (uint8_t* pixels = MapAtlas(pitch)) {
                    for (int32_t row = 0; row < m_layout.height; ++row) {
                        std::memcpy(pixels + static_cast<std::size_t>(row) * pitch,
                                    m_atlasCopy.get() + static_cast<std::size_t>(row) * width, width);
                    }
                    UnmapAtlas();
                }
            } else if (uint8_t* pixels = MapAtlas(pitch)) {
                RasterizeGlyph(pixels, m_layout.width, m_layout.height, pitch, record.x, record.y, code);
                UnmapAtlas();
            }
        }
        // Empty glyphs are stored as well, so they are not rendered again at each call.
        m_glyphs.emplace(code, record);
    }
    return 0;
}

void FontImpl2::ResetGlyphCache() {
    // Cells are handed out from the first again. The old pixels may stay, because RasterizeGlyph
    // clears a cell before it draws.
    m_glyphCount = 0;
    m_glyphs = MakeGlyphMap();
}

void FontImpl2::RasterizeGlyph(uint8_t* image, int32_t width, int32_t height, uint32_t pitch, int32_t x, int32_t y,
                               char16_t code) {
    // Only the cell is written: ink beyond it would overwrite the glyphs cached in the neighbouring cells.
    const int32_t left = std::max(x, 0);
    const int32_t right = std::min(x + m_layout.cellWidth, width);
    const int32_t top = std::max(y, 0);
    const int32_t bottom = std::min(y + m_layout.cellHeight, height);
    if (left >= right || top >= bottom) return;
    const auto rowOf = [&](int32_t row) { return image + static_cast<std::size_t>(row) * pitch; };
    for (int32_t row = top; row < bottom; ++row) {
        std::memset(rowOf(row) + left, 0, static_cast<std::size_t>(right - left));
    }
    if (code == u' ' || code == u'\u3000') return;

    const plat::font::GlyphMetrics& metrics = m_glyphImage.metrics;
    // Shifts the picture down so that its origin lies on the baseline. With a baseline of 24.9, an
    // originY of 20 and a cell at y = 30, the first row lands at 34.9, truncated to 34.
    const float rowOffset = m_baseline - static_cast<float>(metrics.originY);
    const int32_t firstColumn = left - x;
    // The ink starts at the left edge of the cell; originX is not applied here but kept in the
    // record. A picture 27 wide in a cell of 24 loses its last 3 columns.
    const int32_t columns = std::min(metrics.width, right - x) - firstColumn;
    if (columns <= 0) return;
    for (int32_t j = 0; j < metrics.height; ++j) {
        const int32_t row = TruncateFontValue(static_cast<float>(y + j) + rowOffset);
        if (row < top || row >= bottom) continue;
        const uint8_t* source = m_glyphImage.coverage.data() + static_cast<std::size_t>(j) * metrics.width;
        std::memcpy(rowOf(row) + left, source + firstColumn, static_cast<std::size_t>(columns));
    }
}

uint8_t* FontImpl2::MapAtlas(uint32_t& pitch) {
    pitch = 0;
    void* pixels = nullptr;
    if (auto* texture = dynamic_cast<TextureImpl*>(m_atlas); texture != nullptr && texture->GetStorage() != nullptr) {
        pixels = texture->GetStorage()->MapForWrite(pitch);
    } else if (m_atlas != nullptr) {
        pixels = m_atlas->Map();
        // This route reports no pitch, so the rows are taken to be packed at the atlas width.
        pitch = static_cast<uint32_t>(m_layout.width);
    }
    // Callers write a full atlas width per row, so a smaller pitch would make rows overlap. The
    // mapping is undone here, and a caller that gets null must not unmap.
    if (pixels != nullptr && pitch < static_cast<uint32_t>(m_layout.width)) {
        UnmapAtlas();
        return nullptr;
    }
    return static_cast<uint8_t*>(pixels);
}

void FontImpl2::UnmapAtlas() {
    if (m_atlas != nullptr) m_atlas->Unmap();
}

}  // namespace Impl

}  // namespace sce::SampleUtil::Graphics
