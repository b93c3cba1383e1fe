/*
 * Copies pilot records to and from save bytes, where a pointer would mean nothing to a later run.
 */
#include "data/records/pilot_data.h"

#include "data/pilot_names.h"

#include <cstring>

void SavePilotData(const PilotData& record, std::span<uint8_t, sizeof(PilotData)> out) {
    std::memcpy(out.data(), &record, sizeof record);
    std::memset(out.data() + offsetof(PilotData, nameRecord), 0, sizeof record.nameRecord);
}

void RestorePilotData(PilotData& record, std::span<const uint8_t, sizeof(PilotData)> stored, int32_t pilotId) {
    // The copy overwrites nameRecord too, so the lookup must follow it.
    std::memcpy(&record, stored.data(), sizeof record);
    record.nameRecord = pilotId == -1 ? nullptr : FindPilotNameRecord(pilotId);
}
