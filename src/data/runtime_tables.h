// Rows of the runtime tables (the master rows with the state the game keeps for them) as windows list them.
#pragma once
#include <cstdint>

struct RuntimeTableRow {
    int32_t iconIndex = 0;
    const char* name = nullptr;  // null: the row has no name
};

// The row of a master row index; null when there is none.
const RuntimeTableRow* GetRuntimeTableRow(int32_t index);
