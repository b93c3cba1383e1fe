// Rows of the runtime tables (the master rows with the state the game keeps for them) as windows list them.
#pragma once
#include <cstdint>

#include "data/records/master_rows.h"

struct RuntimeTableRow {
    int32_t iconIndex = 0;
    const char* name = nullptr;  // null: the row has no name
};

// The row of a master row index; null when there is none.
const RuntimeTableRow* GetRuntimeTableRow(int32_t index);

// The table of 32-byte rows ("pro-name") that the BGM screens list: its row count (0 when not loaded) and its first
// row (null when not loaded or empty).
int32_t GetRuntimeTableCount32();
const ProductNameRow* GetRuntimeTableFirst32();
