// The glyph entries of a language's "FontInfo.cpk", checked before use (little-endian throughout):
//
//   entry 0  bitmap glyph sheet: u32 row stride, u16 box width, u16 box height (cell size + 2 each), u32 glyph count
//            G, 4 unread bytes, G records of 8 bytes (u16 UTF-16 unit, i16 width, i16 top offset, u16 font mask: bit
//            n = font index n), then the sheet of 8-bit coverage, boxes row by row (stride / box width per row), each
//            glyph with a one-pixel border inside its box
//   entry 1, 2  preload texts (text blocks: the lines of the first entry are the characters to pin)
//   entry 3  prebuilt atlas: i32 width, height, cell width, cell height, gap x, gap y, f32 ascent, 8 unread bytes,
//            i32 record count N, then N records of 36 bytes: u16 code and u16 low surrogate (when the code is a
//            high one), f32 u, v, du, dv, left, advance, top, width
//   entry 4  the prebuilt atlas image: width x height bytes of coverage, row by row
//
// An entry that fails its check is treated as missing.
#pragma once
#include <cstdint>
#include <span>

inline constexpr int32_t kFontInfoSheetEntry = 0;
inline constexpr int32_t kFontInfoPreloadEntry = 1;
inline constexpr int32_t kFontInfoPreloadEntry2 = 2;
inline constexpr int32_t kFontInfoAtlasEntry = 3;
inline constexpr int32_t kFontInfoImageEntry = 4;

inline constexpr uint32_t kFontSheetHeaderSize = 16;
inline constexpr uint32_t kFontSheetRecordSize = 8;
inline constexpr uint32_t kFontAtlasHeaderSize = 40;
inline constexpr uint32_t kFontAtlasRecordSize = 36;

struct FontSheetRecord {
    uint16_t code = 0;
    int16_t width = 0;
    int16_t top = 0;
    uint16_t fontMask = 0;
};

struct FontSheet {
    uint32_t stride = 0;
    uint16_t boxWidth = 0;
    uint16_t boxHeight = 0;
    uint32_t count = 0;
    std::span<const uint8_t> records;
    std::span<const uint8_t> pixels;  // the sheet: every box of every glyph lies inside

    uint32_t BoxesPerRow() const { return stride / boxWidth; }
    FontSheetRecord Record(uint32_t i) const;
    // Sheet texel of glyph i's box at (x, y) from the box's top-left corner (x < box width, y < box height).
    uint8_t Texel(uint32_t i, uint32_t x, uint32_t y) const;
};

// False for a block shorter than its records, a box smaller than 3 x 3, a stride narrower than one box or a sheet
// that does not hold every glyph's box.
bool ReadFontSheet(std::span<const uint8_t> block, FontSheet& out);

struct FontAtlasRecord {
    uint16_t code = 0;
    uint16_t low = 0;  // the low surrogate after a high one, else whatever the file holds
    float u = 0, v = 0, du = 0, dv = 0, left = 0, advance = 0, top = 0, width = 0;
};

struct FontAtlasHeader {
    int32_t width = 0;
    int32_t height = 0;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    int32_t gapX = 0;
    int32_t gapY = 0;
    float ascent = 0;
    int32_t count = 0;
    std::span<const uint8_t> records;

    FontAtlasRecord Record(int32_t i) const;
    uint64_t ImageSize() const { return static_cast<uint64_t>(width) * static_cast<uint64_t>(height); }
};

// False for a block shorter than 40 + 36 N bytes, a negative count, sizes that are not positive, negative gaps or a
// cell plus its gap wider or taller than the atlas.
bool ReadFontAtlasHeader(std::span<const uint8_t> block, FontAtlasHeader& out);
// The image entry holds the header's width x height bytes.
bool CheckFontAtlasImage(const FontAtlasHeader& header, std::span<const uint8_t> image);
