// A route as a list of points and its playback: the points are cut into half segments (to and from the midpoint of
// each step), sampled every 2.4 units of length, and a squad's move advances through the samples each frame.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

inline constexpr int32_t kRoutePointStart = 0;
inline constexpr int32_t kRoutePointMiddle = 1;
inline constexpr int32_t kRoutePointEnd = 2;

struct RoutePoint {
    int16_t kind;            // kRoutePointStart, kRoutePointMiddle, kRoutePointEnd
    int16_t x;
    int16_t y;
    int16_t heightOverride;  // -1 none; height = value x 0.25
    int32_t effectId;        // -1 none
    int32_t facing;          // the direction of the step into the point; kMoveNone at the start, kMoveKeepFacing
};

// A layer value that leaves the squad's layer as it is.
inline constexpr uint8_t kRouteKeepLayer = 255;

struct RouteSample {
    // 2D: pixel x, pixel y and a third value 2D ignores; 3D: pixel x, height, pixel y.
    float position[3];
    uint8_t facing;
    uint8_t layer;
    int32_t effectId;    // -1 none
    int32_t effectSlot;  // the slot of the effect started here, -1 none
};

inline constexpr float kRouteSampleSpacing = 2.4f;
inline constexpr int32_t kRouteDefaultSpeed = 32;

class RoutePlayer {
public:
    // Samples the points (at least one). In 3D mode the positions carry the cells' heights; moveState is the squad's
    // move state (GetTagMoveState), which picks the samples' layers. A speed of 0 or less plays at 32.
    void Build(std::span<const RoutePoint> points, bool threeD, int32_t moveState, int32_t speed);
    // Advances by advance x speed / 32 samples, or to the last one for an advance of 0 or less; starts the effect of
    // every sample passed (from the current one on) and clears it. True while samples are left.
    bool Step(int32_t advance);

    std::span<const RouteSample> Samples() const { return {samples_.data(), samples_.size()}; }
    const RouteSample& Current() const { return samples_[static_cast<size_t>(index_)]; }
    int32_t Index() const { return index_; }
    int32_t Speed() const { return speed_; }
    bool Done() const { return done_; }
    int16_t EndX() const { return endX_; }
    int16_t EndY() const { return endY_; }
    // The room the samples were given: truncate(length / 2.4) + 3.
    int32_t Capacity() const { return capacity_; }
    // Empties the samples (their storage is kept for the next route).
    void Clear();

private:
    std::vector<RouteSample> samples_;
    int32_t capacity_ = 0;
    int32_t index_ = 0;
    int32_t speed_ = kRouteDefaultSpeed;
    int16_t endX_ = 0;
    int16_t endY_ = 0;
    bool threeD_ = true;
    bool done_ = true;
};
