/*
 * Lays out sub-entries of any size behind a table of running offsets, where sub-entry i spans from
 * offset i up to offset i + 1, so no separate sizes are needed.
 */
#include "contentkit/pack_entry_table_writer.h"

#include "contentkit/le_bytes.h"

namespace contentkit {

std::vector<uint8_t> WritePackEntryTable(const std::vector<std::vector<uint8_t>>& subEntries) {
    const auto count = static_cast<uint32_t>(subEntries.size());
    const uint32_t offsetsAt = 12;
    // The extra offset marks the end of the last sub-entry. Two of 5 and 3 bytes give 12 + 3 * 4 =
    // 24 here and the offsets 0, 5, 8.
    const uint32_t dataAt = offsetsAt + (count + 1) * 4;
    std::vector<uint8_t> out;
    PutU32(out, count);
    PutU32(out, offsetsAt);
    PutU32(out, dataAt);
    uint32_t offset = 0;
    PutU32(out, offset);
    for (const auto& sub : subEntries) {
        offset += static_cast<uint32_t>(sub.size());
        PutU32(out, offset);
    }
    for (const auto& sub : subEntries) PutBytes(out, sub);
    return out;
}

}  // namespace contentkit
