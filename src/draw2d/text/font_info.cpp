/*
 * Turns two raw glyph blocks, a bitmap sheet and a prebuilt atlas, into small structs after
 * checking their sizes. Each reader clears its output first and fills it last, so a refused block
 * leaves it empty. The structs hold views into the caller's block, not copies, so the block must
 * outlive them. The record and texel getters count on those checks and on an index below the
 * count.
 */
#include "draw2d/text/font_info.h"

#include "base/byte_reader.h"

FontSheetRecord FontSheet::Record(uint32_t i) const {
    ByteReader r(records, "FontSheet records");
    r.Seek(static_cast<std::size_t>(i) * kFontSheetRecordSize);
    const uint16_t code = r.U16("code");
    const int16_t width = r.I16("width");
    const int16_t top = r.I16("top");
    return {code, width, top, r.U16("font mask")};
}

// With stride 64 and 12 x 12 boxes, 5 boxes fit a row; texel (1, 1) of glyph 7 is row 13, column
// 25, so byte 13 * 64 + 25 = 857.
uint8_t FontSheet::Texel(uint32_t i, uint32_t x, uint32_t y) const {
    const uint32_t perRow = BoxesPerRow();
    const uint64_t row = static_cast<uint64_t>(i / perRow) * boxHeight + y;
    const uint64_t column = static_cast<uint64_t>(i % perRow) * boxWidth + x;
    return pixels[static_cast<std::size_t>(row * stride + column)];
}

bool ReadFontSheet(std::span<const uint8_t> block, FontSheet& out) {
    out = FontSheet{};
    if (block.size() < kFontSheetHeaderSize) return false;
    ByteReader r(block, "FontSheet header");
    FontSheet sheet;
    sheet.stride = r.U32("stride");
    sheet.boxWidth = r.U16("box width");
    sheet.boxHeight = r.U16("box height");
    sheet.count = r.U32("count");
    // A stride below one box would make BoxesPerRow zero, and it is a divisor here and in Texel.
    // Three is the smallest box that keeps a texel inside its border.
    if (sheet.boxWidth < 3 || sheet.boxHeight < 3 || sheet.stride < sheet.boxWidth) return false;
    const uint64_t recordBytes = static_cast<uint64_t>(sheet.count) * kFontSheetRecordSize;
    if (recordBytes > block.size() - kFontSheetHeaderSize) return false;
    const std::size_t sheetStart = kFontSheetHeaderSize + static_cast<std::size_t>(recordBytes);
    const uint64_t perRow = sheet.BoxesPerRow();
    // Rounded up, as the last row may be partly filled: 11 glyphs at 5 per row take 3 rows.
    const uint64_t rows = (sheet.count + perRow - 1) / perRow;
    const uint64_t sheetBytes = rows * sheet.boxHeight * sheet.stride;
    if (sheetBytes > block.size() - sheetStart) return false;
    sheet.records = block.subspan(kFontSheetHeaderSize, static_cast<std::size_t>(recordBytes));
    sheet.pixels = block.subspan(sheetStart, static_cast<std::size_t>(sheetBytes));
    out = sheet;
    return true;
}

FontAtlasRecord FontAtlasHeader::Record(int32_t i) const {
    ByteReader in(records, "FontAtlas records");
    in.Seek(static_cast<std::size_t>(i) * kFontAtlasRecordSize);
    FontAtlasRecord r;
    r.code = in.U16("code");
    r.low = in.U16("low");
    r.u = in.F32("u");
    r.v = in.F32("v");
    r.du = in.F32("du");
    r.dv = in.F32("dv");
    r.left = in.F32("left");
    r.advance = in.F32("advance");
    r.top = in.F32("top");
    r.width = in.F32("width");
    return r;
}

bool ReadFontAtlasHeader(std::span<const uint8_t> block, FontAtlasHeader& out) {
    out = FontAtlasHeader{};
    if (block.size() < kFontAtlasHeaderSize) return false;
    ByteReader r(block, "FontAtlas header");
    FontAtlasHeader h;
    h.width = r.I32("width");
    h.height = r.I32("height");
    h.cellWidth = r.I32("cell width");
    h.cellHeight = r.I32("cell height");
    h.gapX = r.I32("gap x");
    h.gapY = r.I32("gap y");
    h.ascent = r.F32("ascent");
    // The seven fields above end at byte 28; the count is read at its own offset to pass the 8
    // unread bytes.
    h.count = r.I32At(36, "count");
    if (h.width <= 0 || h.height <= 0 || h.cellWidth <= 0 || h.cellHeight <= 0 || h.count < 0) return false;
    // The gaps are tested first and then subtracted, since adding a huge cell size to a gap could
    // overflow.
    if (h.gapX < 0 || h.gapY < 0 || h.cellWidth > h.width - h.gapX || h.cellHeight > h.height - h.gapY) return false;
    const uint64_t recordBytes = static_cast<uint64_t>(h.count) * kFontAtlasRecordSize;
    if (recordBytes > block.size() - kFontAtlasHeaderSize) return false;
    h.records = block.subspan(kFontAtlasHeaderSize, static_cast<std::size_t>(recordBytes));
    out = h;
    return true;
}

// The sizes are tested again because a default header has an image size of 0, which even an empty
// image would satisfy.
bool CheckFontAtlasImage(const FontAtlasHeader& header, std::span<const uint8_t> image) {
    return header.width > 0 && header.height > 0 && image.size() >= header.ImageSize();
}
