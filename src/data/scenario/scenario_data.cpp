/*
 * Turns the ranges handed out by ScenarioBinData into tables owned by ScenarioData. Load opens a
 * reader that lives only for the call and runs the handlers in sequence, stopping at the first
 * error. The tables point into one another: events into the joined texts and keyword groups, event
 * tables into events, and the AI tables each into the one before. A handler that replaces a table
 * therefore clears or relinks what pointed into it, and most handlers build in a local vector
 * first so that an error leaves the old table in place.
 */
#include "data/scenario/scenario_data.h"

#include <cstring>

#include "base/byte_reader.h"
#include "data/scenario/keyword_data_builder.h"
#include "data/scenario/scenario_bin_data.h"
#include "data/scenario/scramble_key.h"

namespace vela::mt {

namespace {

using namespace scenario::def;

constexpr std::size_t kEventTextAt = 32;
constexpr std::size_t kEventGroupAt = 48;

}  // namespace

// On a handler's error, kind_ already holds the new kind and the tables stored by earlier handlers
// stay, so a failed load does not bring back the former state.
int ScenarioData::Load(const uint8_t* image, std::size_t size, int kind) {
    if (image == nullptr) return kScenarioNoImage;
    if (kind == kScenarioNone) return kScenarioNoKind;
    ScenarioBinData reader;
    if (reader.Open(image, size, kind) != kScenarioOpened) return kScenarioError;
    kind_ = reader.GetKind();
    if (kind_ == kScenarioNone) return kScenarioError;
    using Handler = int (ScenarioData::*)(const ScenarioBinData&);
    // The order matters. OnLinkEvents needs the texts, events and keyword groups in place, the
    // event tables need the events, and each AI handler after OnAiThinks indexes the table made
    // just before it.
    static constexpr Handler kHandlers[] = {
        &ScenarioData::OnJoinedString,   &ScenarioData::OnEvents,
        &ScenarioData::OnKeywords,       &ScenarioData::OnLinkEvents,
        &ScenarioData::OnEventTableDemo, &ScenarioData::OnEventTableDialogue,
        &ScenarioData::OnAiThinks,       &ScenarioData::OnAiOneElementThinks,
        &ScenarioData::OnAiGroups,       &ScenarioData::OnAiGlobal,
        &ScenarioData::OnKindSpecific,
    };
    for (Handler handler : kHandlers) {
        // kScenarioNotApplicable does not stop the run; it is the normal answer for a chunk that
        // the file or the kind does not have.
        if ((this->*handler)(reader) == kScenarioError) return kScenarioError;
    }
    return kScenarioDone;
}

// `block` must be empty or end with the two zero bytes, because JoinedStringsSize subtracts 2 from
// its size. Links are set again only by OnLinkEvents.
bool ScenarioData::TakeJoinedStrings(std::vector<char> block) {
    joined_ = std::move(block);
    // The events' text links named offsets of the former block.
    for (ScenarioEvent& e : events_) e.text = nullptr;
    return true;
}

int ScenarioData::OnJoinedString(const ScenarioBinData& reader) {
    ContainJoinedStringData request;
    if (!reader.RequestJoinedString(request)) return kScenarioNotApplicable;
    const std::span<const uint8_t> data = request.Data();
    const uint8_t key = ScrambleKey();
    // The loop below fills only the first data.size() bytes, so the last text is terminated even
    // if the file's data is not. Ten data bytes give a block of 12 and a JoinedStringsSize of 10.
    std::vector<char> block(data.size() + 2, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) block[i] = static_cast<char>(ScrambleByte(data[i], key));
    TakeJoinedStrings(std::move(block));
    return kScenarioDone;
}

int ScenarioData::OnEvents(const ScenarioBinData& reader) {
    ContainEventData request;
    if (!reader.RequestEvents(request)) return kScenarioNotApplicable;
    const std::span<const uint8_t> data = request.Data();
    // The declared records must lie inside the data.
    if (request.count < 0 || static_cast<std::size_t>(request.count) > data.size() / kScenarioEventSize) {
        return kScenarioError;
    }
    // Fresh records have null text and group links until OnLinkEvents runs.
    events_.assign(static_cast<std::size_t>(request.count), ScenarioEvent{});
    for (std::size_t i = 0; i < events_.size(); ++i) {
        std::memcpy(events_[i].bytes.data(), data.data() + i * kScenarioEventSize, kScenarioEventSize);
    }
    // The event tables pointed into the former records.
    demoTable_.clear();
    dialogueTable_.clear();
    return kScenarioDone;
}

// Each group is an 8-byte head, whose second word is the id count n, followed by n int32 ids. Two
// groups with 2 and 1 ids take 16 + 12 = 28 bytes. Nothing is stored in the members until the
// whole data has been accepted.
int ScenarioData::OnKeywords(const ScenarioBinData& reader) {
    ContainKeywordData request;
    if (!reader.RequestKeywords(request)) return kScenarioNotApplicable;
    if (request.groupCount < 0 || request.idCount < 0) return kScenarioError;
    const std::span<const uint8_t> data = request.Data();
    ByteReader r(data, "keyword ids");
    const std::size_t groupLimit = static_cast<std::size_t>(request.groupCount);
    const std::size_t idLimit = static_cast<std::size_t>(request.idCount);
    // Neither count can exceed what the data holds.
    if (groupLimit > data.size() / 8 || idLimit > data.size() / 4) return kScenarioError;
    std::vector<int32_t> ids;
    ids.reserve(idLimit);
    // Start indexes are kept here and become pointers only once the ids sit in keywordIds_.
    std::vector<std::pair<std::size_t, int32_t>> groups;  // first id index, count
    groups.reserve(groupLimit);
    std::size_t pos = 0;
    while (pos < data.size() && groups.size() < groupLimit) {
        if (data.size() - pos < 8) return kScenarioError;
        const int32_t n = r.I32At(pos + 4);
        pos += 8;
        // n must fit both the bytes left and the ids still allowed by the declared total. The
        // second subtraction cannot wrap, since this test keeps ids.size() at or below idLimit.
        if (n < 0 || static_cast<std::size_t>(n) > (data.size() - pos) / 4 ||
            static_cast<std::size_t>(n) > idLimit - ids.size()) {
            return kScenarioError;
        }
        groups.emplace_back(ids.size(), n);
        for (int32_t i = 0; i < n; ++i, pos += 4) {
            const int32_t id = r.I32At(pos);
            KeywordDataBuilder::Instance()->AddWantedId(id);
            ids.push_back(id);
        }
    }
    // Groups that are all empty count as an error, not as an empty table.
    if (ids.empty()) return kScenarioError;
    keywordIds_ = std::move(ids);
    // Sized by the declared count, not by the groups read. If the data ends early, the remaining
    // groups keep null ids and a count of 0.
    keywordGroups_.assign(groupLimit, KeywordGroup{});
    for (std::size_t g = 0; g < groups.size(); ++g) {
        keywordGroups_[g] = {keywordIds_.data() + groups[g].first, groups[g].second};
    }
    return kScenarioDone;
}

// Works on whatever events are held, including those kept from an earlier load, so their links
// follow the current texts and groups.
int ScenarioData::OnLinkEvents(const ScenarioBinData&) {
    const std::size_t textSize = JoinedStringsSize();
    for (ScenarioEvent& e : events_) {
        e.text = nullptr;
        e.group = nullptr;
        ByteReader event(e.bytes, "scenario event");
        const int64_t offset = event.I64At(kEventTextAt, "text offset");
        // Offset 0 means no text. With no joined texts textSize is 0, so any other offset is an
        // error.
        if (offset != 0) {
            if (offset < 0 || static_cast<uint64_t>(offset) >= textSize) return kScenarioError;
            e.text = joined_.data() + offset;
        }
        const int64_t group = event.I64At(kEventGroupAt, "group");
        // Numbers count from 1, so 3 selects keywordGroups_[2]. A number outside the range leaves
        // the link null and does not fail the load.
        if (group > 0 && static_cast<uint64_t>(group) <= keywordGroups_.size()) {
            e.group = &keywordGroups_[static_cast<std::size_t>(group - 1)];
        }
    }
    return kScenarioDone;
}

// The kind test lets at most one of the two event tables be built per load. Entries point into
// events_, which is why OnEvents clears both tables.
int ScenarioData::BuildEventTable(const ScenarioBinData& reader, int kind, std::vector<EventTableEntry>& table) {
    if (kind_ != kind) return kScenarioNotApplicable;
    ContainEventTableData request;
    if (!reader.RequestEventTable(request) || events_.empty()) return kScenarioNotApplicable;
    const std::span<const uint8_t> data = request.Data();
    ByteReader r(data, "event table");
    // Each entry is an event number counted from 0 and a value, four bytes each. 24 bytes give 3
    // entries, plus one for the terminator.
    const std::size_t count = data.size() / 8;
    std::vector<EventTableEntry> built(count + 1);
    for (std::size_t i = 0; i < count; ++i) {
        const int32_t number = r.I32At(i * 8);
        if (number < 0 || static_cast<std::size_t>(number) >= events_.size()) return kScenarioError;
        built[i] = {&events_[static_cast<std::size_t>(number)], r.I32At(i * 8 + 4)};
    }
    built[count] = {nullptr, -1};
    table = std::move(built);
    return kScenarioDone;
}

int ScenarioData::OnEventTableDemo(const ScenarioBinData& reader) {
    return BuildEventTable(reader, kScenarioStoryDemo, demoTable_);
}

int ScenarioData::OnEventTableDialogue(const ScenarioBinData& reader) {
    return BuildEventTable(reader, kScenarioDialogueEvent, dialogueTable_);
}

int ScenarioData::OnAiThinks(const ScenarioBinData& reader) {
    // The later AI handlers have no kind test; for other kinds the reader stores no AI chunks, so
    // their requests answer false.
    if (kind_ != kScenarioAiData) return kScenarioNotApplicable;
    ContainAiAllThinkData request;
    if (!reader.RequestAiThinks(request)) return kScenarioNotApplicable;
    const std::span<const uint8_t> data = request.Data();
    if (request.count < 0 || static_cast<std::size_t>(request.count) > data.size() / kAiThinkSize) {
        return kScenarioError;
    }
    aiThinks_.assign(static_cast<std::size_t>(request.count), AiThinkRecord{});
    for (std::size_t i = 0; i < aiThinks_.size(); ++i) {
        std::memcpy(aiThinks_[i].bytes.data(), data.data() + i * kAiThinkSize, kAiThinkSize);
    }
    // The tables built on the former records.
    aiOneElement_.clear();
    aiGroups_.clear();
    aiGlobal_.clear();
    return kScenarioDone;
}

int ScenarioData::OnAiOneElementThinks(const ScenarioBinData& reader) {
    ContainAiOneElementThinkPackedData request;
    if (aiThinks_.empty() || !reader.RequestAiOneElementThinks(request)) return kScenarioNotApplicable;
    const std::span<const uint8_t> data = request.Data();
    ByteReader r(data, "AI element thinks");
    if (data.size() % 2 != 0) return kScenarioError;
    std::vector<const AiThinkRecord*> built(data.size() / 2);
    for (std::size_t i = 0; i < built.size(); ++i) {
        const int16_t v = r.I16At(i * 2);
        // Numbers count from 1 and 0 means none, so a value equal to the size is valid: with 3
        // records, 3 selects aiThinks_[2].
        if (v < 0 || static_cast<std::size_t>(v) > aiThinks_.size()) return kScenarioError;
        built[i] = v == 0 ? nullptr : &aiThinks_[static_cast<std::size_t>(v - 1)];
    }
    aiOneElement_ = std::move(built);
    // The groups point at slots of the replaced array, and the global list points at the groups.
    aiGroups_.clear();
    aiGlobal_.clear();
    return kScenarioDone;
}

int ScenarioData::OnAiGroups(const ScenarioBinData& reader) {
    ContainAiAllGroupData request;
    if (aiOneElement_.empty() || !reader.RequestAiGroups(request)) return kScenarioNotApplicable;
    const std::span<const uint8_t> data = request.Data();
    ByteReader r(data, "AI groups");
    // The size must match exactly, unlike for events and thinks: 5 groups need 20 bytes.
    if (request.count < 0 || data.size() != static_cast<std::size_t>(request.count) * 4) return kScenarioError;
    std::vector<AiGroup> built(static_cast<std::size_t>(request.count));
    for (std::size_t i = 0; i < built.size(); ++i) {
        const int16_t b = r.I16At(i * 4 + 2);
        if (b < 0 || static_cast<std::size_t>(b) > aiOneElement_.size()) return kScenarioError;
        // Points at the slot in aiOneElement_, not at the record, and that slot may itself hold
        // null.
        built[i] = {r.I16At(i * 4), b == 0 ? nullptr : &aiOneElement_[static_cast<std::size_t>(b - 1)]};
    }
    aiGroups_ = std::move(built);
    aiGlobal_.clear();
    return kScenarioDone;
}

int ScenarioData::OnAiGlobal(const ScenarioBinData& reader) {
    ContainAiGlobalData request;
    if (aiGroups_.empty() || !reader.RequestAiGlobal(request)) return kScenarioNotApplicable;
    const std::span<const uint8_t> data = request.Data();
    ByteReader r(data, "AI global groups");
    if (data.size() % 2 != 0) return kScenarioError;
    // One entry more than the data holds, left null as the terminator: 6 bytes give 4 entries.
    std::vector<const AiGroup*> built(data.size() / 2 + 1, nullptr);
    for (std::size_t i = 0; i + 1 < built.size(); ++i) {
        const int16_t v = r.I16At(i * 2);
        // These indexes count from 0, so 0 is the first group and a value equal to the size is an
        // error.
        if (v < 0 || static_cast<std::size_t>(v) >= aiGroups_.size()) return kScenarioError;
        built[i] = &aiGroups_[static_cast<std::size_t>(v)];
    }
    aiGlobal_ = std::move(built);
    return kScenarioDone;
}

// Load calls this last, so an override finds the other tables already built, and its
// kScenarioError would fail the load.
int ScenarioData::HandleChunk(const ScenarioBinData&) { return kScenarioNotApplicable; }

}  // namespace vela::mt
