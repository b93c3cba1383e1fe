// The two blocks a skin is made of, byte by byte: the layout block (a header, 31 tables of fixed-size records and two
// string pools) and the style block (counts, colours, fonts). The engine reads both in place and the content kit
// writes them; both use these offsets and sizes.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>

namespace skinfmt {

inline constexpr int kTableCount = 31;
inline constexpr int kKindCount = 24;

// Layout header.
inline constexpr uint32_t kDesignWidth = 8;
inline constexpr uint32_t kDesignHeight = 12;
inline constexpr uint32_t kNameCounts = 16;  // three u32, dictionaries 0..2
inline constexpr uint32_t kTableOffsets = 28;
inline constexpr uint32_t kLayoutHeaderSize = kTableOffsets + 4 * kTableCount;

// Tables.
inline constexpr int kTablePointA = 0;
inline constexpr int kTableTextPool = 4;
inline constexpr int kTableChip = 13;
inline constexpr int kTableText = 14;
inline constexpr int kTableNumber = 15;
inline constexpr int kTableSubPart = 16;
inline constexpr int kTableFrameInstance = 17;
inline constexpr int kTableSubPartEx = 18;
inline constexpr int kTableElements = 19;
inline constexpr int kTablePartGroup = 20;
inline constexpr int kTableProgramPart = 21;
inline constexpr int kTableFrame = 22;
inline constexpr int kTableNamedPart = 23;
inline constexpr int kTableNameRecords = 24;  // + dictionary
inline constexpr int kTableNameKeys = 27;     // + dictionary
inline constexpr int kTableKeyPool = 30;

// Record size of each kind (the kind is the number of the table it indexes); tables 24..30 hold 1- or 4-byte items.
inline constexpr std::array<uint32_t, kTableCount> kRecordSize = {8,  12, 16, 20, 1,  24, 20, 24, 20, 24, 20,
                                                                  24, 20, 12, 48, 28, 16, 24, 36, 4,  8,  12,
                                                                  52, 12, 4,  4,  4,  4,  4,  4,  1};

// Record flag byte (offset 0 of kinds 5..23): hidden.
inline constexpr uint8_t kHidden = 0x2;

// Style block.
inline constexpr uint32_t kStylePartGroupCount = 0;
inline constexpr uint32_t kStyleProgramPartCount = 4;
inline constexpr uint32_t kStyleNamedPartCount = 8;
inline constexpr uint32_t kStyleSlantAngle = 28;
inline constexpr uint32_t kStyleScaledWord = 32;
inline constexpr uint32_t kStyleColors = 40;
inline constexpr int kStyleColorCount = 256;
inline constexpr uint32_t kStyleFontCount = 1192;
inline constexpr uint32_t kStyleFonts = 1196;
inline constexpr uint32_t kFontRecordSize = 16;
inline constexpr int kOutlineColorBase = 24;

// Little-endian reads and writes at a byte offset.
template <typename T>
inline T Read(const uint8_t* p, uint32_t offset) {
    T value;
    std::memcpy(&value, p + offset, sizeof(T));
    return value;
}
template <typename T>
inline void Write(uint8_t* p, uint32_t offset, T value) {
    std::memcpy(p + offset, &value, sizeof(T));
}

}  // namespace skinfmt
