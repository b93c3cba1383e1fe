// Writer of skins: the layout block (entry 0 of "LayoutData.cpk") and the style block (entry 1), byte for byte as
// the engine reads them in place (draw2d/skin/skin_format.h), built from records added one by one, and the reader
// of their human-editable source (skin_source.h).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace contentkit {

struct SkinImageParams {
    uint8_t flags = 0;
    uint16_t drawBits = 0;     // blend code, outline-only 0x8, outline 0x10, inset 0x20
    uint8_t textureBits = 0;   // sheet in bits 0-3, texture in bits 4-7
    uint8_t bindByte = 0;
    uint32_t outlineColor = 0;
    float outlineWidth = 0;    // 1/640 units
    uint32_t fillColor = 0xffffffffu;  // one-colour kinds only
};

struct SkinTextParams {
    uint8_t flags = 0;
    std::array<std::string, 4> columns;  // text per column (JP, EN, KR, TW/HK)
    float x = 0, y = 0;
    uint32_t color = 0xffffffffu;
    uint8_t charSpacing = 0, lineSpacing = 0;
    uint8_t font = 0;
    uint8_t alignment = 0;   // 0..3
    uint8_t outlineBits = 0;  // byte 40: colour index 0-3, callback text 0x10, outline 0x20
    uint16_t callbackId = 0;
    uint8_t styleBits = 0;   // byte 44: colour-operation code, italic 0x10, proportional 0x20 / 0x80
    uint8_t palette = 0;
    int8_t proportional = 0, proportionalColumn1 = 0;
};

struct SkinNumberParams {
    uint8_t flags = 0;
    float x = 0, y = 0;
    uint32_t color = 0xffffffffu;
    uint8_t spacing = 0;
    uint8_t font = 0;
    uint8_t palette = 0;
    uint8_t outlineBits = 0;  // byte 20: colour index, outline 0x10, right-aligned 0x20, static 0x40
    uint8_t signBits = 0;     // byte 21: sign mode, colour-operation code << 2, italic 0x40, proportional 0x80
    uint8_t digits = 0;
    int16_t value = 0;
    int16_t proportional = 0;
};

struct SkinFontParams {
    std::array<int16_t, 8> sizes{};  // pair 0, pair 1, text glyph, number glyph (width, height each)
};

class SkinBuilder {
public:
    SkinBuilder();

    float designWidth = 1920, designHeight = 1080;
    float slantAngle = 0;
    std::array<uint32_t, 256> colors{};
    std::vector<SkinFontParams> fonts;

    // Points: the index in the table of the coordinate type.
    uint16_t PointA(float x, float y);
    uint16_t PointB(float x, float y, uint32_t color);
    uint16_t PointC(float x, float y, float u, float v);
    uint16_t PointD(float x, float y, uint32_t color, float u, float v);
    // Image records of kinds 5..12 over `count` points from `first`.
    uint16_t Image(int kind, uint16_t first, uint16_t count, const SkinImageParams& params);
    uint16_t Chip(uint16_t pointPair, uint16_t programId, uint16_t parameter, uint8_t flags = 0);
    uint16_t Text(const SkinTextParams& params);
    uint16_t Number(const SkinNumberParams& params);
    // Kind 16 (or 18 when `extended`).
    uint16_t SubPart(float x, float y, int targetKind, uint16_t targetIndex, uint8_t callback = 0,
                     bool extended = false, uint8_t flags = 0);
    uint16_t FrameInstance(float x0, float y0, float x1, float y1, uint16_t namedPart, uint16_t callback = 0,
                           uint8_t flags = 0);
    // The frame's nine element ranges {first, count}: top-left, top, top-right, left, centre, right, bottom-left,
    // bottom, bottom-right.
    uint16_t Frame(float x0, float y0, float x1, float y1, const std::array<std::array<uint16_t, 2>, 9>& ranges);
    // One entry of the element list.
    uint16_t Element(int kind, uint16_t index);
    // A run of elements for a part; returns {first, count}.
    std::array<uint16_t, 2> Elements(const std::vector<std::array<int, 2>>& kindIndex);
    uint16_t PartGroup(std::array<uint16_t, 2> run, uint8_t flags = 0);
    uint16_t ProgramPart(std::array<uint16_t, 2> run, uint16_t programId, uint16_t parameter, uint8_t flags = 0);
    uint16_t NamedPart(std::array<uint16_t, 2> run, int16_t frame, uint8_t flags = 0);
    // A name of dictionary 0 (part groups), 1 (program parts) or 2 (named parts).
    void Name(int dictionary, const std::string& name, uint32_t recordIndex);
    // Any record, its bytes as given (for tests of malformed data).
    uint16_t Raw(int table, const std::vector<uint8_t>& record);

    uint16_t Count(int table) const;
    // The columns of every text record added, in order (what the font atlases must hold).
    const std::vector<std::array<std::string, 4>>& TextColumns() const { return textColumns_; }
    std::vector<uint8_t> BuildLayout() const;
    std::vector<uint8_t> BuildStyle() const;

private:
    uint32_t PoolString(const std::string& text);
    std::array<std::vector<uint8_t>, 24> tables_;
    std::vector<uint8_t> textPool_;
    std::vector<std::array<std::string, 4>> textColumns_;
    std::array<std::vector<std::pair<std::string, uint32_t>>, 3> names_;
};

}  // namespace contentkit
