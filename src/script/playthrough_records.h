// What the playthrough records keep for a later lap.
#pragma once
#include <cstdint>

struct PilotDefinition;

// The kills a pilot starts with on a later playthrough (0 for a non-fixed or non-combat pilot), at most 65535.
int32_t GetNextLapKillCarryOver(const PilotDefinition* definition);
