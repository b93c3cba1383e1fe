#include "data/scenario/scenario_def.h"

namespace vela::mt::scenario::def {

int32_t ReadLe32(std::span<const uint8_t> bytes, std::size_t at) {
    const uint32_t v = static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
                       static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
    return static_cast<int32_t>(v);
}

bool OrdinaryChunkType::ReadShape(std::span<const uint8_t> area, std::size_t offset, std::size_t headerSize) {
    data = {};
    if (offset > area.size() || area.size() - offset < headerSize) return false;
    const std::span<const uint8_t> header = area.subspan(offset, headerSize);
    for (int i = 0; i < 4; ++i) tag[i] = static_cast<char>(header[static_cast<std::size_t>(i)]);
    step = ReadLe32(header, 4);
    reserved = ReadLe32(header, 8);
    size = ReadLe32(header, 12);
    if (size <= 0) return true;
    const std::size_t start = offset + headerSize;
    if (static_cast<std::size_t>(size) > area.size() - start) return false;
    data = area.subspan(start, static_cast<std::size_t>(size));
    return true;
}

bool CountedChunk::ReadHeader(std::span<const uint8_t> area, std::size_t offset) {
    if (!ReadShape(area, offset, kCountedHeaderSize)) return false;
    count = ReadLe32(area, offset + 16);
    return true;
}

bool ChunkOfKeywordData::ReadHeader(std::span<const uint8_t> area, std::size_t offset) {
    if (!ReadShape(area, offset, kKeywordHeaderSize)) return false;
    groupCount = ReadLe32(area, offset + 16);
    idCount = ReadLe32(area, offset + 20);
    return true;
}

}  // namespace vela::mt::scenario::def
