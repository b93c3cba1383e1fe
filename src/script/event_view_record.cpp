/*
 * Holds the single event view record, built with its piece saves cleared before first use.
 */
#include "script/event_view_record.h"

namespace {

EventViewRecord FreshRecord() {
    EventViewRecord record{};
    ClearEnemyPieceSaves(record.savedPieces);
    return record;
}

EventViewRecord g_eventViewRecord = FreshRecord();

}  // namespace

EventViewRecord& GetEventViewRecord() { return g_eventViewRecord; }

std::span<uint8_t, kEventViewRecordSize> GetEventViewRecordBytes() {
    // The span aliases the live record, so bytes written through it change the record directly.
    return std::span<uint8_t, kEventViewRecordSize>(reinterpret_cast<uint8_t*>(&g_eventViewRecord),
                                                     kEventViewRecordSize);
}
