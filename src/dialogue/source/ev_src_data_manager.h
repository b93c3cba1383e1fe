// The event source data of a message-layer scene: a flat stream of 64-byte command records ended by type 126, and
// the one manager that holds the running stream, its read position, the block stack of switch groups and the state
// slots with which a skip to the next stop replays the latest scene settings before it resumes.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "data/scenario/data_setup_by_lua.h"
#include "data/scenario/scenario_executor.h"
#include "dialogue/source/ev_src_type.h"

template <class T>
class HeapSingleton;

// A command record as the message layer reads it: type at 0 (the low 32 bits of the builder's kind), param2..4 at
// 8, 16, 24, text at 32, param6 at 40, the keyword list at 48 and the opaque param8 at 56.
using EvSrcRecord = vela::mt::ScriptCommandRecord;
static_assert(sizeof(EvSrcRecord) == 64);
static_assert(offsetof(EvSrcRecord, kind) == 0);
static_assert(offsetof(EvSrcRecord, value2) == 8);
static_assert(offsetof(EvSrcRecord, value3) == 16);
static_assert(offsetof(EvSrcRecord, value4) == 24);
static_assert(offsetof(EvSrcRecord, text) == 32);
static_assert(offsetof(EvSrcRecord, value6) == 40);
static_assert(offsetof(EvSrcRecord, keywords) == 48);
static_assert(offsetof(EvSrcRecord, table) == 56);
static_assert(kEvSrcEnd == vela::mt::kScriptCommandEnd);

// The type of a record; kEvSrcNone for none.
int32_t EvSrcTypeOf(const EvSrcRecord* record);
// Integer argument n (2..4) of a record.
inline int32_t EvSrcParam(const EvSrcRecord& record, int n) { return vela::mt::CommandValueInt(record, n); }

// What a skip asks of the script engine: each message it passes over goes into the recent log.
class EvSrcSkipHook {
public:
    virtual ~EvSrcSkipHook() = default;
    virtual void AddToRecentLog(const EvSrcRecord* record) = 0;
};

class CEvSrcDataManager {
public:
    static constexpr int kBlockStackSize = 32;  // 31 usable
    static constexpr int kSlotCount = 33;

    // Created on first use with every field zero.
    static CEvSrcDataManager* Instance();
    static void DestroyInstance();
    virtual ~CEvSrcDataManager() = default;

    // No stream, no position, an empty block stack; the slots and the replay index stay.
    void Reset();
    // The stream of a map dialogue (script id >= 0) or story demo (script id > 0) from the scenario executor's
    // table, rebuilt by the Lua set-up when a scene package is current. False for a negative channel, a refused id
    // or no stream.
    bool Load(int32_t channel, int32_t scriptId);
    bool LoadSDemo(int32_t channel, int32_t scriptId);
    // The same from a given script table (ended by an entry without stream; null: none).
    bool LoadFromTable(const rask::mt::ScriptTableEntry* table, int32_t channel, int32_t scriptId, bool demo);

    // While replaying, the replay list; otherwise the stream. Next never moves past the end record.
    const EvSrcRecord* Current() const;
    const EvSrcRecord* Next();
    const EvSrcRecord* PeekNext() const;

    // Type 41 at the record (the current one when none): pushes the group's end (its 42, else the end record);
    // false when the stack is full.
    bool OpenGroup(const EvSrcRecord* record = nullptr);
    // Type 43 at the current record: stays when its flag has its value, else moves to the sibling case that does;
    // false when none does.
    bool SelectCase();
    // Type 44: continues at the end of the innermost group; false with an empty stack.
    bool EndCase();
    // Type 45: true when the block is for the chosen protagonist; else moves to the block's 46 and gives false.
    bool TestProtagonist();
    // The first record of the type from the current one on, entering the cases and blocks that apply; none at the
    // end record.
    const EvSrcRecord* FindForward(int32_t type) const;
    // Skips to the next stop (a choice, a section end or the end), marking and logging the messages passed over and
    // keeping the latest settings for the replay. False when nothing is loaded.
    bool SkipToStop(EvSrcSkipHook* hook, int32_t skipKind);
    void ClearStateSlots();

    bool IsReplaying() const { return replaying_ != 0; }
    // The first record of the loaded stream; none when nothing is loaded.
    const EvSrcRecord* Start() const { return start_; }
    // Ends the replay (the engine does so on reaching the replay list's type 123).
    void EndReplay();
    const EvSrcRecord* Slot(int n) const { return n >= 0 && n < kSlotCount ? slots_[n] : nullptr; }
    uint32_t BlockDepth() const { return top_; }

private:
    friend class HeapSingleton<CEvSrcDataManager>;
    CEvSrcDataManager() = default;
    void RecordState(const EvSrcRecord* record);
    void RecordDefaults(bool withStopAuto, bool sawEndForcedAuto);
    void CompactSlots();
    void BuildTypeIndexes(bool sawEndForcedAuto);

    uint8_t reserved_ = 0;
    uint8_t replaying_ = 0;
    const EvSrcRecord* start_ = nullptr;
    const EvSrcRecord* cur_ = nullptr;
    uint32_t top_ = 0;
    int32_t replayIndex_ = 0;
    std::array<const EvSrcRecord*, kBlockStackSize> blockStack_{};
    std::array<const EvSrcRecord*, kSlotCount> slots_{};
};

// The eight default records a replay list ends with: types 84, 124, 20, 122, 77, 36, 125 and 123 (the waits of
// types 20 and 36 take 101 frames after a skip of kind 3, else 4).
const EvSrcRecord& EvSrcDefaultRecord(int32_t type);
