// The event scripts' work values 0, 1 and 2, which message placeholders show.
#pragma once
#include <cstdint>

// Work value 0..2; 0 for any other index.
int32_t GetScriptWorkValue(int index);
