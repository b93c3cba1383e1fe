// Writer of PackEntryTable (app/files/pack_entry_table.h): a 12-byte header {count, offset of the offset array, offset of
// the data area}, count + 1 u32 offsets into the data area, then the sub-entries one after the other.
#pragma once
#include <cstdint>
#include <vector>

namespace contentkit {

std::vector<uint8_t> WritePackEntryTable(const std::vector<std::vector<uint8_t>>& subEntries);

}  // namespace contentkit
