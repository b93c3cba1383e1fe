// An integer line walk from one point to another in a fixed number of steps, and a quadratic ease.
#pragma once
#include <cstdint>

// Walks from the start to the end point: each step moves every axis by its whole share and carries the remainder,
// so the moves spread evenly; the last step lands exactly on the end point.
struct LineStepper {
    int32_t startX = 0;
    int32_t startY = 0;
    int32_t endX = 0;
    int32_t endY = 0;
    int32_t lengthX = 0;  // |end - start|
    int32_t lengthY = 0;
    int32_t directionX = 1;  // -1 or 1
    int32_t directionY = 1;
    int32_t stepCount = 0;
    int32_t xMajor = 0;  // 1 when lengthX >= lengthY
    int32_t wholeX = 0;  // length / stepCount
    int32_t wholeY = 0;
    int32_t remainderX = 0;  // length % stepCount
    int32_t remainderY = 0;
    int32_t errorX = 0;
    int32_t errorY = 0;
    int32_t currentX = 0;
    int32_t currentY = 0;
    int32_t stepsLeft = 0;

    // A count of 0 or less walks max(lengthX, lengthY) steps, and always at least one (a walk from a point to itself
    // takes one step).
    void Init(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t count);
    // -1 when no steps are left (the outputs untouched); else 0 and the new position.
    int32_t Step(int32_t& outX, int32_t& outY);
    // No steps left: stepping does nothing.
    void Stop() { stepsLeft = 0; }
    bool IsActive() const { return stepsLeft > 0; }
};

// b at elapsed 0, a at elapsed == total: b - d^2 (b - a) / c^2, with total c and elapsed d taken as 16-bit values.
// A total of 0 gives a.
float EaseQuadratic(float a, float b, int32_t total, int32_t elapsed);
