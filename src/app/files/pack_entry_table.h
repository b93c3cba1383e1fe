// A loaded archive entry that is itself a small container of sub-entries, read in place.
//
// Layout (little-endian u32): [0] count of sub-entries, [4] offset from the table's start of an array of count + 1
// u32 offsets, [8] offset from the table's start of the data area. Sub-entry n lies at data area + offsets[n] and is
// offsets[n + 1] - offsets[n] bytes long.
//
// The bytes come from a file, so the view knows the buffer's end: a sub-entry that does not lie wholly inside the
// buffer (or whose offsets run backwards) reads as null with size 0, like one past the count.
#pragma once
#include <cstdint>
#include <span>

class PackEntryTable {
public:
    PackEntryTable() = default;
    explicit PackEntryTable(std::span<const uint8_t> bytes);

    // Whether the header and the whole offset array lie inside the buffer. An invalid table has count 0.
    bool IsValid() const { return valid_; }
    uint32_t GetCount() const { return valid_ ? count_ : 0; }
    // Sub-entry n, or null when n >= count or it would leave the buffer.
    const uint8_t* GetEntry(uint32_t n) const;
    // Its size, or 0 in the same cases.
    uint32_t GetEntrySize(uint32_t n) const;
    // Both at once; empty in the same cases.
    std::span<const uint8_t> Entry(uint32_t n) const;

private:
    uint32_t ReadU32(std::size_t offset) const;

    std::span<const uint8_t> bytes_;
    uint32_t count_ = 0;
    uint32_t offsetsAt_ = 0;
    uint32_t dataAt_ = 0;
    bool valid_ = false;
};
