// The kill carry-over table of the playthrough records.
#include "rules/providers/playthrough_records.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/progress/game_progress.h"
#include "data/records/master_rows.h"
#include "script/flow/lap_change.h"

namespace {

KillCarryRecord g_killCarryRecords[kKillCarryRecordCount] = {};
bool g_killCarryRecordsCleared = false;

// Pilots that share one record: {key, the key whose record it uses}.
struct PilotKeyAlias {
    int32_t key;
    int32_t recordKey;
};
constexpr std::array<PilotKeyAlias, 4> kPilotKeyMap{{{538, 540}, {539, 541}, {184, 209}, {217, 218}}};

// A key is mapped once: 538 gives 540, and a key not listed comes back unchanged.
int32_t MapPilotKey(int32_t key) {
    for (const PilotKeyAlias& alias : kPilotKeyMap) {
        if (alias.key == key) return alias.recordKey;
    }
    return key;
}

// Static storage starts with pilotKey 0, but a free record is marked by -1, so the table has to be
// cleared before its first use.
void EnsureCleared() {
    if (!g_killCarryRecordsCleared) ClearKillCarryRecords();
}

}  // namespace

std::span<KillCarryRecord, kKillCarryRecordCount> GetKillCarryRecords() {
    EnsureCleared();
    return std::span<KillCarryRecord, kKillCarryRecordCount>(g_killCarryRecords);
}

void ClearKillCarryRecords() {
    for (KillCarryRecord& record : g_killCarryRecords) record = KillCarryRecord{0, 0, -1};
    g_killCarryRecordsCleared = true;
}

// Finds the pilot's record or claims the first free one, so even a plain lookup can use up a
// record. Null means the table is full. Keys are compared as 16-bit values, and 0xFFFF would
// become -1 and match a free record, so callers must rule it out first.
KillCarryRecord* FindKillCarryRecord(int32_t key) {
    EnsureCleared();
    const int32_t mapped = MapPilotKey(key);
    for (KillCarryRecord& record : g_killCarryRecords) {
        if (record.pilotKey == static_cast<int16_t>(mapped)) return &record;
    }
    for (KillCarryRecord& record : g_killCarryRecords) {
        if (record.pilotKey == -1) {
            record = KillCarryRecord{0, 0, static_cast<int16_t>(mapped)};
            return &record;
        }
    }
    return nullptr;
}

bool IsKillCarryPilot(const PilotDefinition* definition) {
    return definition != nullptr && (definition->flags & kPilotFixed) != 0 && definition->baseStats[0] != 0;
}

// A null definition and a pilot id of -1 both give 0xFFFF, which callers treat as no key.
int32_t KillCarryKey(const PilotDefinition* definition) {
    return definition != nullptr ? static_cast<int32_t>(static_cast<uint32_t>(definition->pilotId) & 0xFFFFu) : 0xFFFF;
}

// The pilot's best kill count times the lap factor: 120 kills give 0 at lap 0 and 120 from lap 1
// on. A pilot without a key or record gets 0.
uint16_t GetKillCarryOver(const PilotDefinition* definition) {
    if (!IsKillCarryPilot(definition)) return 0;
    const int32_t key = KillCarryKey(definition);
    if (key == 0xFFFF) return 0;
    const KillCarryRecord* record = FindKillCarryRecord(key);
    if (record == nullptr) return 0;
    const float kills = static_cast<float>(record->highestKills) * LapKillsFactor(GetGameProgress().playthroughCount);
    return static_cast<uint16_t>(std::clamp(static_cast<int32_t>(std::trunc(kills)), 0, 65535));
}
