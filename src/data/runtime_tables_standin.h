// Test control of the runtime-table stand-in.
#pragma once
#include "data/runtime_tables.h"

namespace standin {

// Enters (or replaces) the row of an index (0..511); ClearRuntimeTableRows forgets them all.
void SetRuntimeTableRow(int32_t index, int32_t iconIndex, const char* name);
void ClearRuntimeTableRows();

}  // namespace standin
