// The five emblems of the unit development's award rules (unitdev/progress/emblems.h), as the top scene's emblem
// row shows them.
#pragma once
#include <cstdint>

// Emblem n (0..4, table order) has been awarded; false outside 0..4.
bool IsEmblemObtained(int32_t n);
