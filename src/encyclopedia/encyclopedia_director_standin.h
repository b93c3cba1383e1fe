// Test observation of the director stand-in: the back walls counted since the director was last destroyed.
#pragma once
#include <cstdint>

#include "encyclopedia/encyclopedia_director.h"

namespace standin {
struct BackWallDraws {
    int32_t character = 0;
    int32_t robot = 0;
};
const BackWallDraws& BackWallsDrawn();
}  // namespace standin
