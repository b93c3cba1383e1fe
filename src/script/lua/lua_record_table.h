// The records a stage data table at argument 1 describes, read into a registered block: the commands that take the
// entry and placement tables count the records first, then fill the block.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>

#include "base/memory.h"

struct lua_State;

// The count a reader gave, cut to what the table at argument 1 can hold at `valuesPerRecord` values a record (the
// count is the script's word).
int32_t CapTableRecordCount(lua_State* state, int32_t count, int64_t valuesPerRecord);
// Unregisters and frees a block of ReadTableRecords.
void FreeTableRecordBlock(void* block);

// The records of the table at argument 1 in a registered block (released by ReleaseTableRecords); empty when the
// table holds none. `read` counts the records for an empty span and fills the span otherwise, giving how many it
// read.
template <class Record, class Reader>
std::span<Record> ReadTableRecords(lua_State* state, int64_t valuesPerRecord, Reader read) {
    const int32_t count = CapTableRecordCount(state, read(state, std::span<Record>{}), valuesPerRecord);
    if (count <= 0) return {};
    void* block = AllocateZeroedBuffer(sizeof(Record) * static_cast<size_t>(count));
    if (block == nullptr) return {};
    auto* records = static_cast<Record*>(block);
    for (int32_t i = 0; i < count; ++i) new (records + i) Record{};
    // A reader gives at most the records it had room for; the span never reaches past the block.
    const int32_t filled = std::min(read(state, std::span<Record>{records, static_cast<size_t>(count)}), count);
    if (filled <= 0) {
        FreeTableRecordBlock(block);
        return {};
    }
    return {records, static_cast<size_t>(filled)};
}

template <class Record>
void ReleaseTableRecords(std::span<Record> records) {
    if (!records.empty()) FreeTableRecordBlock(records.data());
}
