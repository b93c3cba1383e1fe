// The order PilotData keeps the six pilot stats in (PilotData::stats and statTraining): stat 1, 2, 5, 6, 3, 4.
#pragma once
#include <cstdint>

// The record keeps the six stats (and their training) in the order stat 1, 2, 5, 6, 3, 4: the slot of stat n (1..6)
// in PilotData::stats, and the stat n kept in a slot (0..5). The order is its own inverse.
inline constexpr int32_t kPilotStatCount = 6;
inline constexpr int32_t PilotStatSlot(int32_t stat) {
    constexpr int32_t kSlotOfStat[kPilotStatCount] = {0, 1, 4, 5, 2, 3};
    return kSlotOfStat[stat - 1];
}
inline constexpr int32_t PilotStatInSlot(int32_t slot) { return PilotStatSlot(slot + 1) + 1; }
static_assert(PilotStatSlot(3) == 4 && PilotStatSlot(5) == 2 && PilotStatInSlot(2) == 5 && PilotStatInSlot(5) == 4);
