// The hand-over records between the scenario-file reader (scenario_bin_data.h) and the handlers that copy what
// they need (scenario_data.h): request containers, which a request resets and fills with one sub-chunk's data
// range, and chunk views, which read one chunk header.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace vela::mt::scenario::def {

// A data range [begin, end) inside the caller's file image; null when the request found nothing.
class BaseOfRequestDataContain {
public:
    virtual ~BaseOfRequestDataContain() = default;
    // Clears every field; answers 0.
    virtual int Init() {
        begin = nullptr;
        end = nullptr;
        return 0;
    }
    std::span<const uint8_t> Data() const {
        return begin == nullptr ? std::span<const uint8_t>() : std::span<const uint8_t>(begin, end);
    }

    const uint8_t* begin = nullptr;
    const uint8_t* end = nullptr;
};

// A data range with the element count its chunk declares.
class ContainAddInfoOfLumpNum : public BaseOfRequestDataContain {
public:
    int Init() override {
        BaseOfRequestDataContain::Init();
        count = 0;
        return 0;
    }

    int32_t count = 0;
};

class ContainEventTableData : public BaseOfRequestDataContain {};
class ContainEventData : public ContainAddInfoOfLumpNum {};
class ContainJoinedStringData : public BaseOfRequestDataContain {};
class ContainAiAllThinkData : public ContainAddInfoOfLumpNum {};
class ContainAiOneElementThinkPackedData : public BaseOfRequestDataContain {};
class ContainAiAllGroupData : public ContainAddInfoOfLumpNum {};
class ContainAiGlobalData : public BaseOfRequestDataContain {};
class ContainLike_KW_EXPLData : public ContainAddInfoOfLumpNum {};

// The keyword id groups with their declared group and id counts.
class ContainKeywordData : public BaseOfRequestDataContain {
public:
    int Init() override {
        BaseOfRequestDataContain::Init();
        groupCount = 0;
        idCount = 0;
        return 0;
    }

    int32_t groupCount = 0;
    int32_t idCount = 0;
};

// Every chunk starts with a 4-byte tag and its step (the distance to the next chunk); the plain header adds two
// int32 values, the second of them the data size S.
inline constexpr std::size_t kPlainHeaderSize = 16;
inline constexpr std::size_t kCountedHeaderSize = 20;  // + element count N
inline constexpr std::size_t kKeywordHeaderSize = 24;  // + group count G, id count I

// One chunk header read from an area. The data range is empty when S is 0 or negative.
class OrdinaryChunkType {
public:
    virtual ~OrdinaryChunkType() = default;
    // Reads the header of the chunk at `offset` of `area`: false when the header or the data range does not lie
    // inside the area.
    virtual bool ReadHeader(std::span<const uint8_t> area, std::size_t offset) {
        return ReadShape(area, offset, kPlainHeaderSize);
    }

    char tag[4] = {};
    int32_t step = 0;
    int32_t reserved = 0;  // offset 8, not interpreted
    int32_t size = 0;      // S
    std::span<const uint8_t> data;

protected:
    bool ReadShape(std::span<const uint8_t> area, std::size_t offset, std::size_t headerSize);
};

class ChunkOfScenarioDataGeneral : public OrdinaryChunkType {};
class ChunkOfEventTableBuildInfoData : public OrdinaryChunkType {};
class ChunkOfJoinedStringData : public OrdinaryChunkType {};
class ChunkOfAiOneElementThinkPackedData : public OrdinaryChunkType {};
class ChunkOfAiGlobalData : public OrdinaryChunkType {};
class ChunkOfKeywordRuntimeBuild : public OrdinaryChunkType {};

// The counted shape: an element count N at offset 16, data from 20.
class CountedChunk : public OrdinaryChunkType {
public:
    bool ReadHeader(std::span<const uint8_t> area, std::size_t offset) override;

    int32_t count = 0;
};

// The keyword shape: G at 16, I at 20, data from 24.
class ChunkOfKeywordData : public OrdinaryChunkType {
public:
    bool ReadHeader(std::span<const uint8_t> area, std::size_t offset) override;

    int32_t groupCount = 0;
    int32_t idCount = 0;
};

}  // namespace vela::mt::scenario::def
