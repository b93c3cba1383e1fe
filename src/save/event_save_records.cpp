/*
 * Hands the save images byte views of the event layer's records and passes the store, restore and
 * flag steps on to the event layer. The playthrough span aliases the kill carry-over records, so
 * bytes loaded into it change them directly.
 */
#include "save/event_save_records.h"

#include "script/addons/first_benefits.h"
#include "script/event_view_record.h"
#include "script/playthrough_records.h"
#include "script/view/event_view_state.h"
#include "script/view/view_restore.h"

#include <cstddef>

// The record is saved as raw bytes, so these checks stop the build when a field moves or a size
// changes, before the save layout can drift.
static_assert(kEventViewRecordSize == kMapStateRecordSize);
static_assert(offsetof(EventViewRecord, sortieFunction) == kMapStateSortieRegistered);
static_assert(offsetof(EventViewRecord, sortieFunction.name) == kMapStateSortieName);
static_assert(kSortieFunctionNameSize == kMapStateSortieNameSize);
static_assert(offsetof(EventViewRecord, sortiePreparing) == kMapStateSortiePreparing);
// The playthrough table is the kill carry-over table, record for record (224 records of 8 bytes).
static_assert(kKillCarryRecordCount * sizeof(KillCarryRecord) == kPlaythroughTableSize);

std::span<uint8_t, kMapStateRecordSize> GetMapStateRecord() { return GetEventViewRecordBytes(); }

std::span<uint8_t, kPlaythroughTableSize> GetPlaythroughTable() {
    return std::span<uint8_t, kPlaythroughTableSize>(reinterpret_cast<uint8_t*>(GetKillCarryRecords().data()),
                                                     kPlaythroughTableSize);
}

void StoreMapStateForSave() { SnapshotEventViewForSave(GetEventViewRecord()); }

void RestoreMapState() { RestoreEventViewFromSnapshot(GetEventViewRecord()); }

void CacheGameFlag0() { LoadBenefitFlagFromGameFlag(); }
