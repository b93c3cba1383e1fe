/*
 * The constructor checks the header and offset array once, and lookups then slice the caller's
 * bytes without copying, so that buffer must outlive the table.
 */
#include "app/files/pack_entry_table.h"

#include "base/byte_reader.h"

PackEntryTable::PackEntryTable(std::span<const uint8_t> bytes) : bytes_(bytes) {
    if (bytes.size() < 12) return;
    count_ = ReadU32(0);
    offsetsAt_ = ReadU32(4);
    dataAt_ = ReadU32(8);
    // The sum is 64-bit so a huge count cannot wrap; 3 entries with offsets at 12 end at 12 + 4 *
    // 4 = 28.
    const uint64_t arrayEnd = offsetsAt_ + (static_cast<uint64_t>(count_) + 1) * 4;
    valid_ = arrayEnd <= bytes.size() && dataAt_ <= bytes.size();
}

uint32_t PackEntryTable::ReadU32(std::size_t offset) const {
    return ByteReader(bytes_, "sub-entry table").U32At(offset);
}

std::span<const uint8_t> PackEntryTable::Entry(uint32_t n) const {
    if (!valid_ || n >= count_) return {};
    const uint32_t begin = ReadU32(offsetsAt_ + static_cast<std::size_t>(n) * 4);
    const uint32_t end = ReadU32(offsetsAt_ + static_cast<std::size_t>(n) * 4 + 4);
    const uint64_t last = static_cast<uint64_t>(dataAt_) + end;
    // Since begin <= end, checking the end bounds both. Equal offsets pass, giving a non-null
    // pointer with size 0.
    if (end < begin || last > bytes_.size()) return {};
    return bytes_.subspan(dataAt_ + static_cast<std::size_t>(begin), end - begin);
}

const uint8_t* PackEntryTable::GetEntry(uint32_t n) const {
    return Entry(n).data();  // an empty span from Entry's refusals has no data
}

uint32_t PackEntryTable::GetEntrySize(uint32_t n) const { return static_cast<uint32_t>(Entry(n).size()); }
