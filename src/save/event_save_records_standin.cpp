// Stand-in of the event layer's map state record and playthrough table: the images are built from the event view
// record (script/event_view_record.h) and a zeroed playthrough store. Before a map save the event view state writes
// its snapshot (SnapshotEventViewForSave); after a load the event layer restores its view from it
// (RestoreEventViewFromSnapshot). The flag-byte cache only notes its call, and the record names no unit to centre on.
#include "save/event_save_records.h"

#include "base/standin_calls.h"
#include "script/event_view_record.h"
#include "script/view/event_view_state.h"
#include "script/view/view_restore.h"

static_assert(kEventViewRecordSize == kMapStateRecordSize);

namespace {

uint8_t g_playthroughTable[kPlaythroughTableSize] = {};

}  // namespace

std::span<uint8_t, kMapStateRecordSize> GetMapStateRecord() { return GetEventViewRecordBytes(); }

std::span<uint8_t, kPlaythroughTableSize> GetPlaythroughTable() {
    return std::span<uint8_t, kPlaythroughTableSize>(g_playthroughTable);
}

void StoreMapStateForSave() { SnapshotEventViewForSave(GetEventViewRecord()); }

void RestoreMapState() { RestoreEventViewFromSnapshot(GetEventViewRecord()); }

void CacheGameFlag0() { NoteStandInCall("CacheGameFlag0"); }

vela::mt::Coordinator* FindMapStateCentreUnit() { return nullptr; }
