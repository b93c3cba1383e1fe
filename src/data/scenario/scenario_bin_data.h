// The reader of "MTFL" scenario files: a 32-byte header, a run of top chunks and the footer "ENDoMTFL" "src>".
// Open picks the one top chunk of the kind asked for and finds its sub-chunks; the requests then hand the
// sub-chunks' data ranges out in request containers (scenario_def.h). The image is outside input: every chunk and
// data range is checked to lie inside it, and a step shorter than a chunk header makes the file bad. The caller
// keeps the image alive while the reader is used.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/scenario/scenario_def.h"

namespace vela::mt {

// Top-chunk kinds.
enum ScenarioKind : int {
    kScenarioStoryDemo = 1,      // "sdem"
    kScenarioDialogueEvent = 2,  // "dlev"
    kScenarioAiData = 3,         // "aidt"
    kScenarioKeyword = 4,        // "kwrb"
    kScenarioNone = 5,
};

// Results of ScenarioBinData::Open.
enum ScenarioOpenResult : int {
    kScenarioOpened = 1,
    kScenarioBadFile = 2,  // bad file or no top chunk of the kind
    kScenarioNoData = 3,   // B is 0 or the top chunk has no data
};

inline constexpr std::size_t kScenarioFileHeaderSize = 32;
inline constexpr std::size_t kScenarioFooterSize = 12;

// Where a chunk search ended: at a chunk with the tag, at the end of the area, or at a malformed chunk (a header
// that leaves the area or a step shorter than the plain header).
struct ScenarioChunkSearch {
    const uint8_t* chunk = nullptr;
    bool malformed = false;
};

// The sub-chunk search: from the start of `area`, chunk by chunk, for the first whose tag is `tag` (4 bytes).
ScenarioChunkSearch FindScenarioChunk(const char* tag, std::span<const uint8_t> area);

class ScenarioBinData {
public:
    virtual ~ScenarioBinData() = default;

    // Opens `size` bytes at `image` for top-chunk kind 1-4 -> ScenarioOpenResult. A failed open leaves the reader
    // closed.
    int Open(const uint8_t* image, std::size_t size, int kind);
    // The kind of the opened top chunk; kScenarioNone when nothing is open.
    int GetKind() const { return kind_; }

    // Requests: false when nothing is open; otherwise the container is reset (Init) and filled from one stored
    // chunk, true when it holds data (and, for the counted chunks, a non-zero N).
    bool RequestEventTable(scenario::def::ContainEventTableData& out) const;       // "evtb"
    bool RequestEvents(scenario::def::ContainEventData& out) const;                // "evnt"
    bool RequestKeywords(scenario::def::ContainKeywordData& out) const;            // "kywd" (G and I != 0)
    bool RequestJoinedString(scenario::def::ContainJoinedStringData& out) const;   // "jstr"
    bool RequestAiThinks(scenario::def::ContainAiAllThinkData& out) const;         // "aitk"
    bool RequestAiOneElementThinks(scenario::def::ContainAiOneElementThinkPackedData& out) const;  // "oepa"
    bool RequestAiGroups(scenario::def::ContainAiAllGroupData& out) const;         // "aigp"
    bool RequestAiGlobal(scenario::def::ContainAiGlobalData& out) const;           // "aigl"
    // "lkke", searched in the top chunk at request time; true when it has data.
    bool RequestKeywordLinks(scenario::def::ContainLike_KW_EXPLData& out) const;

private:
    struct Stored {
        const uint8_t* chunk = nullptr;
        std::span<const uint8_t> data;
        int32_t count = 0;    // N, or G for "kywd"
        int32_t idCount = 0;  // I for "kywd"
    };

    void Reset();
    // Finds `tag` in the top chunk's data and reads its header with `view`; false on a malformed chunk.
    bool FindSub(const char* tag, scenario::def::OrdinaryChunkType& view, Stored& out) const;

    bool opened_ = false;
    int kind_ = kScenarioNone;
    std::span<const uint8_t> image_;
    std::size_t footer_ = 0;
    Stored top_, eventTable_, events_, keywords_, joined_, aiThinks_, aiOneElement_, aiGroups_, aiGlobal_;
};

}  // namespace vela::mt
