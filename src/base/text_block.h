// The text block: the file format of every dictionary of the UI layer (system texts, word lists, character widths,
// font preload texts, message texts). All numbers little-endian, offsets from the block's start:
//
//   header (48 bytes)   24: string-pool offset, 32: string-offset table offset, 40: entry table offset,
//                       44: entry count (u32 each); the other fields are not read
//   string pool         zero-terminated byte strings
//   string-offset table u32 per string: its offset from the pool's start; keys and lines are string indices
//   entry table         32-byte records: key string index, line count, first line's string index (line n is string
//                       first + n), four int32 parameters, 4 unread bytes
//
// A block is read only after ReadTextBlockLayout has checked that every offset, every string index an entry uses
// and every string those indices name lies inside it, each string ending with a zero byte inside the block.
#pragma once
#include "base/byte_reader.h"

#include <cstdint>
#include <cstring>
#include <span>

inline constexpr uint32_t kTextBlockHeaderSize = 48;
inline constexpr uint32_t kTextBlockEntrySize = 32;
inline constexpr uint32_t kTextBlockPoolField = 24;
inline constexpr uint32_t kTextBlockOffsetTableField = 32;
inline constexpr uint32_t kTextBlockEntryTableField = 40;
inline constexpr uint32_t kTextBlockEntryCountField = 44;

// The parts of a checked block; their fields are read with LoadLe32, every offset having been checked.
struct TextBlockLayout {
    const char* pool = nullptr;
    const uint8_t* offsetTable = nullptr;
    const uint8_t* entries = nullptr;
    uint32_t entryCount = 0;

    const uint8_t* EntryAt(uint32_t i) const { return entries + static_cast<std::size_t>(i) * kTextBlockEntrySize; }
    const char* String(uint32_t index) const { return pool + LoadLe32(offsetTable + 4 * std::size_t{index}); }
};

// Fields of a 32-byte entry record.
inline uint32_t TextEntryKey(const uint8_t* entry) { return LoadLe32(entry); }
inline uint32_t TextEntryLineCount(const uint8_t* entry) { return LoadLe32(entry + 4); }
inline uint32_t TextEntryFirstLine(const uint8_t* entry) { return LoadLe32(entry + 8); }
// Parameter 0..3.
inline int32_t TextEntryParam(const uint8_t* entry, int i) {
    return static_cast<int32_t>(LoadLe32(entry + 12 + 4 * i));
}

// Checks the whole block; false (and `out` left empty) when anything lies outside it.
bool ReadTextBlockLayout(std::span<const uint8_t> block, TextBlockLayout& out);
