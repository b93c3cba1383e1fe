// The one conversion of a float pixel coordinate or size to a whole pixel.
#pragma once
#include <cstdint>
#include <limits>

// Truncated toward zero as a cast would, but clamped to the int32_t range and NaN as 0: layout data, skins and scripts
// may hold any float, and converting one out of range is undefined.
inline int32_t PixelFromFloat(float pixel) {
    if (!(pixel == pixel)) return 0;
    if (pixel <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    if (pixel >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(pixel);
}

// The whole pixel of a float, kept as a float.
inline float WholePixel(float pixel) { return static_cast<float>(PixelFromFloat(pixel)); }
