// The integer line walk and the quadratic ease.
#include "map/camera/line_stepper.h"

#include <algorithm>
#include <cstdlib>

// Splits each axis into an equal whole share per step and a remainder that Step spreads out.
// Lengths are kept positive and the sign lives in the direction, so the division works the same
// both ways. From 0 to 10 in 4 steps gives whole 2 and remainder 2, and the moves are 2, 3, 2, 3.
void LineStepper::Init(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t count) {
    startX = fromX;
    startY = fromY;
    endX = toX;
    endY = toY;
    lengthX = std::abs(toX - fromX);
    lengthY = std::abs(toY - fromY);
    directionX = toX < fromX ? -1 : 1;
    directionY = toY < fromY ? -1 : 1;
    stepCount = count > 0 ? count : std::max({lengthX, lengthY, 1});
    xMajor = lengthX >= lengthY ? 1 : 0;
    wholeX = lengthX / stepCount;
    wholeY = lengthY / stepCount;
    remainderX = lengthX % stepCount;
    remainderY = lengthY % stepCount;
    errorX = 0;
    errorY = 0;
    currentX = fromX;
    currentY = fromY;
    stepsLeft = stepCount;
}

int32_t LineStepper::Step(int32_t& outX, int32_t& outY) {
    if (stepsLeft <= 0) return -1;
    const auto advance = [this](int32_t& error, int32_t remainder, int32_t whole) {
        error += remainder;
        int32_t extra = 0;
        if (error >= stepCount) {
            error -= stepCount;
            extra = 1;
        }
        return whole + extra;
    };
    currentX += advance(errorX, remainderX, wholeX) * directionX;
    currentY += advance(errorY, remainderY, wholeY) * directionY;
    --stepsLeft;
    if (stepsLeft == 0) {
        currentX = endX;
        currentY = endY;
    }
    outX = currentX;
    outY = currentY;
    return 0;
}

float EaseQuadratic(float a, float b, int32_t total, int32_t elapsed) {
    // The cut to 16 bits comes before the zero test, so a total of 65536 also returns a instead of
    // dividing by zero. Callers pass the frames still left as elapsed, which makes the move start
    // fast and slow down towards b.
    const float c = static_cast<float>(static_cast<int16_t>(total));
    const float d = static_cast<float>(static_cast<int16_t>(elapsed));
    if (c == 0.0f) return a;
    return b - d * d * (b - a) / (c * c);
}
