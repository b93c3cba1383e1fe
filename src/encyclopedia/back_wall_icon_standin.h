// Test observation of the back-wall icon's stand-in: the icons counted since the last reset.
#pragma once
#include <cstdint>

namespace standin {
struct BackWallDraws {
    int32_t character = 0;
    int32_t robot = 0;
};
const BackWallDraws& BackWallsDrawn();
void ResetBackWallDraws();
}  // namespace standin
