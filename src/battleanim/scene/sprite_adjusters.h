// The sprite adjusters an animation layer names by number and applies to its sprite each frame, between its
// registration and the draw: 3 moves the source rectangle by the world's sheet-row offset, 4 and 5 by a team's
// background scroll amount, 6 and 7 move the texture index by the current caption's byte; 0 to 2 do nothing.
#pragma once
#include <cstdint>

namespace LibGpu {
class Sprite;
}

inline constexpr int kSpriteAdjusters = 8;

// Applies adjuster n (nothing for a number outside 0..7).
void ApplySpriteAdjuster(int n, LibGpu::Sprite& sprite);

// What the adjusters read from the other parts of battle animation.
int32_t GetSheetRowOffset();
int32_t GetBackgroundScrollAmount(int team);
uint8_t GetCurrentCaptionByte();
