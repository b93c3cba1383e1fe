// The screen layers among the battle scene's drawables: the background zone, the blur layer, the render-target
// switches, the movie, and the movie layer's state.
#pragma once
#include <array>
#include <cstdint>

#include "battleanim/drawing/sprite.h"

struct StageView;

// The off-screen render targets a sprite can draw from or a target switch can select.
inline constexpr int kOffScreenTargets = 4;

// How a stage layer shows a zone: in the layer's colour, not at all, or in the zone's own colour.
inline constexpr uint32_t kZoneShown = 0;
inline constexpr uint32_t kZoneHidden = 1;
inline constexpr uint32_t kZoneOwnColour = 2;

namespace LibGpu {

// The scrolling tile map behind the battle: the layers of the viewed side's background, each a grid of cells
// repeated across the view, drawn from the stage view's scroll offsets, which it then moves on.
class BgZone : public Basis {
public:
    BgZone() { drawType = 2; }
    void Draw(const TransformNode& owner) override;
    void Reset(StageView* stageView);

    StageView* view = nullptr;
    uint32_t word = 0;  // the zone's mode in a stage layer's hands (kZoneShown, kZoneHidden, kZoneOwnColour)
};

class Bokashi : public Basis {
public:
    Bokashi() { drawType = 6; }
    void Draw(const TransformNode& owner) override;
    // The 2D screen command (1 the multi-pass blur) with its pass count and spread.
    void Set(uint8_t command, int16_t passes, float spread);

    uint8_t blurStrength = 0;  // the command; 0 draws nothing
    std::array<float, 4> blurParams{};
};

class TargetInfo : public Basis {
public:
    TargetInfo() { drawType = 7; }
    void Draw(const TransformNode& owner) override;

    int32_t mode = 0;  // 1 select the target, 2 back to the default target
    uint8_t target = 0;
};

class Movie : public Basis {
public:
    Movie() { drawType = 8; }
    void Draw(const TransformNode& owner) override;

    uint32_t word = 0;
    uint16_t depthBucket = 0;
};

}  // namespace LibGpu

// The movie layer's state: -1 idle, 0 preparing, 1 prepared, 2 playing (the only state in which the movie is
// queued), 3 stopping. The movie player plays the movies; the layer asks it for one, starts it and stops it.
namespace MovieLayer {

inline constexpr int32_t kIdle = -1;
inline constexpr int32_t kPreparing = 0;
inline constexpr int32_t kPrepared = 1;
inline constexpr int32_t kPlaying = 2;
inline constexpr int32_t kStopping = 3;

void Reset();
// Only when idle: asks the player for movie n (full screen) and goes to preparing.
void Start(int32_t n);
// Only when prepared: starts the movie and goes to playing.
void Play();
// Stops the movie unless the layer is idle or already stopping.
void Stop();
// Once a frame from the world: preparing becomes prepared once the player has the movie ready (idle again when the
// player gave it up: a movie that cannot be played); playing and stopping become idle once the player is idle.
void Poll();
bool IsIdle();
bool IsPlaying();

}  // namespace MovieLayer

// The movie's playback speed: 2 while fast-forward is in effect, else 1.
void SetBattleMovieSpeed(int32_t speed);
