#include "contentkit/battle_window_pictures.h"

#include "contentkit/dds_writer.h"
#include "contentkit/le_bytes.h"

#include <array>
#include <cstdlib>

namespace contentkit {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// A picture being drawn, one RGBA word a texel.
struct Canvas {
    uint32_t width;
    uint32_t height;
    std::vector<uint32_t> texels;

    Canvas(uint32_t w, uint32_t h, uint32_t rgba)
        : width(w), height(h), texels(static_cast<std::size_t>(w) * h, rgba) {}

    void Set(int32_t x, int32_t y, uint32_t rgba) {
        if (x < 0 || y < 0 || x >= static_cast<int32_t>(width) || y >= static_cast<int32_t>(height)) return;
        texels[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)] = rgba;
    }
    void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t rgba) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) Set(x, y, rgba);
    }
    // A border `thickness` wide just inside the rectangle.
    void Border(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t thickness, uint32_t rgba) {
        Fill(x0, y0, x1, y0 + thickness, rgba);
        Fill(x0, y1 - thickness, x1, y1, rgba);
        Fill(x0, y0, x0 + thickness, y1, rgba);
        Fill(x1 - thickness, y0, x1, y1, rgba);
    }
    // A triangle pointing right: its left edge from (x, cy - half) to (x, cy + half), its tip at (x + half, cy).
    void RightTriangle(int32_t x, int32_t cy, int32_t half, uint32_t rgba) {
        for (int32_t dx = 0; dx <= half; ++dx) Fill(x + dx, cy - (half - dx), x + dx + 1, cy + (half - dx) + 1, rgba);
    }
    std::vector<uint8_t> Dds() const {
        std::vector<uint8_t> bytes;
        bytes.reserve(texels.size() * 4);
        for (uint32_t t : texels) PutU32(bytes, t);
        return WriteDdsRgba8(width, height, bytes);
    }
};

// Glyphs of five columns and seven rows, the top row first, bit 4 the leftmost column.
using Glyph5x7 = std::array<uint8_t, 7>;
constexpr Glyph5x7 kSlashGlyph{0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10};
constexpr Glyph5x7 kDashGlyph{0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00};
constexpr std::array<Glyph5x7, 10> kDigitGlyphs{{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
}};
// A HUD glyph texel is 3 x 3 texels of the sheet: 15 x 21 of the 16 x 24 cell, one row down.
constexpr int32_t kGlyphScale = 3;
constexpr int32_t kGlyphTop = 1;
// A damage digit's texel is 14 x 14: 70 x 98 of the 80 x 112 cell, 5 in from the left and 7 down.
constexpr int32_t kDamageGlyphScale = 14;
constexpr int32_t kDamageGlyphLeft = 5;
constexpr int32_t kDamageGlyphTop = 7;

// The glyph with its top-left texel at (left, top), each glyph texel `scale` x `scale` texels of `ink`.
void DrawGlyph(Canvas& canvas, int32_t left, int32_t top, const Glyph5x7& glyph, int32_t scale, uint32_t ink) {
    for (int32_t row = 0; row < 7; ++row) {
        for (int32_t column = 0; column < 5; ++column) {
            if ((glyph[static_cast<std::size_t>(row)] & (0x10 >> column)) == 0) continue;
            const int32_t x = left + column * scale;
            const int32_t y = top + row * scale;
            canvas.Fill(x, y, x + scale, y + scale, ink);
        }
    }
}

void DrawGlyph(Canvas& canvas, int32_t cellX, const Glyph5x7& glyph) {
    DrawGlyph(canvas, cellX, kGlyphTop, glyph, kGlyphScale, kWhite);
}

constexpr uint32_t kIconCell = 80;
constexpr uint32_t kIconRow = 40;

// One icon cell at (x, y): a dark plate with a rim, and the icon's sign in `ink`.
void DrawIconCell(Canvas& canvas, int32_t x, int32_t y, int icon, uint32_t rim, uint32_t ink) {
    canvas.Fill(x + 2, y + 2, x + 78, y + 38, 0xC0201810u);
    canvas.Border(x + 2, y + 2, x + 78, y + 38, 2, rim);
    const int32_t cy = y + 20;
    switch (icon) {
        case 0:  // skip: a triangle against a bar
            canvas.RightTriangle(x + 26, cy, 10, ink);
            canvas.Fill(x + 40, cy - 10, x + 45, cy + 11, ink);
            break;
        case 1:  // fast-forward: two triangles
            canvas.RightTriangle(x + 22, cy, 10, ink);
            canvas.RightTriangle(x + 36, cy, 10, ink);
            break;
        default:  // the third icon: a hollow square
            canvas.Border(x + 30, cy - 10, x + 51, cy + 11, 3, ink);
            break;
    }
}

}  // namespace

std::vector<uint8_t> MakePlainPicture(uint32_t width, uint32_t height, uint32_t rgba) {
    return Canvas(width, height, rgba).Dds();
}

std::vector<uint8_t> MakePlatePicture(uint32_t width, uint32_t height, uint32_t fill, uint32_t edge) {
    Canvas canvas(width, height, fill);
    canvas.Fill(0, 0, static_cast<int32_t>(width), 1, edge);
    canvas.Fill(0, static_cast<int32_t>(height) - 1, static_cast<int32_t>(width), static_cast<int32_t>(height), edge);
    return canvas.Dds();
}

std::vector<uint8_t> MakeHudGlyphSheet() {
    Canvas canvas(kHudGlyphCellWidth * 12, kHudGlyphCellHeight, kPictureClear);
    DrawGlyph(canvas, 0, kSlashGlyph);
    DrawGlyph(canvas, kHudGlyphCellWidth, kDashGlyph);
    for (std::size_t d = 0; d < kDigitGlyphs.size(); ++d)
        DrawGlyph(canvas, static_cast<int32_t>((d + 2) * kHudGlyphCellWidth), kDigitGlyphs[d]);
    return canvas.Dds();
}

std::vector<uint8_t> MakeDamageDigitSheet(uint32_t ink) {
    Canvas canvas(kDamageDigitCellWidth * 10, kDamageDigitCellHeight, kPictureClear);
    for (std::size_t d = 0; d < kDigitGlyphs.size(); ++d)
        DrawGlyph(canvas, static_cast<int32_t>(d * kDamageDigitCellWidth) + kDamageGlyphLeft, kDamageGlyphTop,
                  kDigitGlyphs[d], kDamageGlyphScale, ink);
    return canvas.Dds();
}

std::vector<uint8_t> MakeFaceFramePicture(uint32_t edge) {
    Canvas canvas(128, 152, kPictureClear);
    canvas.Border(0, 0, 128, 152, 6, edge);
    canvas.Border(8, 8, 120, 144, 1, edge);
    return canvas.Dds();
}

std::vector<uint8_t> MakeButtonIconSheet() {
    Canvas canvas(2 * kIconCell, 3 * kIconRow, kPictureClear);
    for (int icon = 0; icon < 3; ++icon) {
        const auto y = static_cast<int32_t>(kIconRow * static_cast<uint32_t>(icon));
        DrawIconCell(canvas, 0, y, icon, 0xFF606060u, 0xFF909090u);
        DrawIconCell(canvas, static_cast<int32_t>(kIconCell), y, icon, 0xFF40D0FFu, 0xFFFFFFFFu);
    }
    return canvas.Dds();
}

}  // namespace contentkit
