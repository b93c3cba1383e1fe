// A value eased from a start to a target along a quadratic ease-out (constant deceleration) over a duration.
#pragma once
#include <cstdint>

template <typename Value, typename Time>
class EaseOutAnim {
public:
    // Rewinds to the start and returns the start value.
    Value Rewind() {
        elapsed = Time{};
        return startValue;
    }
    // Moves the start and rewinds; the velocity of the last restart is kept.
    void SetStart(Value value) {
        startValue = value;
        elapsed = Time{};
    }
    // Advances by dt and writes the value; false (and the target) once the duration has passed.
    bool Step(Time dt, Value& out) {
        if (restart != 0) {
            restart = 0;
            deceleration = 2 * (targetValue - startValue) / (duration * duration);
            initialVelocity = deceleration * duration;
        }
        elapsed += dt;
        if (elapsed >= duration) {
            out = targetValue;
            return false;
        }
        const Time t = elapsed;
        out = initialVelocity * t + startValue - Value(0.5) * deceleration * t * t;
        return true;
    }
    bool IsRunning() const { return duration > elapsed; }
    bool IsLooping() const { return false; }
    Value Target() const { return targetValue; }

    uint8_t restart = 0;  // recompute the deceleration at the next step
    Value deceleration{};
    Value initialVelocity{};
    Value startValue{};
    Value targetValue{};
    Time duration = Time(1);
    Time elapsed{};
};
