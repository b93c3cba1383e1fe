/*
 * Assembles scenario files from the inside out as little-endian byte vectors. Texts are gathered
 * in ScenarioStrings and referred to by offset, records and texts become chunks, sub-chunks are
 * joined into a top chunk, and BuildScenarioFile puts the header and footer around the top chunks.
 * BuildKeywordDefinitionFile runs that whole path for keywords.
 */
#include "contentkit/scenario_file_writer.h"

#include "contentkit/le_bytes.h"

namespace contentkit {

namespace {

std::vector<uint8_t> Chunk(std::string_view tag, std::span<const uint8_t> data, std::span<const int32_t> extra) {
    std::vector<uint8_t> out;
    // Tags shorter than four characters are filled up with spaces, and longer ones are cut.
    for (std::size_t i = 0; i < 4; ++i) PutU8(out, i < tag.size() ? static_cast<uint8_t>(tag[i]) : ' ');
    const std::size_t header = 16 + 4 * extra.size();
    // The step covers header and data, so it leads from this chunk's start to the next one's. One
    // 40-byte keyword record with a count has a 20-byte header, a step of 60 and a data size of
    // 40.
    PutU32(out, static_cast<uint32_t>(header + data.size()));
    PutU32(out, 0);
    PutU32(out, static_cast<uint32_t>(data.size()));
    for (int32_t v : extra) PutU32(out, static_cast<uint32_t>(v));
    PutBytes(out, data);
    return out;
}

void PutText(std::vector<uint8_t>& out, std::string_view text) {
    for (char c : text) PutU8(out, static_cast<uint8_t>(c));
}

}  // namespace

std::vector<uint8_t> ScenarioPlainChunk(std::string_view tag, std::span<const uint8_t> data) {
    return Chunk(tag, data, {});
}

std::vector<uint8_t> ScenarioCountedChunk(std::string_view tag, std::span<const uint8_t> data, int32_t count) {
    const int32_t extra[] = {count};
    return Chunk(tag, data, extra);
}

std::vector<uint8_t> ScenarioKeywordChunk(std::string_view tag, std::span<const uint8_t> data, int32_t groups,
                                          int32_t ids) {
    const int32_t extra[] = {groups, ids};
    return Chunk(tag, data, extra);
}

std::vector<uint8_t> ScenarioTopChunk(std::string_view tag, std::span<const std::vector<uint8_t>> subChunks) {
    std::vector<uint8_t> data;
    for (const std::vector<uint8_t>& sub : subChunks) PutBytes(data, sub);
    return ScenarioPlainChunk(tag, data);
}

int32_t ScenarioStrings::Add(std::string_view text) {
    // A text equal to one added before (a whole zero-terminated text) is shared.
    std::size_t start = 0;
    // Walks the texts from start to start. The inner loop needs no bounds check because Add ends
    // every text with a zero. After "ab" (offset 0) and "c" (offset 3), adding "ab" again returns
    // 0, while "b" gets a new entry, since tails are not shared.
    while (start < bytes_.size()) {
        std::size_t stop = start;
        while (bytes_[stop] != 0) ++stop;
        if (std::string_view(reinterpret_cast<const char*>(bytes_.data() + start), stop - start) == text) {
            return static_cast<int32_t>(start);
        }
        start = stop + 1;
    }
    const int32_t at = static_cast<int32_t>(bytes_.size());
    PutText(bytes_, text);
    PutU8(bytes_, 0);
    return at;
}

std::vector<uint8_t> ScenarioStrings::Chunk(uint8_t key) const {
    // Works on a copy, so bytes_ stays plain and later Add calls can still compare texts. The
    // terminating zeros are scrambled too.
    std::vector<uint8_t> scrambled = bytes_;
    for (uint8_t& b : scrambled) b = ScrambleByte(b, key);
    return ScenarioPlainChunk("jstr", scrambled);
}

std::vector<uint8_t> BuildScenarioFile(std::span<const std::vector<uint8_t>> topChunks) {
    std::vector<uint8_t> out;
    PutText(out, "MTFL");
    PutU32(out, 0);
    PutU32(out, 32);  // A
    PutU32(out, 0);
    PutU32(out, 0);   // B, patched below
    out.resize(32, 0);
    for (const std::vector<uint8_t>& chunk : topChunks) PutBytes(out, chunk);
    // Must run before the footer is added, or B would count it: with 100 bytes of chunks the size
    // is 132 here and B becomes 100.
    PatchU32(out, 16, static_cast<uint32_t>(out.size() - 32));
    PutText(out, "ENDoMTFLsrc>");
    return out;
}

std::vector<uint8_t> BuildKeywordDefinitionFile(std::span<const KeywordDefinition> keywords, uint8_t key) {
    ScenarioStrings strings;
    std::vector<uint8_t> records;
    for (const KeywordDefinition& k : keywords) {
        for (const std::string& text : k.texts) {
            PutU32(records, static_cast<uint32_t>(strings.Add(text)));
            // The length leaves out the terminating zero. Empty texts share one offset and have
            // length 0.
            PutU32(records, static_cast<uint32_t>(text.size()));
        }
        PutU32(records, static_cast<uint32_t>(k.value));
        PutU32(records, static_cast<uint32_t>(k.id));
    }
    // Built only after the loop, when strings holds every text the record offsets point to.
    const std::vector<uint8_t> subChunks[] = {
        strings.Chunk(key), ScenarioCountedChunk("lkke", records, static_cast<int32_t>(keywords.size()))};
    const std::vector<uint8_t> top[] = {ScenarioTopChunk("kwrb", subChunks)};
    return BuildScenarioFile(top);
}

}  // namespace contentkit
