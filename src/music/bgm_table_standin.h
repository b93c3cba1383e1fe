// Test controls of the BGM table stand-in (the selectable rows).
#pragma once
#include <cstdint>
#include <vector>

#include "music/bgm_table.h"

namespace standin {

// The rows that count as selectable, in order.
void SetSelectableBgm(const std::vector<uint8_t>& rows);
// Nothing selectable.
void ResetBgmTable();

}  // namespace standin
