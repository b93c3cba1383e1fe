// The kill carry-over table: for each marked pilot (a fixed combat pilot), the highest kill count recorded at a lap
// change, added back when the pilot joins in a later lap. The table is part of the saved game and is emptied when a
// new game's progress is set up.
#pragma once
#include <cstdint>
#include <span>

struct PilotDefinition;

struct KillCarryRecord {
    int32_t reserved;
    uint16_t highestKills;
    int16_t pilotKey;  // -1 for a free record
};
static_assert(sizeof(KillCarryRecord) == 8);

inline constexpr int kKillCarryRecordCount = 224;

std::span<KillCarryRecord, kKillCarryRecordCount> GetKillCarryRecords();
// Every record {0, 0, -1}.
void ClearKillCarryRecords();
// The record of a pilot key after the key map (538 uses 540's, 539 541's, 184 209's, 217 218's): the one holding the
// key, else the first free record, taken for it with 0 kills. Null when every record holds another key: the key is
// then not recorded.
KillCarryRecord* FindKillCarryRecord(int32_t key);
// Whether the definition is a marked pilot: fixed (flag bit 19) with a non-zero first base stat.
bool IsKillCarryPilot(const PilotDefinition* definition);
// The definition's 16-bit pilot key (the low half of its pilot id).
int32_t KillCarryKey(const PilotDefinition* definition);
// The kills a marked pilot brings when it joins: its record's highest kills times the kill factor of the lap count,
// truncated, at most 65535; 0 for any other pilot.
uint16_t GetKillCarryOver(const PilotDefinition* definition);
