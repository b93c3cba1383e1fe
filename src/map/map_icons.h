// Map icons of robot kinds, drawn in windows and battle displays.
#pragma once
#include <cstdint>

// The height an icon is drawn at in its sheet's own size (its rows are this many texels high): the displays that show
// an icon unscaled pass this times their scale.
inline constexpr float kMapIconNaturalHeight = 128.0f;

// Draws the map icon of a robot at pixel position (x, y): x the horizontal centre, y the bottom edge; `scale` is the
// icon's height in pixels. The frame, no-class-scale and marked-style flags choose the icon's look; `color` bytes
// R, G, B, A.
void DrawUnitMapIcon(int32_t robotId, float x, float y, float depth, int32_t frame, int32_t alignment, float scale,
                     int32_t noClassScale, int32_t markedStyle, uint32_t color);
