// Spirit command kinds 1..35: the flag each kind sets in a pilot's active spirit-effect word, the target class of
// a kind (from its row in the master spirit table) and the kinds whose result is an amount the caller applies.
#pragma once
#include <cstdint>

struct SpiritRow;

inline constexpr int32_t kSpiritKindCount = 35;
inline constexpr int32_t kSpiritIndexCount = 36;

// 1-based bit number of each spirit index in the active word; 0 = the index has no flag. Indices 8, 28, 30 and 34
// are the effects of 7, 27, 29 and 3 under another kind number and share their bits.
inline constexpr int32_t SpiritFlagBitTable[kSpiritIndexCount] = {
    0, 1, 2, 3, 4, 5, 6, 7, 7, 0,     // 0..9
    8, 9, 0, 0, 0, 0, 0, 0, 0, 0,     // 10..19
    10, 11, 12, 0, 13, 0, 0, 14, 14,  // 20..28
    15, 15, 16, 0, 0, 3, 0,           // 29..35
};

// Target class at side x 4 + scope (side 0 self, 1 allies, 2 enemies; scope 0 one, 1 area, 2 all, 3 squad).
// Class 9: no valid target. Classes 0, 3 and 6 take a single target.
inline constexpr int32_t SpiritTargetClassTable[12] = {0, 2, 9, 1, 3, 9, 5, 4, 6, 9, 8, 7};
inline constexpr int32_t kNoSpiritTarget = 9;
inline constexpr uint32_t kSingleTargetClassMask = 73;  // classes 0, 3, 6

// 1 for the kinds whose result is an amount recorded in a UnitCommandRecord.
inline constexpr uint8_t AmountSpiritKindTable[kSpiritIndexCount] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1,
};

// Whether the index's bit is set in the word; false for index 0, an index without a bit or outside 0..35.
bool TestSpiritFlag(uint32_t word, int32_t index);
// The word with the index's bit cleared; unchanged for an index without a bit.
uint32_t WithoutSpiritFlag(uint32_t word, int32_t index);
// The word's bit of an index (0 for none).
uint32_t SpiritFlagMask(int32_t index);

// The master spirit row of a kind, read from the database directly; null for kind 0, a kind outside the loaded table, or no table.
const SpiritRow* GetSpiritKindRow(int32_t kind);
// Byte 0 of the kind's row; 0 without a row.
uint8_t GetSpiritRowFlags(int32_t kind);
// 0..9 from the kind's row; 9 for kind 0, a kind without a row, a side above 2 or a scope above 3.
int32_t GetSpiritTargetClass(int32_t kind);
bool IsSingleTargetClass(int32_t targetClass);
bool IsAmountSpiritKind(int32_t kind);
