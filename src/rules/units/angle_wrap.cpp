#include "rules/units/angle_wrap.h"

#include <cmath>

// The remainders are taken in float (std::fmod is exact), which equals the integer remainder of the whole degrees
// without a conversion that could overflow for huge angles.
float NormalizeAngle360(float x) {
    if (x >= 0.0f && x < 360.0f) return x;
    const float whole = std::trunc(x);
    const float r = std::fmod(whole, 360.0f);  // sign of x: r <= 0 for a negative angle
    if (x >= 360.0f) return r + (x - whole);
    return r + 360.0f + (x - whole);
}

float WrapFraction(float x, bool inclusive) {
    if (x > 1.0f || (x == 1.0f && !inclusive)) return x - std::trunc(x);
    if (x >= 0.0f) return x;
    const float f = x - std::trunc(x);
    return f >= 0.0f ? f : f + 1.0f;
}
