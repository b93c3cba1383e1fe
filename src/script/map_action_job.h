// The scripted map-action job: one small program of steps that a blocking command fills and the event layer then
// runs a frame at a time through the job's continuation until the program ends. This holds the job's program, its
// waits, its camera and cursor steps and its effect and voice steps; the steps that act on squads and lists are not
// here yet (no setter appends them). Main thread only.
#pragma once
#include <array>
#include <cstdint>

struct ScriptContinuation;

// Step kinds (0 ends the program; 2 is the running state of a wait and never stored).
enum MapActionStepKind : int32_t {
    kMapStepEnd = 0,
    kMapStepWait = 1,
    kMapStepWaitCount = 2,
    kMapStepCameraToCell = 22,
    kMapStepCursorToCell = 23,
    kMapStepShowCursor = 24,
    kMapStepHideCursor = 25,
    kMapStepWaitCamera = 26,
    kMapStepEffectAtCell = 27,
    kMapStepScreenEffect = 29,
    kMapStepWaitEffect = 30,
    kMapStepEffectSound = 31,
    kMapStepWaitSound = 32,
};

// One parameter block: a cell, a speed (for a camera step 0 jumps), a camera speed index.
struct MapActionParam {
    int16_t x = 0;
    int16_t y = 0;
    int32_t speed = 16;
    int32_t speedIndex = 3;
};

struct MapActionStep {
    int32_t kind = kMapStepEnd;
    int32_t frames = 0;
};

inline constexpr int32_t kMapActionStepSlots = 64;  // the last one is never filled, so every program ends
inline constexpr int32_t kMapActionEffectSlots = 16;


struct MapActionJob {
    int32_t waitCounter = 0;
    MapActionParam cameraToCell;
    MapActionParam cursorToCell;
    int32_t effectId = -1;
    int32_t effectsPlayed = 0;
    int32_t effectsQueued = 0;
    std::array<MapActionParam, kMapActionEffectSlots> effects{};
    int32_t effectNumber = -1;
    int16_t current = 0;
    uint8_t failed = 0;
    std::array<MapActionStep, kMapActionStepSlots> steps{};
    int32_t runningKind = kMapStepEnd;

    // Every default back; the skip input must be released before it counts again.
    void Reset();
    // Setters: each appends its step (the first free entry of the first 63; the parameters are stored even when the
    // program is full). `scroll` 0 makes the camera step a jump.
    void AddWait(int32_t frames);
    void AddCameraToCell(int32_t x, int32_t y, int32_t speedIndex, int32_t scroll);
    void AddCursorToCell(int32_t x, int32_t y, int32_t speed, int32_t speedIndex);
    void AddShowCursor();
    void AddHideCursor();
    void AddWaitCamera();
    // The effect steps: an effect at a cell and a screen effect each take one of the 16 effect entries and are
    // refused (nothing appended) once all are taken; each starts its effect and watches its number. The wait lasts
    // while the number plays.
    void AddEffectAtCell(int32_t effect, int32_t x, int32_t y);
    void AddScreenEffect(int32_t effect);
    void AddWaitEffect();
    // The voice of an effect number (EffectVoiceCue) and the wait until no voice plays.
    void AddEffectSound(int32_t number);
    void AddWaitSound();
    // Runs the running step once: 0 go on at once, 1 busy (again next frame), 2 the program has ended.
    int32_t Step();

private:
    void Append(int32_t kind, int32_t frames);
    int32_t Advance();
};

MapActionJob& GetMapActionJob();
// The job's continuation: steps until a step is busy or the program ends (then the skip input is re-armed).
bool PollMapActionJob();
extern const ScriptContinuation kMapActionJobWait;
