// Test control of the work-value stand-in.
#pragma once
#include <cstdint>

namespace standin {
void SetScriptWorkValue(int index, int32_t value);
}
