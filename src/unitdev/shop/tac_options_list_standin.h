// The crystal scene's TAC options list, the second list of the product list: 0 staying, -1 closing the product
// list, kTacOptionsListBack handing the input back to the first list.
#pragma once
#include <cstdint>

inline constexpr int32_t kTacOptionsListBack = 1;
int32_t TacOptionsListInput();
