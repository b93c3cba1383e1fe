// Pilot portraits, drawn in windows beside the pilot's values.
#pragma once
#include <cstdint>

// Draws the pilot's portrait picture with its top-left corner at pixel (x, y), at the given scale (1.0 is 240 pixels
// wide), alpha and brightness in 0..1. The two zero arguments are kept for the callers' argument order.
void DrawPilotPortrait(int32_t pilotId, int32_t zero1, float x, float y, int32_t zero2, float scale, float alpha,
                       float brightness);
