/*
 * Opens a scenario image and hands out ranges of its chunks without copying them. Open checks the
 * header and footer position, walks the top chunks to the one for the kind, reads its sub-chunks
 * through FindSub into the Stored members, and checks the footer text last. Only then does opened_
 * become true, which each request tests first. The ranges given out point into the caller's image,
 * so they last no longer than it does. A sub-chunk that is absent is no error, while a malformed
 * one met by the search makes Open fail.
 */
#include "data/scenario/scenario_bin_data.h"

#include "base/byte_reader.h"

#include <cstring>

namespace vela::mt {

namespace {

// Indexed by kind - 1, so the order must follow ScenarioKind from 1 to 4.
constexpr const char* kTopTags[] = {"sdem", "dlev", "aidt", "kwrb"};

// Reads four bytes at `at` without a bounds check, so callers make sure that they exist.
bool TagIs(const uint8_t* at, const char* tag) { return std::memcmp(at, tag, 4) == 0; }

}  // namespace

// A step that lands on or beyond the end of the area ends the search as not found, not as
// malformed. One to seven leftover bytes are malformed, because they cannot hold a tag and a step.
ScenarioChunkSearch FindScenarioChunk(const char* tag, std::span<const uint8_t> area) {
    ByteReader r(area, "scenario chunks");
    std::size_t pos = 0;
    while (pos < area.size()) {
        if (area.size() - pos < 8) return {nullptr, true};
        if (TagIs(area.data() + pos, tag)) return {area.data() + pos, false};
        const int32_t step = r.I32At(pos + 4, "chunk step");
        // The minimum step of 16 also refuses zero and negative values, so the walk moves forward
        // each time and the cast below cannot wrap.
        if (step < static_cast<int32_t>(scenario::def::kPlainHeaderSize)) return {nullptr, true};
        pos += static_cast<std::size_t>(step);
    }
    return {};
}

void ScenarioBinData::Reset() {
    opened_ = false;
    kind_ = kScenarioNone;
    image_ = {};
    footer_ = 0;
    top_ = eventTable_ = events_ = keywords_ = joined_ = aiThinks_ = aiOneElement_ = aiGroups_ = aiGlobal_ = {};
}

// True with an empty `out` means that the chunk is absent; false means malformed. Counts are not
// copied to `out`, since only the caller knows the concrete view type, and an absent chunk leaves
// the view's counts at 0.
bool ScenarioBinData::FindSub(const char* tag, scenario::def::OrdinaryChunkType& view, Stored& out) const {
    out = {};
    const ScenarioChunkSearch found = FindScenarioChunk(tag, top_.data);
    if (found.malformed) return false;
    if (found.chunk == nullptr) return true;
    if (!view.ReadHeader(top_.data, static_cast<std::size_t>(found.chunk - top_.data.data()))) return false;
    out.chunk = found.chunk;
    out.data = view.data;
    return true;
}

int ScenarioBinData::Open(const uint8_t* image, std::size_t size, int kind) {
    Reset();
    // The size test has to come before the reads of the image.
    if (image == nullptr || size < 4 || image[0] == 0 || kind == kScenarioNone || !TagIs(image, "MTFL")) {
        return kScenarioBadFile;
    }
    if (size < kScenarioFileHeaderSize) return kScenarioBadFile;
    const std::span<const uint8_t> file(image, size);
    ByteReader r(file, "scenario file");
    const int64_t a = r.I32At(8, "header word 8");
    const int64_t b = r.I32At(16, "header word 16");
    // A zero here is answered as no data before the footer position or the upper and lower limits
    // of the kind are looked at.
    if (b == 0) return kScenarioNoData;
    // Summed in 64 bits so that two large int32 values cannot overflow. With a = 32 and b = 968
    // the footer is at 1000, and the image needs at least 1012 bytes.
    const int64_t footer = a + b;
    // The footer must follow the header and lie whole inside the image.
    if (footer <= static_cast<int64_t>(kScenarioFileHeaderSize) ||
        static_cast<uint64_t>(footer) > size - kScenarioFooterSize) {
        return kScenarioBadFile;
    }
    // Keeps the index into kTopTags within 0 to 3.
    if (kind < kScenarioStoryDemo || kind > kScenarioKeyword) return kScenarioBadFile;
    const char* topTag = kTopTags[kind - 1];

    // The top-chunk area ends at the footer; a position equal to it is compared against the footer's bytes.
    const std::size_t end = static_cast<std::size_t>(footer);
    std::size_t pos = kScenarioFileHeaderSize;
    // Reading eight bytes at any pos up to `end` stays inside the image, because the 12 footer
    // bytes follow. When no chunk has the tag, the walk leaves the area and the answer is
    // kScenarioBadFile.
    while (!TagIs(image + pos, topTag)) {
        const int32_t step = r.I32At(pos + 4, "top chunk step");
        if (step < static_cast<int32_t>(scenario::def::kPlainHeaderSize)) return kScenarioBadFile;
        pos += static_cast<std::size_t>(step);
        if (pos > end) return kScenarioBadFile;
    }
    scenario::def::ChunkOfScenarioDataGeneral top;
    // The area is cut at the footer, so a top chunk whose data would run into it is refused.
    if (!top.ReadHeader(file.first(end), pos)) return kScenarioBadFile;
    kind_ = kind;
    top_.chunk = image + pos;
    if (top.data.empty()) {
        kind_ = kScenarioNone;
        return kScenarioNoData;
    }
    top_.data = top.data;

    bool ok = true;
    if (kind == kScenarioStoryDemo || kind == kScenarioDialogueEvent) {
        scenario::def::ChunkOfEventTableBuildInfoData tableView;
        scenario::def::CountedChunk eventView;
        Stored table, events;
        ok = FindSub("evtb", tableView, table) && FindSub("evnt", eventView, events);
        // The table and the events are kept only as a pair; if either chunk is absent, both
        // requests answer false.
        if (ok && table.chunk != nullptr && events.chunk != nullptr) {
            eventTable_ = table;
            events_ = events;
            events_.count = eventView.count;
        }
        scenario::def::ChunkOfKeywordData keywordView;
        // Written straight into the member; if a later check fails, the Reset below clears it
        // again.
        ok = ok && FindSub("kywd", keywordView, keywords_);
        keywords_.count = keywordView.groupCount;
        keywords_.idCount = keywordView.idCount;
    }
    if (ok && kind != kScenarioAiData) {
        scenario::def::ChunkOfJoinedStringData joinedView;
        ok = FindSub("jstr", joinedView, joined_);
    }
    if (ok && kind == kScenarioAiData) {
        scenario::def::CountedChunk thinkView, groupView;
        scenario::def::ChunkOfAiOneElementThinkPackedData oneView;
        scenario::def::ChunkOfAiGlobalData globalView;
        ok = FindSub("aitk", thinkView, aiThinks_) && FindSub("oepa", oneView, aiOneElement_) &&
             FindSub("aigp", groupView, aiGroups_) && FindSub("aigl", globalView, aiGlobal_);
        aiThinks_.count = thinkView.count;
        aiGroups_.count = groupView.count;
    }
    // TagIs compares four bytes, so the first test covers only "ENDo", and the three tests
    // together cover the 12 footer bytes.
    if (!ok || !TagIs(image + end, "ENDoMTFL") || !TagIs(image + end + 4, "MTFL") ||
        !TagIs(image + end + 8, "src>")) {
        Reset();
        return kScenarioBadFile;
    }
    image_ = file;
    footer_ = end;
    opened_ = true;
    return kScenarioOpened;
}

namespace {

using Base = scenario::def::BaseOfRequestDataContain;

void FillRange(Base& out, std::span<const uint8_t> data) {
    out.begin = data.data();
    out.end = data.data() + data.size();
}

}  // namespace

// When the reader is closed, `out` is left as it was; otherwise Init runs first, so a reused
// container keeps no old range.
bool ScenarioBinData::RequestEventTable(scenario::def::ContainEventTableData& out) const {
    if (!opened_) return false;
    out.Init();
    if (eventTable_.data.empty()) return false;
    FillRange(out, eventTable_.data);
    return true;
}

bool ScenarioBinData::RequestEvents(scenario::def::ContainEventData& out) const {
    if (!opened_) return false;
    out.Init();
    if (events_.data.empty()) return false;
    FillRange(out, events_.data);
    out.count = events_.count;
    // Only zero is turned down here. A negative count passes, and ScenarioData::OnEvents refuses
    // it.
    return out.count != 0;
}

bool ScenarioBinData::RequestKeywords(scenario::def::ContainKeywordData& out) const {
    if (!opened_) return false;
    out.Init();
    if (keywords_.data.empty()) return false;
    FillRange(out, keywords_.data);
    out.groupCount = keywords_.count;
    out.idCount = keywords_.idCount;
    // `out` is already filled when this answers false, so callers must go by the result and not by
    // the range.
    return out.groupCount != 0 && out.idCount != 0;
}

bool ScenarioBinData::RequestJoinedString(scenario::def::ContainJoinedStringData& out) const {
    if (!opened_) return false;
    out.Init();
    if (joined_.data.empty()) return false;
    FillRange(out, joined_.data);
    return true;
}

bool ScenarioBinData::RequestAiThinks(scenario::def::ContainAiAllThinkData& out) const {
    if (!opened_) return false;
    out.Init();
    if (aiThinks_.data.empty()) return false;
    FillRange(out, aiThinks_.data);
    out.count = aiThinks_.count;
    return out.count != 0;
}

bool ScenarioBinData::RequestAiOneElementThinks(scenario::def::ContainAiOneElementThinkPackedData& out) const {
    if (!opened_) return false;
    out.Init();
    if (aiOneElement_.data.empty()) return false;
    FillRange(out, aiOneElement_.data);
    return true;
}

bool ScenarioBinData::RequestAiGroups(scenario::def::ContainAiAllGroupData& out) const {
    if (!opened_) return false;
    out.Init();
    if (aiGroups_.data.empty()) return false;
    FillRange(out, aiGroups_.data);
    out.count = aiGroups_.count;
    return out.count != 0;
}

bool ScenarioBinData::RequestAiGlobal(scenario::def::ContainAiGlobalData& out) const {
    if (!opened_) return false;
    out.Init();
    if (aiGlobal_.data.empty()) return false;
    FillRange(out, aiGlobal_.data);
    return true;
}

// Open does not look for this chunk, so a malformed chunk met on the way shows up only here, as
// false, the same answer as for an absent one. Unlike the other counted requests, a count of 0
// still gives true.
bool ScenarioBinData::RequestKeywordLinks(scenario::def::ContainLike_KW_EXPLData& out) const {
    if (!opened_) return false;
    out.Init();
    scenario::def::CountedChunk view;
    Stored links;
    if (!FindSub("lkke", view, links) || links.data.empty()) return false;
    FillRange(out, links.data);
    out.count = view.count;
    return true;
}

}  // namespace vela::mt
