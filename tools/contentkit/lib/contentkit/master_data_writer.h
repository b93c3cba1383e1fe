// Writers of the master-data chunk files (data/master/chunk_file.h): the chunk-file container, the master texts
// with their string index, the encyclopedia text block and the rows of every table. Rows are the engine's own row
// types (data/records/master_rows.h, data/master/encyclopedia_tables.h) with string numbers or text offsets in
// their text fields, written as they stand (little-endian).
#pragma once
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/master_rows.h"

namespace contentkit {

class ChunkFileWriter {
public:
    // A chunk whose data is `data` (tags longer than 8 characters are cut to 8, as the reader compares them).
    void Add(std::string_view tag, std::span<const uint8_t> data);
    // A chunk with its lengths given as they are (fixtures of malformed files).
    void AddRaw(std::string_view tag, std::span<const uint8_t> data, uint32_t chunkLength, uint32_t dataLength);
    // The file: header, run length at 36, the chunks from 40. `runLength` replaces the true length when set.
    std::vector<uint8_t> Build(int64_t runLength = -1) const;

private:
    std::vector<uint8_t> run_;
};

// The master texts: "j-string" and its "jstr-i2i" index. Numbers count from 0 in the order of adding.
class MasterStrings {
public:
    uint64_t Add(std::string_view text);
    std::vector<uint8_t> JoinedBytes() const { return joined_; }
    std::vector<uint8_t> IndexBytes() const;

private:
    std::vector<uint8_t> joined_;
    std::vector<StringIndexRow> index_;
};

// The encyclopedia text block "jstr-zkn": texts by byte offset.
class EncyclopediaStrings {
public:
    uint64_t Add(std::string_view text);
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// The bytes of a table's rows.
template <class Row>
std::vector<uint8_t> RowBytes(std::span<const Row> rows) {
    std::vector<uint8_t> out(rows.size_bytes());
    if (!rows.empty()) std::memcpy(out.data(), rows.data(), out.size());
    return out;
}
template <class Row>
std::vector<uint8_t> RowBytes(const std::vector<Row>& rows) {
    return RowBytes(std::span<const Row>(rows));
}

// A string number in a PilotNameRecord text field.
inline const char* NameTextNumber(uint64_t number) {
    return reinterpret_cast<const char*>(static_cast<uintptr_t>(number));
}

}  // namespace contentkit
