// The BGM table file of the content set ("DATA\SOUND\BgmTable.cpk", entry "bgmtable.bin"), little-endian:
//
//   header   "BGMT", u32 version (1), u32 row count (131), u32 text bytes
//   rows     131 x 44 bytes: u32 name offsets[5] into the text block, i16 group, i16 id, u8 kind, u8 flag, u8 mark,
//            u8 kind2, u8 alternate, 3 zero bytes, i32 alternateId, i32 baseId, i32 resumePosition
//   texts    the text block: zero-terminated UTF-8 names; rows may share a name (an alternate usually shows its base
//            row's title)
//
// Every field is checked: the id equals the row, the group is 0..26, the high nibble of kind 0 or 1 and its low
// nibble 0..3, flag, mark and alternate 0 or 1, the alternate and base ids -1 or 0..130, the resume position not
// negative. An alternate row (alternate 1) names its base row, which is no alternate itself; any other row has base
// -1, and its alternate id, when it has one, names an alternate row whose base it is.
#pragma once
#include "data/providers/bgm_table.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

inline constexpr const char* kBgmTableArchive = "DATA\\SOUND\\BgmTable.cpk";
inline constexpr const char* kBgmTableEntry = "bgmtable.bin";
inline constexpr uint32_t kBgmTableMagic = 0x544D4742;  // "BGMT"
inline constexpr uint32_t kBgmTableVersion = 1;
inline constexpr std::size_t kBgmTableHeaderSize = 16;
inline constexpr std::size_t kBgmTableRowSize = 44;
inline constexpr int32_t kBgmGroupCount = 27;
inline constexpr int32_t kBgmNameColumns = 5;

// A read table: the rows, whose names point into `texts`.
struct BgmTableImage {
    std::array<BgmRow, kBgmRowCount> rows{};
    std::unique_ptr<char[]> texts;
};

// Reads a table file. False with the row and field at fault in `why` ("row 12: group 30 is outside 0..26").
bool ReadBgmTableFile(std::span<const uint8_t> bytes, BgmTableImage& out, std::string& why);
