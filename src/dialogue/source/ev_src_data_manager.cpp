/*
 * Reads a scene's record stream, follows its groups, cases and protagonist blocks, and skips ahead
 * to the next stop. A load has to succeed first; it sets cur_, the read position that Next and the
 * jump methods move. SkipToStop walks the stream with those same jump methods, files the latest
 * settings in slots_ and turns replaying_ on. Current and Next then read the slots while cur_
 * waits at the stop, until EndReplay hands reading back to the stream. Slots and block stack hold
 * pointers into the stream or g_defaults, not copies.
 */
#include "dialogue/source/ev_src_data_manager.h"

#include <algorithm>

#include "app/progress/game_progress.h"
#include "data/heap_singleton.h"
#include "data/master/runtime_build.h"
#include "data/scenario/scenario_executor.h"
#include "data/services/seen_units.h"
#include "dialogue/keywords/keyword_holder.h"
#include "dialogue/sound/message_sound.h"

namespace {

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

// The default records a replay list ends with.
EvSrcRecord g_defaults[8] = {
    MakeDefault(kEvSrcCaptionOff),       MakeDefault(kEvSrcKeptSetting124), MakeDefault(kEvSrcFadeOutBlack),
    MakeDefault(kEvSrcStopAuto),         MakeDefault(kEvSrcEndForcedAuto),  MakeDefault(kEvSrcFadeInBlack),
    MakeDefault(kEvSrcClearScreenAtEnd), MakeDefault(kEvSrcEndReplay)};

EvSrcRecord& DefaultOf(int32_t type) {
    for (EvSrcRecord& record : g_defaults) {
        if (record.kind == type) return record;
    }
    return g_defaults[7];
}

constexpr int kColourFilterOnSlot = 6;
constexpr int kColourFilterOffSlot = 7;
constexpr int kVibrationSlot = 14;

// The state slot of a type (-1: none; keyed lines and kEvSrcHidePersons are placed by RecordState itself).
int SlotOfType(int32_t type) {
    struct Row {
        int32_t type;
        int slot;
    };
    // Slot numbers set the replay order, since CompactSlots keeps them ascending: the fade to
    // black (1) comes before the scene settings from 3 on, the fade in (31) after them and the end
    // of the replay (32) last. Types sharing a slot replace each other, so of music and stop music
    // only the later one survives.
    static constexpr Row kRows[] = {
        {kEvSrcKeptSetting124, 0},
        {kEvSrcFadeOutBlack, 1},
        {kEvSrcHideAll, 3},
        {kEvSrcColourFilterOn, kColourFilterOnSlot},
        {kEvSrcColourFilterOff, kColourFilterOffSlot},
        {kEvSrcMusic, 8},
        {kEvSrcStopMusic, 8},
        {kEvSrcBackground, 9},
        {kEvSrcShowBackground, 10},
        {kEvSrcKeptSetting18, 11},
        {kEvSrcCaptionOn, 12},
        {kEvSrcCaptionOff, 13},
        {kEvSrcVibration, kVibrationSlot},
        {kEvSrcStopVibration, 15},
        {kEvSrcEngineHook19, 16},
        {kEvSrcStopAuto, 28},
        {kEvSrcEndForcedAuto, 29},
        {kEvSrcClearScreenAtEnd, 30},
        {kEvSrcFadeInBlack, 31},
        {kEvSrcEndReplay, 32},
    };
    for (const Row& row : kRows) {
        if (row.type == type) return row.slot;
    }
    return -1;
}

constexpr int kFirstMessageSlot = 17;
constexpr int kFirstPartSlot = 23;  // kEvSrcHidePersons: one slot per set bit of param2, bits 0..4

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

CEvSrcDataManager* CEvSrcDataManager::Instance() { return HeapSingleton<CEvSrcDataManager>::Get(); }

void CEvSrcDataManager::DestroyInstance() { HeapSingleton<CEvSrcDataManager>::Destroy(); }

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
    // These ids are refused before Reset, so a stream loaded earlier stays in use. Past this point
    // a failed load leaves the manager empty.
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
    // The search starts behind the opening record with depth 1, so nested groups are counted out:
    // for 41, 41, 42, 42 the depth runs 1, 2, 1, 0 and the second 42 is pushed.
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
    // level counts the cases open around scan, beginning with the current one, so only a case met
    // at level 0 is a sibling. With the flag at 1 and the position on the case for 0, that case's
    // end takes level to 0 and a case for 1 right behind it becomes cur_. A sibling for another
    // value raises level again until its own end.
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
    // cur_ lands on the group's closing record itself, so the sibling cases still ahead are jumped
    // over. The slot is emptied as it is popped.
    const EvSrcRecord* end = blockStack_[--top_];
    blockStack_[top_] = nullptr;
    if (end == nullptr) return false;
    cur_ = end;
    return true;
}

bool CEvSrcDataManager::TestProtagonist() {
    if (cur_ == nullptr) return false;
    if (EvSrcParam(*cur_, 2) == IsFirstProtagonist()) return true;
    // The block at cur_ does not apply, so FindForward runs straight to the first 46 after it.
    // Without one, cur_ stays where it is.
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
            // The flag counts only as set or clear here: a case is entered for value 1 when it is
            // set and for value 0 when it is clear, and a negative flag number enters none. With
            // the flag set, the case for 0 is passed over and its sibling for 1 is walked into.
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
    if (EvSrcIsKeyedLine(type)) {
        slots_[kFirstMessageSlot + EvSrcPositionOf(type)] = record;
        return;
    }
    if (type == kEvSrcHidePersons) {
        const int32_t bits = EvSrcParam(*record, 2);
        for (int i = 0; i < 5; ++i) {
            // With param2 at 5, bits 0 and 2 are set: the record goes into slots 23 and 25, and
            // the lines kept in 17 and 19 are dropped because the hide came after them.
            if ((bits & (1 << i)) == 0) continue;
            slots_[kFirstPartSlot + i] = record;
            slots_[kFirstMessageSlot + i] = nullptr;
        }
        return;
    }
    const int slot = SlotOfType(type);
    if (slot < 0) return;
    slots_[slot] = record;
    if (type == kEvSrcHideAll) {
        slots_[kFirstMessageSlot] = nullptr;
        slots_[kFirstMessageSlot + 1] = nullptr;
    } else if ((type == kEvSrcVibration && EvSrcParam(*record, 4) != -1) || type == kEvSrcStopVibration) {
        // A vibration stays in its slot only when param4 is -1; with another value the record
        // stored just above is taken out again. A stop also removes the vibration kept before it.
        slots_[kVibrationSlot] = nullptr;
    }
}

void CEvSrcDataManager::RecordDefaults(bool withStopAuto, bool sawEndForcedAuto) {
    for (int32_t type : {kEvSrcCaptionOff, kEvSrcKeptSetting124, kEvSrcFadeOutBlack, kEvSrcStopAuto,
                         kEvSrcEndForcedAuto, kEvSrcClearScreenAtEnd, kEvSrcFadeInBlack, kEvSrcEndReplay}) {
        // A finish records the auto stop, the end the screen clear.
        if (type == kEvSrcStopAuto && !withStopAuto) continue;
        if (type == kEvSrcClearScreenAtEnd && withStopAuto) continue;
        if (type == kEvSrcEndForcedAuto && !sawEndForcedAuto) continue;
        RecordState(&DefaultOf(type));
    }
}

void CEvSrcDataManager::CompactSlots() {
    std::stable_partition(slots_.begin(), slots_.end(), [](const EvSrcRecord* record) { return record != nullptr; });
}

// Turns the slots of a skip into the replay list. The order of steps matters: the pairing below
// needs each line in the slot of its position, sorting then breaks that link, and compacting moves
// every fixed slot, so it comes last.
void CEvSrcDataManager::BuildTypeIndexes(bool sawEndForcedAuto) {
    RecordDefaults(true, sawEndForcedAuto);
    for (int i = 0; i < 5; ++i) {
        const EvSrcRecord*& message = slots_[kFirstMessageSlot + i];
        const EvSrcRecord*& part = slots_[kFirstPartSlot + i];
        // A line and a hide for the same position exclude each other, so the earlier one is
        // dropped. No default record uses these slots, so both point into the stream and the lower
        // address is the earlier record.
        if (message == nullptr || part == nullptr) continue;
        (message < part ? message : part) = nullptr;
    }
    const EvSrcRecord*& filterOn = slots_[kColourFilterOnSlot];
    const EvSrcRecord*& filterOff = slots_[kColourFilterOffSlot];
    // The later of the two has to be replayed last to take effect: with off at record 12 and on at
    // record 20 they trade slots, giving off, then on.
    if (filterOn != nullptr && filterOff != nullptr && filterOff < filterOn) std::swap(filterOn, filterOff);
    // Puts the lines in stream order instead of position order, nulls first. A position 3 line at
    // record 10 and a position 0 line at record 14 end up in slots 21 and 22.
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
    DefaultOf(kEvSrcFadeOutBlack).value2.number = wait;
    DefaultOf(kEvSrcFadeInBlack).value2.number = wait;
    ClearStateSlots();
    if (cur_ == nullptr) return false;
    // The record that exempts the next line may already have been read before the skip began, so
    // it is looked up here. The start_ test keeps cur_ - 1 inside the stream.
    bool unmarked = cur_ != start_ && EvSrcTypeOf(cur_ - 1) == kEvSrcUnmarkedNext;
    bool sawEndForcedAuto = false;
    while (true) {
        const EvSrcRecord* record = cur_;
        const int32_t type = EvSrcTypeOf(record);
        // The exemption lasts for one record: any other kind of record between it and the line
        // uses it up.
        const bool blocked = unmarked;
        unmarked = false;
        if (EvSrcIsTextKind(type)) {
            if (!blocked) MarkMessage(*record);
            if (hook != nullptr) hook->AddToRecentLog(record);
            if (EvSrcIsKeyedLine(type)) RecordState(record);
            if (EvSrcIsChoice(type)) {
                BuildTypeIndexes(sawEndForcedAuto);
                return true;
            }
        } else {
            switch (type) {
            case kEvSrcSkipStop:
                BuildTypeIndexes(sawEndForcedAuto);
                return true;
            case kEvSrcBackground: case kEvSrcShowBackground: case kEvSrcKeptSetting18: case kEvSrcEngineHook19:
            case kEvSrcHideAll: case kEvSrcHidePersons: case kEvSrcColourFilterOn: case kEvSrcColourFilterOff:
            case kEvSrcVibration: case kEvSrcStopVibration: case kEvSrcMusic: case kEvSrcStopMusic:
            case kEvSrcCaptionOn: case kEvSrcCaptionOff:
                RecordState(record);
                break;
            case kEvSrcOpenGroup:
                OpenGroup(record);
                break;
            case kEvSrcCase:
                // The jump methods may move cur_ onto a 43, 42 or 46, and the step at the bottom
                // of the loop then goes past it. record still points at the old place.
                SelectCase();
                break;
            case kEvSrcEndCase:
                // At the end record the walk ends there rather than moving past it.
                if (EndCase() && EvSrcTypeOf(cur_) == kEvSrcEnd) continue;
                break;
            case kEvSrcProtagonistBlock:
                TestProtagonist();
                break;
            case kEvSrcSetFlag:
                // The flag is really set during a skip, since cases further on in this walk read
                // it.
                SetScriptFlag(EvSrcParam(*record, 2));
                break;
            case kEvSrcEndForcedAuto:
                sawEndForcedAuto = true;
                break;
            case kEvSrcUnmarkedNext:
                unmarked = true;
                break;
            case kEvSrcWaitVoiceEnd: case kEvSrcKeywordList: case kEvSrcCutVoice:
                if (IsVoicePlaying(EvSrcParam(*record, 3))) StopVoiceIfPlaying(EvSrcParam(*record, 3));
                break;
            case kEvSrcEnd:
                // At the end the collected settings are dropped and only defaults replay: 124, 20,
                // 84, then 77 if one was passed, 125, 36 and 123. ClearStateSlots also puts the
                // replay index back to 0.
                ClearStateSlots();
                RecordDefaults(false, sawEndForcedAuto);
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
