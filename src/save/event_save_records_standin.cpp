// Stand-in of the event layer's map state record and playthrough table: two stores the images are built from. Of the
// map state only the three sequence values are stored and restored (main-sequence state, map-sequence state and its
// continue-to state); the camera, the cursor and the event layer's view are neither. The flag-byte cache only notes
// its call, and the record names no unit to centre on.
#include "save/event_save_records.h"

#include "base/main_sequence_state.h"
#include "base/standin_calls.h"
#include "map/map_loop.h"
#include "map/sequence/map_sequence.h"

#include <cstring>

namespace {

uint8_t g_mapStateRecord[kMapStateRecordSize] = {};
uint8_t g_playthroughTable[kPlaythroughTableSize] = {};

constexpr int32_t kContinueToFallback = 2;

void StoreRecordI32(std::size_t at, int32_t value) { std::memcpy(g_mapStateRecord + at, &value, sizeof value); }
int32_t RecordI32(std::size_t at) {
    int32_t value = 0;
    std::memcpy(&value, g_mapStateRecord + at, sizeof value);
    return value;
}

}  // namespace

std::span<uint8_t, kMapStateRecordSize> GetMapStateRecord() {
    return std::span<uint8_t, kMapStateRecordSize>(g_mapStateRecord);
}

std::span<uint8_t, kPlaythroughTableSize> GetPlaythroughTable() {
    return std::span<uint8_t, kPlaythroughTableSize>(g_playthroughTable);
}

void StoreMapStateForSave() {
    StoreRecordI32(kMapStateMainSequence, static_cast<int32_t>(GetMainSequence()));
    StoreRecordI32(kMapStateMapSequence, GetMapSequenceContext().state);
    StoreRecordI32(kMapStateContinueTo, GetMapSequenceContext().continueTo);
}

void RestoreMapState() {
    int32_t continueTo = RecordI32(kMapStateContinueTo);
    if (continueTo >= kMapSeqKeepContinue) {
        continueTo = kContinueToFallback;
        StoreRecordI32(kMapStateContinueTo, continueTo);
    }
    SetMapSequenceState(RecordI32(kMapStateMapSequence), continueTo);
}

void CacheGameFlag0() { NoteStandInCall("CacheGameFlag0"); }

vela::mt::Coordinator* FindMapStateCentreUnit() { return nullptr; }
