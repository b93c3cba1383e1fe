// Float helpers of the per-frame model animation: rotation angles kept in [0, 360] and phases in [0, 1].
#pragma once

// An angle of 360 or more keeps its whole degrees mod 360 and its fraction; a negative angle comes up by whole
// turns, so a negative whole multiple of 360 gives 360.
float NormalizeAngle360(float x);
// The fraction of x in [0, 1); with `inclusive`, 1.0 itself stays 1.0.
float WrapFraction(float x, bool inclusive);
