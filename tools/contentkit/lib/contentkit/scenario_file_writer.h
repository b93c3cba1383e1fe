// Writer of "MTFL" scenario files (data/scenario/scenario_bin_data.h): chunks in the three header shapes, the
// scrambled joined texts ("jstr", scrambled with the scramble-key setting), the file with its header and footer,
// and the keyword definition file (a "kwrb" top chunk with "jstr" and "lkke").
#pragma once
#include "data/scenario/scramble_key.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace contentkit {

// A chunk of the plain shape: tag, step, 0, S, data.
std::vector<uint8_t> ScenarioPlainChunk(std::string_view tag, std::span<const uint8_t> data);
// A chunk of the counted shape: ... S, N, data.
std::vector<uint8_t> ScenarioCountedChunk(std::string_view tag, std::span<const uint8_t> data, int32_t count);
// A chunk of the keyword shape: ... S, G, I, data.
std::vector<uint8_t> ScenarioKeywordChunk(std::string_view tag, std::span<const uint8_t> data, int32_t groups,
                                          int32_t ids);
// A top chunk ("sdem", "dlev", "aidt", "kwrb") whose data is `subChunks` back to back.
std::vector<uint8_t> ScenarioTopChunk(std::string_view tag, std::span<const std::vector<uint8_t>> subChunks);

// The joined texts: each text followed by a zero byte. Offsets of the texts in order of adding.
class ScenarioStrings {
public:
    // The offset of `text` (a text added before is shared).
    int32_t Add(std::string_view text);
    const std::vector<uint8_t>& Plain() const { return bytes_; }
    // The "jstr" chunk: the texts scrambled with `key`.
    std::vector<uint8_t> Chunk(uint8_t key = ScrambleKey()) const;

private:
    std::vector<uint8_t> bytes_;
};

// The scenario file: the header (A = 32, B = the bytes of the top chunks), the top chunks, the footer.
std::vector<uint8_t> BuildScenarioFile(std::span<const std::vector<uint8_t>> topChunks);

// One keyword of the keyword definition file: up to four texts, a value and the keyword id.
struct KeywordDefinition {
    std::string texts[4];
    int32_t value = 0;
    int32_t id = 0;
};

// The keyword definition file: "kwrb" with "jstr" (the texts, shared where equal) and "lkke" (one 40-byte record
// per keyword: four {offset, length} pairs, value, id).
std::vector<uint8_t> BuildKeywordDefinitionFile(std::span<const KeywordDefinition> keywords,
                                                uint8_t key = ScrambleKey());

}  // namespace contentkit
