#include "save/event_save_records.h"

#include "script/enemy_pieces.h"
#include "script/event_view_record.h"

static_assert(kEventViewRecordSize == kMapStateRecordSize);

namespace {

uint8_t g_playthroughTable[kPlaythroughTableSize] = {};

}  // namespace

std::span<uint8_t, kMapStateRecordSize> GetMapStateRecord() { return GetEventViewRecordBytes(); }

std::span<uint8_t, kPlaythroughTableSize> GetPlaythroughTable() {
    return std::span<uint8_t, kPlaythroughTableSize>(g_playthroughTable);
}

// Of the map's state only the enemy pieces are stored yet.
void StoreMapStateForSave() { SaveEnemyPieces(GetEventViewRecord().savedPieces); }
