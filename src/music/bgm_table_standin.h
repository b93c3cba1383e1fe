// Test controls of the BGM table stand-in.
#pragma once
#include <cstdint>
#include <vector>

#include "music/bgm_table.h"

namespace standin {

// Row n of the table, for tests to set groups and keys.
BgmRow& BgmTableRow(int32_t n);
// The value of assignment slot n (-1 clears it).
void SetBgmAssignmentSlot(int32_t slot, int32_t value);
// The rows that count as selectable, in order.
void SetSelectableBgm(const std::vector<uint8_t>& rows);
// Everything back: rows zeroed, slots empty, nothing selectable.
void ResetBgmTable();

}  // namespace standin
