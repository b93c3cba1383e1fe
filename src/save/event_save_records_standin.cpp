// Stand-in of the event layer's map state record and playthrough table: the images are built from the event view
// record (script/event_view_record.h) and a zeroed playthrough store. Before a map save the event view state writes
// its snapshot (SnapshotEventViewForSave); after a load only the map-sequence state with its continue-to state and
// the enemy pieces are restored, not the camera, the cursor or the rest of the event layer's view. The flag-byte cache only notes its call,
// and the record names no unit to centre on.
#include "save/event_save_records.h"

#include "base/standin_calls.h"
#include "map/map_loop.h"
#include "map/sequence/map_sequence.h"
#include "script/enemy_pieces.h"
#include "script/event_view_record.h"
#include "script/view/event_view_state.h"

#include <cstring>

static_assert(kEventViewRecordSize == kMapStateRecordSize);

namespace {

uint8_t g_playthroughTable[kPlaythroughTableSize] = {};

constexpr int32_t kContinueToFallback = 2;

void StoreRecordI32(std::size_t at, int32_t value) { std::memcpy(GetMapStateRecord().data() + at, &value, sizeof value); }
int32_t RecordI32(std::size_t at) {
    int32_t value = 0;
    std::memcpy(&value, GetMapStateRecord().data() + at, sizeof value);
    return value;
}

}  // namespace

std::span<uint8_t, kMapStateRecordSize> GetMapStateRecord() { return GetEventViewRecordBytes(); }

std::span<uint8_t, kPlaythroughTableSize> GetPlaythroughTable() {
    return std::span<uint8_t, kPlaythroughTableSize>(g_playthroughTable);
}

void StoreMapStateForSave() { SnapshotEventViewForSave(GetEventViewRecord()); }

void RestoreMapState() {
    int32_t continueTo = RecordI32(kMapStateContinueTo);
    if (continueTo >= kMapSeqKeepContinue) {
        continueTo = kContinueToFallback;
        StoreRecordI32(kMapStateContinueTo, continueTo);
    }
    SetMapSequenceState(RecordI32(kMapStateMapSequence), continueTo);
    FreeEnemyPieces();
    LoadEnemyPieces(GetEventViewRecord().savedPieces);
}

void CacheGameFlag0() { NoteStandInCall("CacheGameFlag0"); }

vela::mt::Coordinator* FindMapStateCentreUnit() { return nullptr; }
