/*
 * Packs tagged chunks into one run behind a file header and gathers texts into zero-terminated
 * blocks. Chunks keep the order of adding, and building copies the run, so a writer can be added
 * to and built again.
 */
#include "contentkit/master_data_writer.h"

#include "contentkit/le_bytes.h"

#include <algorithm>

namespace contentkit {

namespace {

// The 12 characters are followed by four zero bytes, and all 16 are written.
constexpr char kChunkPrefix[16] = "<chunk-head>";

}  // namespace

void ChunkFileWriter::Add(std::string_view tag, std::span<const uint8_t> data) {
    // The chunk length counts its 32-byte head (prefix 16, tag 8, two lengths of 4): 10 data bytes
    // give 42 and 10.
    AddRaw(tag, data, static_cast<uint32_t>(32 + data.size()), static_cast<uint32_t>(data.size()));
}

void ChunkFileWriter::AddRaw(std::string_view tag, std::span<const uint8_t> data, uint32_t chunkLength,
                             uint32_t dataLength) {
    PutBytes(run_, {reinterpret_cast<const uint8_t*>(kChunkPrefix), sizeof kChunkPrefix});
    uint8_t tagBytes[8] = {};
    std::memcpy(tagBytes, tag.data(), std::min<std::size_t>(tag.size(), 8));
    PutBytes(run_, tagBytes);
    PutU32(run_, chunkLength);
    PutU32(run_, dataLength);
    PutBytes(run_, data);
}

std::vector<uint8_t> ChunkFileWriter::Build(int64_t runLength) const {
    std::vector<uint8_t> file(36, 0);
    // Any `runLength` from 0 up replaces the true length; only a negative one selects it.
    static constexpr char kHeader[] = "<mt>rask1 rpw-all 1.00";
    std::memcpy(file.data(), kHeader, sizeof kHeader - 1);
    PutU32(file, static_cast<uint32_t>(runLength >= 0 ? runLength : static_cast<int64_t>(run_.size())));
    PutBytes(file, run_);
    return file;
}

uint64_t MasterStrings::Add(std::string_view text) {
    const auto number = static_cast<int32_t>(index_.size());
    // Adding "ab" and then "c" gives numbers 0 and 1 with offsets 0 and 3. Equal texts are not
    // merged.
    index_.push_back({number, static_cast<int32_t>(joined_.size())});
    joined_.insert(joined_.end(), text.begin(), text.end());
    joined_.push_back(0);
    return static_cast<uint64_t>(number);
}

std::vector<uint8_t> MasterStrings::IndexBytes() const { return RowBytes(index_); }

uint64_t EncyclopediaStrings::Add(std::string_view text) {
    const uint64_t offset = bytes_.size();
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
    return offset;
}

}  // namespace contentkit
