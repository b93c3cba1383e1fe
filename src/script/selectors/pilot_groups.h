// The pilot group table: 924 {pilot id, 16-bit group} pairs that put pilot ids into groups for the pilot-group
// selector, and the two index tables that turn a running number into a pilot id (925) or a robot id (784). The
// tables are content, loaded with the master data (data/master/event_id_tables.h).
#pragma once
#include <cstdint>
#include <span>

#include "data/master/event_id_tables.h"

// Takes the first 924 pairs of `pairs` (the rest of the table unlisted); an empty span empties the table.
void SetPilotGroupTable(std::span<const PilotGroupPair> pairs);
// The group of the pilot's first pair; -1 when the pilot is not listed (and for -1).
int32_t GetPilotGroup(int32_t pilotId);
// The table value of the index; -1 outside the table.
int32_t GetPilotIdByIndex(int32_t index);
int32_t GetRobotIdByIndex(int32_t index);
