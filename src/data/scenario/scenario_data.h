// Scenario data: the tables one opened scenario file (scenario_bin_data.h) turns into. Load runs eleven chunk
// handlers in a fixed order; each asks the reader for one sub-chunk and copies what it needs, so nothing refers
// into the file image afterwards. Every count, event number, text offset, group number and think or group index
// read from the file is checked; a violation makes its handler answer 2 and the load fail.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vela::mt {

class ScenarioBinData;

// Results of Load and of the handlers.
enum ScenarioLoadResult : int {
    kScenarioDone = 1,
    kScenarioError = 2,
    kScenarioNotApplicable = 3,
    kScenarioNoImage = 4,
    kScenarioNoKind = 5,
};

// One group of keyword ids ("kywd"), pointing into the data's id array.
struct KeywordGroup {
    const int32_t* ids = nullptr;
    int32_t count = 0;
};

inline constexpr std::size_t kScenarioEventSize = 64;
inline constexpr std::size_t kAiThinkSize = 80;

// One event record as the file holds it, with the two fields the data links: the text at the byte offset at 32
// and the keyword group numbered (from 1) by the 64-bit value at 48.
struct ScenarioEvent {
    std::array<uint8_t, kScenarioEventSize> bytes{};
    const char* text = nullptr;
    const KeywordGroup* group = nullptr;
};

// An event table entry; the table ends with {null, -1}.
struct EventTableEntry {
    const ScenarioEvent* event = nullptr;
    int32_t value = -1;
};

// One AI think record (the AI layer reads its fields).
struct AiThinkRecord {
    std::array<uint8_t, kAiThinkSize> bytes{};
};

// One AI group: the number from the file and an entry of the one-element array (null for none).
struct AiGroup {
    int16_t number = 0;
    const AiThinkRecord* const* oneElement = nullptr;
};

class ScenarioData {
public:
    ScenarioData() = default;
    ScenarioData(const ScenarioData&) = delete;
    ScenarioData& operator=(const ScenarioData&) = delete;
    virtual ~ScenarioData() = default;

    // Loads `size` bytes at `image` for kind 1-4 -> kScenarioDone, kScenarioError (bad file or a handler's error),
    // kScenarioNoImage, kScenarioNoKind. Tables of an earlier load stay where no handler makes new ones.
    int Load(const uint8_t* image, std::size_t size, int kind);
    int Kind() const { return kind_; }

    // The unscrambled joined texts followed by two zero bytes; null when none.
    const char* GetJoinedStrings() const { return joined_.empty() ? nullptr : joined_.data(); }
    // The bytes of the joined texts before the two closing zero bytes.
    std::size_t JoinedStringsSize() const { return joined_.empty() ? 0 : joined_.size() - 2; }
    // Takes `block` (texts followed by two zero bytes) as the joined texts -> true.
    bool TakeJoinedStrings(std::vector<char> block);
    void FreeJoinedStrings() { joined_.clear(); }

    std::span<const ScenarioEvent> Events() const { return events_; }
    std::span<const int32_t> KeywordIds() const { return keywordIds_; }
    std::span<const KeywordGroup> KeywordGroups() const { return keywordGroups_; }
    // The event tables with their {null, -1} terminator; empty when none was built.
    std::span<const EventTableEntry> DemoEventTable() const { return demoTable_; }
    std::span<const EventTableEntry> DialogueEventTable() const { return dialogueTable_; }
    std::span<const AiThinkRecord> AiThinks() const { return aiThinks_; }
    std::span<const AiThinkRecord* const> AiOneElementThinks() const { return aiOneElement_; }
    std::span<const AiGroup> AiGroups() const { return aiGroups_; }
    // The global group list, ending with a null pointer (counted).
    std::span<const AiGroup* const> AiGlobal() const { return aiGlobal_; }

    // The handlers in the order Load runs them; each -> ScenarioLoadResult 1, 2 or 3.
    int OnJoinedString(const ScenarioBinData& reader);
    int OnEvents(const ScenarioBinData& reader);
    int OnKeywords(const ScenarioBinData& reader);
    int OnLinkEvents(const ScenarioBinData& reader);
    int OnEventTableDemo(const ScenarioBinData& reader);
    int OnEventTableDialogue(const ScenarioBinData& reader);
    int OnAiThinks(const ScenarioBinData& reader);
    int OnAiOneElementThinks(const ScenarioBinData& reader);
    int OnAiGroups(const ScenarioBinData& reader);
    int OnAiGlobal(const ScenarioBinData& reader);
    int OnKindSpecific(const ScenarioBinData& reader) { return HandleChunk(reader); }

    // Builds the event table of `kind` from "evtb" into `table` -> 1 built, 2 an event number outside the events,
    // 3 not applicable.
    int BuildEventTable(const ScenarioBinData& reader, int kind, std::vector<EventTableEntry>& table);

protected:
    // The kind-specific handler; the base has none (3).
    virtual int HandleChunk(const ScenarioBinData& reader);

private:
    int kind_ = 5;
    std::vector<char> joined_;
    std::vector<ScenarioEvent> events_;
    std::vector<int32_t> keywordIds_;
    std::vector<KeywordGroup> keywordGroups_;
    std::vector<EventTableEntry> demoTable_;
    std::vector<EventTableEntry> dialogueTable_;
    std::vector<AiThinkRecord> aiThinks_;
    std::vector<const AiThinkRecord*> aiOneElement_;
    std::vector<AiGroup> aiGroups_;
    std::vector<const AiGroup*> aiGlobal_;
};

}  // namespace vela::mt
