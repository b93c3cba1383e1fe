// The back-wall icon the character and robot pages draw behind their pictures.
#pragma once
#include <cstdint>

namespace MtA::Ency {

inline constexpr int32_t kCharacterBackWall = 0;
inline constexpr int32_t kRobotBackWall = 1;

void DrawBackWallIcon(int32_t kind);

}  // namespace MtA::Ency
