// The unit-entry executor: performs the roster changes of unit entry records in passes (roster flags, the entry
// set's repeat rule, version-up marks from the last record to the first, the entries themselves, the relation pass
// over the version-up robots, the finishing pass), through the data model's operations (unit_entry_model.h).
#pragma once
#include <cstdint>

#include "script/entry/unit_entry_record.h"

// Entry sets 0 to 31 have a bit in the stage's entry-set mask; the game flags that tell which key pilots the
// roster holds.
inline constexpr int32_t kEntrySetCount = 32;
inline constexpr int32_t kRosterFlagPilotsA = 3;
inline constexpr int32_t kRosterFlagPilotB = 4;
inline constexpr int32_t kRosterPilotA1 = static_cast<int32_t>(0x9BA00012u);
inline constexpr int32_t kRosterPilotA2 = static_cast<int32_t>(0x9BA00112u);
inline constexpr int32_t kRosterPilotB = static_cast<int32_t>(0x99D00317u);
inline constexpr int32_t kSpecialPairingRobotId = 0x15D00017;
inline constexpr int kVersionUpIdCapacity = 32;
// "rid_ValidEmpty" / "pid_ValidEmpty": the partner unit gives the id.
inline constexpr int32_t kEntryIdFromPartner = -2;

// Runs the records; the result is whether the finishing layer pass started a layer-change animation.
bool ExecuteUnitEntries(const UnitEntryRecord* records, int count, int32_t entrySet, int32_t triggerMotions);
// One entry of the kind built from the values and run alone (no conditions, no entry set).
bool ExecuteSingleUnitEntry(int32_t kind, int32_t robotId, int32_t pilotId, uint16_t options, int32_t secondRobotId,
                            int16_t value1, int16_t value2, int32_t secondPilotId, int16_t value3, int16_t value4,
                            int16_t lastValue);
// Whether ExecuteUnitEntries is running; the soft reset and loading clear it.
bool AreEntriesRunning();
void ClearEntriesRunning();
// The stage's entry-set mask (bit n: set n has run), which the stage keeps.
uint32_t GetEntrySetMask();
void SetEntrySetMask(uint32_t mask);
// The robots the last run's relation pass looked at (-1 for an empty place) and their count.
int GetVersionUpIdCount();
int32_t GetVersionUpId(int index);
