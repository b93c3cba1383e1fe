#include "draw2d/text/font_info.h"

#include <cstring>

namespace {

uint16_t U16At(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

uint32_t U32At(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

float F32At(std::span<const uint8_t> b, std::size_t at) {
    const uint32_t bits = U32At(b, at);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

FontSheetRecord FontSheet::Record(uint32_t i) const {
    const std::size_t at = static_cast<std::size_t>(i) * kFontSheetRecordSize;
    return {U16At(records, at), static_cast<int16_t>(U16At(records, at + 2)),
            static_cast<int16_t>(U16At(records, at + 4)), U16At(records, at + 6)};
}

uint8_t FontSheet::Texel(uint32_t i, uint32_t x, uint32_t y) const {
    const uint32_t perRow = BoxesPerRow();
    const uint64_t row = static_cast<uint64_t>(i / perRow) * boxHeight + y;
    const uint64_t column = static_cast<uint64_t>(i % perRow) * boxWidth + x;
    return pixels[static_cast<std::size_t>(row * stride + column)];
}

bool ReadFontSheet(std::span<const uint8_t> block, FontSheet& out) {
    out = FontSheet{};
    if (block.size() < kFontSheetHeaderSize) return false;
    FontSheet sheet;
    sheet.stride = U32At(block, 0);
    sheet.boxWidth = U16At(block, 4);
    sheet.boxHeight = U16At(block, 6);
    sheet.count = U32At(block, 8);
    if (sheet.boxWidth < 3 || sheet.boxHeight < 3 || sheet.stride < sheet.boxWidth) return false;
    const uint64_t recordBytes = static_cast<uint64_t>(sheet.count) * kFontSheetRecordSize;
    if (recordBytes > block.size() - kFontSheetHeaderSize) return false;
    const std::size_t sheetStart = kFontSheetHeaderSize + static_cast<std::size_t>(recordBytes);
    const uint64_t perRow = sheet.BoxesPerRow();
    const uint64_t rows = (sheet.count + perRow - 1) / perRow;
    const uint64_t sheetBytes = rows * sheet.boxHeight * sheet.stride;
    if (sheetBytes > block.size() - sheetStart) return false;
    sheet.records = block.subspan(kFontSheetHeaderSize, static_cast<std::size_t>(recordBytes));
    sheet.pixels = block.subspan(sheetStart, static_cast<std::size_t>(sheetBytes));
    out = sheet;
    return true;
}

FontAtlasRecord FontAtlasHeader::Record(int32_t i) const {
    const std::size_t at = static_cast<std::size_t>(i) * kFontAtlasRecordSize;
    FontAtlasRecord r;
    r.code = U16At(records, at);
    r.low = U16At(records, at + 2);
    r.u = F32At(records, at + 4);
    r.v = F32At(records, at + 8);
    r.du = F32At(records, at + 12);
    r.dv = F32At(records, at + 16);
    r.left = F32At(records, at + 20);
    r.advance = F32At(records, at + 24);
    r.top = F32At(records, at + 28);
    r.width = F32At(records, at + 32);
    return r;
}

bool ReadFontAtlasHeader(std::span<const uint8_t> block, FontAtlasHeader& out) {
    out = FontAtlasHeader{};
    if (block.size() < kFontAtlasHeaderSize) return false;
    FontAtlasHeader h;
    h.width = static_cast<int32_t>(U32At(block, 0));
    h.height = static_cast<int32_t>(U32At(block, 4));
    h.cellWidth = static_cast<int32_t>(U32At(block, 8));
    h.cellHeight = static_cast<int32_t>(U32At(block, 12));
    h.gapX = static_cast<int32_t>(U32At(block, 16));
    h.gapY = static_cast<int32_t>(U32At(block, 20));
    h.ascent = F32At(block, 24);
    h.count = static_cast<int32_t>(U32At(block, 36));
    if (h.width <= 0 || h.height <= 0 || h.cellWidth <= 0 || h.cellHeight <= 0 || h.count < 0) return false;
    if (h.gapX < 0 || h.gapY < 0 || h.cellWidth > h.width - h.gapX || h.cellHeight > h.height - h.gapY) return false;
    const uint64_t recordBytes = static_cast<uint64_t>(h.count) * kFontAtlasRecordSize;
    if (recordBytes > block.size() - kFontAtlasHeaderSize) return false;
    h.records = block.subspan(kFontAtlasHeaderSize, static_cast<std::size_t>(recordBytes));
    out = h;
    return true;
}

bool CheckFontAtlasImage(const FontAtlasHeader& header, std::span<const uint8_t> image) {
    return header.width > 0 && header.height > 0 && image.size() >= header.ImageSize();
}
