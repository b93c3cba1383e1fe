// Rows of the runtime tables (the master rows with the state the game keeps for them) as windows list them.
#pragma once
#include <cstdint>

#include "data/records/master_rows.h"

// Row n of the part table ("boost-p", 128-byte rows) as the windows list it; null for a negative index, when the
// table is not loaded, or past its last row.
const BoostPartRow* GetRuntimeTableRow(int32_t index);
// The row's icon index (byte 96: the part's category, whose icon the lists draw) and its name (text 1; null when the
// row has none).
inline int32_t RuntimeRowIconIndex(const BoostPartRow& row) { return row.displayValue; }
const char* RuntimeRowName(const BoostPartRow& row);

// The table of 32-byte rows ("pro-name") that the BGM screens list: its row count (0 when not loaded) and its first
// row (null when not loaded or empty).
int32_t GetRuntimeTableCount32();
const ProductNameRow* GetRuntimeTableFirst32();
