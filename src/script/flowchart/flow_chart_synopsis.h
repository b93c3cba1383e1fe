// The synopsis data of the flow chart: a chain of records from byte 0, each {scenario code (8 bytes, zero-padded),
// offset of the next record from the start of the data (u32, 0 ends the chain), 4 more bytes, the synopsis text
// (zero-terminated) from byte 16}. The data is outside input: a record must lie whole inside it with a terminated
// text, and a next offset must point past the end of the current record's text and leave room for such a record; the
// chain ends at the first one that does not.
#pragma once
#include <cstdint>
#include <span>

inline constexpr uint32_t kSynopsisHeadSize = 16;

struct FlowSynopsis {
    uint32_t offset = 0;   // of the record in the data
    char code[9] = {};
    const char* text = nullptr;  // inside the data
};

// The first record of the chain whose code begins with the first three characters of `code`; false when none.
bool FindSynopsis(std::span<const uint8_t> data, const char* code, FlowSynopsis& out);
// Whether a record starts at `offset`: its head and a terminated text lie inside the data.
bool IsSynopsisRecordAt(std::span<const uint8_t> data, uint32_t offset);
