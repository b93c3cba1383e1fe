// The back-wall icon the character and robot pages draw behind their pictures. The icon's drawing lives with the
// status screens above the encyclopedia: the program registers it at start-up; until then nothing is drawn.
#pragma once
#include <cstdint>

namespace MtA::Ency {

inline constexpr int32_t kCharacterBackWall = 0;
inline constexpr int32_t kRobotBackWall = 1;

// Draws the icon: the character's when `characterFlag` is not 0, else the robot's.
using BackWallIconDrawer = void (*)(int32_t characterFlag);

// Registers the icon's drawing; null takes it away.
void SetBackWallIconDrawer(BackWallIconDrawer drawer);
// The icon of the page kind (kCharacterBackWall or kRobotBackWall) through the registered drawing.
void DrawBackWallIcon(int32_t kind);

}  // namespace MtA::Ency
