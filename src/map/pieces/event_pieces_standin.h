// Test control of the event-pieces stand-in.
#pragma once
#include <cstdint>

namespace standin {

// Enters a robot id into the side id table (indexes outside 0..924 are ignored).
void SetSideIdTableEntry(int32_t index, int32_t robotId);
// Every table entry -1.
void ResetSideIdTable();

}  // namespace standin
