#include "save/event_save_records.h"

namespace {

uint8_t g_mapStateRecord[kMapStateRecordSize] = {};
uint8_t g_playthroughTable[kPlaythroughTableSize] = {};

}  // namespace

std::span<uint8_t, kMapStateRecordSize> GetMapStateRecord() {
    return std::span<uint8_t, kMapStateRecordSize>(g_mapStateRecord);
}

std::span<uint8_t, kPlaythroughTableSize> GetPlaythroughTable() {
    return std::span<uint8_t, kPlaythroughTableSize>(g_playthroughTable);
}

void StoreMapStateForSave() {}
