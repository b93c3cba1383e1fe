/*
 * Reads chunk headers into views after checking that header and data lie inside the given area.
 * ReadShape handles the common 16 bytes, and the overrides add their counts.
 */
#include "data/scenario/scenario_def.h"

#include "base/byte_reader.h"

namespace vela::mt::scenario::def {

bool OrdinaryChunkType::ReadShape(std::span<const uint8_t> area, std::size_t offset, std::size_t headerSize) {
    data = {};
    if (offset > area.size() || area.size() - offset < headerSize) return false;
    const std::span<const uint8_t> header = area.subspan(offset, headerSize);
    ByteReader r(header, "scenario chunk header");
    for (int i = 0; i < 4; ++i) tag[i] = static_cast<char>(r.U8());
    step = r.I32("step");
    reserved = r.I32("reserved");
    size = r.I32("size");
    // Zero or negative sizes are accepted with empty data, which also keeps negatives away from
    // the cast below.
    if (size <= 0) return true;
    const std::size_t start = offset + headerSize;
    // Comparing with the remaining bytes avoids overflow in a sum.
    if (static_cast<std::size_t>(size) > area.size() - start) return false;
    data = area.subspan(start, static_cast<std::size_t>(size));
    return true;
}

bool CountedChunk::ReadHeader(std::span<const uint8_t> area, std::size_t offset) {
    if (!ReadShape(area, offset, kCountedHeaderSize)) return false;
    // ReadShape has already checked all 20 header bytes, so offset + 16 is inside the area.
    count = ByteReader(area, "counted chunk header").I32At(offset + 16, "count");
    return true;
}

bool ChunkOfKeywordData::ReadHeader(std::span<const uint8_t> area, std::size_t offset) {
    if (!ReadShape(area, offset, kKeywordHeaderSize)) return false;
    ByteReader r(area, "keyword chunk header");
    groupCount = r.I32At(offset + 16, "group count");
    idCount = r.I32At(offset + 20, "id count");
    return true;
}

}  // namespace vela::mt::scenario::def
