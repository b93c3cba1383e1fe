// The pilot group table: 924 {pilot id, 16-bit group} pairs that put pilot ids into groups for the pilot-group
// selector. The pairs are content: the master data's event id tables fill them; until then the table is empty and
// no pilot has a group.
#pragma once
#include <cstdint>
#include <span>

inline constexpr int32_t kPilotGroupPairCount = 924;

struct PilotGroupPair {
    int32_t pilotId;
    uint16_t group;
};

// Takes the first 924 pairs of `pairs` (the rest of the table unlisted); an empty span empties the table.
void SetPilotGroupTable(std::span<const PilotGroupPair> pairs);
// The group of the pilot's first pair; -1 when the pilot is not listed (and for -1).
int32_t GetPilotGroup(int32_t pilotId);
