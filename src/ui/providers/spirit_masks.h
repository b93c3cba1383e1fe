// The map phase's spirit-command bit tables: one bit per spirit command 1 to 35, and a second mask that holds the
// command's bit only when its spirit row has duration kind 3.
#pragma once
#include <cstdint>

inline constexpr int32_t kSpiritCommandFirst = 1;
inline constexpr int32_t kSpiritCommandLast = 35;

struct SpiritCommandMaskEntry {
    uint64_t bit = 0;          // bit (command - 1)
    uint64_t kindThreeBit = 0; // the same bit when the command's row has duration kind 3, else 0
};

// Fills the entries of commands 1 to 35, creating the spirit-information singleton first when none exists. A
// command without a spirit row keeps its bit and has no second mask.
void BuildSpiritCommandMasks();
// The entry of a command; an empty entry for a command outside 1..35 or before the tables were built.
SpiritCommandMaskEntry GetSpiritCommandMask(int32_t command);
