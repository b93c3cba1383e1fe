#include "dialogue/source/ev_src_data_manager.h"

#include <algorithm>

#include "app/progress/game_progress.h"
#include "data/master/runtime_build.h"
#include "data/scenario/scenario_executor.h"
#include "data/services/seen_units.h"
#include "dialogue/keywords/keyword_holder.h"
#include "dialogue/sound/message_sound.h"

namespace {

CEvSrcDataManager* g_manager = nullptr;

// The game flags a script may name; the progress record holds more, which scripts must not reach.
constexpr int32_t kLastScriptFlag = 1158;

int32_t ScriptFlag(int32_t n) { return n >= 0 && n <= kLastScriptFlag ? GameFlagGet(n) : 0; }
void SetScriptFlag(int32_t n) {
    if (n >= 0 && n <= kLastScriptFlag) GameFlagSet(n);
}

EvSrcRecord MakeDefault(int32_t type) {
    EvSrcRecord record;
    record.kind = type;
    return record;
}

// Types 84, 124, 20, 122, 77, 36, 125, 123.
EvSrcRecord g_defaults[8] = {MakeDefault(84),  MakeDefault(124), MakeDefault(20),  MakeDefault(122),
                             MakeDefault(77),  MakeDefault(36),  MakeDefault(125), MakeDefault(123)};

EvSrcRecord& DefaultOf(int32_t type) {
    for (EvSrcRecord& record : g_defaults) {
        if (record.kind == type) return record;
    }
    return g_defaults[7];
}

// The state slot of a type (-1: none; types 0..4 and 29 are placed by RecordState itself).
int SlotOfType(int32_t type) {
    struct Row {
        int32_t type;
        int slot;
    };
    static constexpr Row kRows[] = {
        {124, 0}, {20, 1},  {22, 3},  {39, 6},  {40, 7},   {54, 8},  {56, 8},  {16, 9},   {17, 10}, {18, 11},
        {83, 12}, {84, 13}, {50, 14}, {51, 15}, {19, 16}, {122, 28}, {77, 29}, {125, 30}, {36, 31}, {123, 32},
    };
    for (const Row& row : kRows) {
        if (row.type == type) return row.slot;
    }
    return -1;
}

constexpr int kFirstMessageSlot = 17;
constexpr int kFirstPartSlot = 23;  // type 29: one slot per set bit of param2, bits 0..4

bool IsMessageType(int32_t type, int32_t first, int32_t last) { return type >= first && type <= last; }

// A person met and keywords seen in a message passed over.
void MarkMessage(const EvSrcRecord& record) {
    if (const char* code = vela::mt::CommandValueText(record, 4); code != nullptr) {
        RegisterMetPerson(GetCachedPilotIdByCode(code));
    }
    MarkEntriesSeen(MtA::KeywordIdsOf(&record));
}

}  // namespace

int32_t EvSrcTypeOf(const EvSrcRecord* record) {
    return record != nullptr ? static_cast<int32_t>(record->kind) : kEvSrcNone;
}

const EvSrcRecord& EvSrcDefaultRecord(int32_t type) { return DefaultOf(type); }

CEvSrcDataManager* CEvSrcDataManager::Instance() {
    if (g_manager == nullptr) g_manager = new CEvSrcDataManager();
    return g_manager;
}

void CEvSrcDataManager::DestroyInstance() {
    delete g_manager;
    g_manager = nullptr;
}

void CEvSrcDataManager::Reset() {
    replaying_ = 0;
    start_ = nullptr;
    cur_ = nullptr;
    top_ = 0;
    blockStack_.fill(nullptr);
}

bool CEvSrcDataManager::Load(int32_t channel, int32_t scriptId) {
    rask::mt::ScriptTableEntry** published = rask::mt::GetDlgEvScriptData();
    return LoadFromTable(published != nullptr ? *published : nullptr, channel, scriptId, false);
}

bool CEvSrcDataManager::LoadSDemo(int32_t channel, int32_t scriptId) {
    rask::mt::ScriptTableEntry** published = rask::mt::GetSDemoScriptData();
    return LoadFromTable(published != nullptr ? *published : nullptr, channel, scriptId, true);
}

bool CEvSrcDataManager::LoadFromTable(const rask::mt::ScriptTableEntry* table, int32_t channel, int32_t scriptId,
                                      bool demo) {
    if (channel < 0 || scriptId < 0 || (demo && scriptId == 0)) return false;
    Reset();
    const EvSrcRecord* stream = nullptr;
    for (const rask::mt::ScriptTableEntry* entry = table; entry != nullptr && entry->stream != nullptr; ++entry) {
        if (entry->scriptId == scriptId) {
            stream = entry->stream;
            break;
        }
    }
    stream = demo ? vela::mt::LoadDemoEventSource(scriptId, stream) : vela::mt::LoadDialogueEventSource(scriptId, stream);
    if (stream == nullptr) return false;
    start_ = stream;
    cur_ = stream;
    return true;
}

const EvSrcRecord* CEvSrcDataManager::Current() const {
    if (replaying_ != 0) return replayIndex_ >= 0 && replayIndex_ < kSlotCount ? slots_[replayIndex_] : nullptr;
    return cur_;
}

const EvSrcRecord* CEvSrcDataManager::Next() {
    if (replaying_ != 0) {
        if (replayIndex_ < 0 || replayIndex_ >= kSlotCount) return nullptr;
        ++replayIndex_;
        return replayIndex_ < kSlotCount ? slots_[replayIndex_] : nullptr;
    }
    // The end record is the last of its array: the position never moves past it.
    if (cur_ == nullptr || EvSrcTypeOf(cur_) == kEvSrcEnd) return nullptr;
    return ++cur_;
}

const EvSrcRecord* CEvSrcDataManager::PeekNext() const {
    if (replaying_ != 0 || cur_ == nullptr || EvSrcTypeOf(cur_) == kEvSrcEnd) return nullptr;
    return cur_ + 1;
}

bool CEvSrcDataManager::OpenGroup(const EvSrcRecord* record) {
    const EvSrcRecord* from = record != nullptr ? record : cur_;
    if (from == nullptr || EvSrcTypeOf(from) == kEvSrcEnd) return false;
    const EvSrcRecord* found = from + 1;
    for (int depth = 1;; ++found) {
        const int32_t type = EvSrcTypeOf(found);
        if (type == kEvSrcEnd) break;
        if (type == kEvSrcOpenGroup) ++depth;
        if (type == kEvSrcCloseGroup && --depth == 0) break;
    }
    if (top_ + 1 >= static_cast<uint32_t>(kBlockStackSize)) return false;
    blockStack_[top_++] = found;
    return true;
}

bool CEvSrcDataManager::SelectCase() {
    if (cur_ == nullptr) return false;
    const int32_t flag = EvSrcParam(*cur_, 2);
    const int32_t value = ScriptFlag(flag);
    if (value == EvSrcParam(*cur_, 3)) return true;
    int level = 1;
    for (const EvSrcRecord* scan = cur_ + 1;; ++scan) {
        const int32_t type = EvSrcTypeOf(scan);
        if (type == kEvSrcEnd) return false;
        if (type == kEvSrcEndCase) {
            --level;
        } else if (type == kEvSrcCase) {
            if (level == 0 && EvSrcParam(*scan, 2) == flag && EvSrcParam(*scan, 3) == value) {
                cur_ = scan;
                return true;
            }
            ++level;
        }
    }
}

bool CEvSrcDataManager::EndCase() {
    if (top_ < 1 || top_ > static_cast<uint32_t>(kBlockStackSize - 1)) return false;
    const EvSrcRecord* end = blockStack_[--top_];
    blockStack_[top_] = nullptr;
    if (end == nullptr) return false;
    cur_ = end;
    return true;
}

bool CEvSrcDataManager::TestProtagonist() {
    if (cur_ == nullptr) return false;
    if (EvSrcParam(*cur_, 2) == IsFirstProtagonist()) return true;
    if (const EvSrcRecord* end = FindForward(kEvSrcEndProtagonistBlock); end != nullptr) cur_ = end;
    return false;
}

const EvSrcRecord* CEvSrcDataManager::FindForward(int32_t type) const {
    const EvSrcRecord* scan = cur_;
    if (scan == nullptr) return nullptr;
    while (true) {
        const int32_t at = EvSrcTypeOf(scan);
        if (at == type && at != kEvSrcEnd) return scan;
        if (at == kEvSrcEnd) return nullptr;
        if (at == kEvSrcProtagonistBlock && EvSrcParam(*scan, 2) != IsFirstProtagonist()) {
            // Not this protagonist's block: on at its end record, which is looked at like any other.
            do {
                ++scan;
            } while (EvSrcTypeOf(scan) != kEvSrcEndProtagonistBlock && EvSrcTypeOf(scan) != kEvSrcEnd);
            continue;
        }
        if (at == kEvSrcCase) {
            const int32_t flag = EvSrcParam(*scan, 2);
            const int32_t value = EvSrcParam(*scan, 3);
            const bool set = ScriptFlag(flag) != 0;
            if (!(flag >= 0 && ((set && value == 1) || (!set && value == 0)))) {
                // Passed over up to and including its own end.
                do {
                    ++scan;
                } while (EvSrcTypeOf(scan) != kEvSrcEnd &&
                         !(EvSrcTypeOf(scan) == kEvSrcEndCase && EvSrcParam(*scan, 2) == flag &&
                           EvSrcParam(*scan, 3) == value));
                if (EvSrcTypeOf(scan) == kEvSrcEnd) return nullptr;
            }
        }
        ++scan;
    }
}

void CEvSrcDataManager::ClearStateSlots() {
    slots_.fill(nullptr);
    replayIndex_ = 0;
}

void CEvSrcDataManager::EndReplay() {
    ClearStateSlots();
    replaying_ = 0;
}

void CEvSrcDataManager::RecordState(const EvSrcRecord* record) {
    const int32_t type = EvSrcTypeOf(record);
    if (IsMessageType(type, 0, 4)) {
        slots_[kFirstMessageSlot + type] = record;
        return;
    }
    if (type == 29) {
        const int32_t bits = EvSrcParam(*record, 2);
        for (int i = 0; i < 5; ++i) {
            if ((bits & (1 << i)) == 0) continue;
            slots_[kFirstPartSlot + i] = record;
            slots_[kFirstMessageSlot + i] = nullptr;
        }
        return;
    }
    const int slot = SlotOfType(type);
    if (slot < 0) return;
    slots_[slot] = record;
    if (type == 22) {
        slots_[kFirstMessageSlot] = nullptr;
        slots_[kFirstMessageSlot + 1] = nullptr;
    } else if ((type == 50 && EvSrcParam(*record, 4) != -1) || type == 51) {
        slots_[14] = nullptr;
    }
}

void CEvSrcDataManager::RecordDefaults(bool withType122, bool sawType77) {
    for (int32_t type : {84, 124, 20, 122, 77, 125, 36, 123}) {
        if (type == 122 && !withType122) continue;
        if (type == 125 && withType122) continue;  // the finish records 122, the end 125
        if (type == 77 && !sawType77) continue;
        RecordState(&DefaultOf(type));
    }
}

void CEvSrcDataManager::CompactSlots() {
    std::stable_partition(slots_.begin(), slots_.end(), [](const EvSrcRecord* record) { return record != nullptr; });
}

void CEvSrcDataManager::BuildTypeIndexes(bool sawType77) {
    RecordDefaults(true, sawType77);
    for (int i = 0; i < 5; ++i) {
        const EvSrcRecord*& message = slots_[kFirstMessageSlot + i];
        const EvSrcRecord*& part = slots_[kFirstPartSlot + i];
        if (message == nullptr || part == nullptr) continue;
        (message < part ? message : part) = nullptr;
    }
    if (slots_[6] != nullptr && slots_[7] != nullptr && slots_[7] < slots_[6]) std::swap(slots_[6], slots_[7]);
    std::sort(slots_.begin() + kFirstMessageSlot, slots_.begin() + kFirstMessageSlot + 6,
              [](const EvSrcRecord* a, const EvSrcRecord* b) {
                  if (a == nullptr || b == nullptr) return a == nullptr && b != nullptr;
                  return a < b;
              });
    CompactSlots();
    replaying_ = 1;
    replayIndex_ = 0;
}

bool CEvSrcDataManager::SkipToStop(EvSrcSkipHook* hook, int32_t skipKind) {
    const int64_t wait = skipKind == 3 ? 101 : 4;
    DefaultOf(20).value2.number = wait;
    DefaultOf(36).value2.number = wait;
    ClearStateSlots();
    if (cur_ == nullptr) return false;
    bool after82 = cur_ != start_ && EvSrcTypeOf(cur_ - 1) == 82;
    bool saw77 = false;
    while (true) {
        const EvSrcRecord* record = cur_;
        const int32_t type = EvSrcTypeOf(record);
        const bool blocked = after82;
        after82 = false;
        if (IsMessageType(type, 0, 14)) {
            if (!blocked) MarkMessage(*record);
            if (hook != nullptr) hook->AddToRecentLog(record);
            if (type <= 4) RecordState(record);
            if (type >= 10) {
                BuildTypeIndexes(saw77);
                return true;
            }
        } else {
            switch (type) {
            case 31:
                BuildTypeIndexes(saw77);
                return true;
            case 16: case 17: case 18: case 19: case 22: case 29: case 39: case 40:
            case 50: case 51: case 54: case 56: case 83: case 84:
                RecordState(record);
                break;
            case kEvSrcOpenGroup:
                OpenGroup(record);
                break;
            case kEvSrcCase:
                SelectCase();
                break;
            case kEvSrcEndCase:
                // At the end record the walk ends there rather than moving past it.
                if (EndCase() && EvSrcTypeOf(cur_) == kEvSrcEnd) continue;
                break;
            case kEvSrcProtagonistBlock:
                TestProtagonist();
                break;
            case 65:
                SetScriptFlag(EvSrcParam(*record, 2));
                break;
            case 77:
                saw77 = true;
                break;
            case 82:
                after82 = true;
                break;
            case 91: case 93: case 95:
                if (IsVoicePlaying(EvSrcParam(*record, 3))) StopVoiceIfPlaying(EvSrcParam(*record, 3));
                break;
            case kEvSrcEnd:
                ClearStateSlots();
                RecordDefaults(false, saw77);
                CompactSlots();
                replaying_ = 1;
                return true;
            default:
                break;
            }
        }
        ++cur_;
    }
}
