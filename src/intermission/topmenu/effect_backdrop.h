// The effect backdrop that the top menu, the factory shop and the crystal scene share: the seventeen-effect group
// with five variants, started once, shown while ready and stopped when the intermission is left. The variant shown
// is the TAC stage of the game progress.
#pragma once
#include <cstdint>

class EffectBackdrop {
public:
    enum State : int32_t { kIdle = 0, kStarting = 1, kReady = 2, kStopping = 3 };

    // Idle: starting (the group's start cleared, the TAC stage as variant), 0; starting: 2; ready: 1; stopping: -1.
    static int32_t Begin();
    // Idle: as Begin; ready: one frame of the group.
    static void StartOrStep();
    // Every frame: starting becomes ready once every effect has started; stopping becomes idle once the stop
    // countdown has ended.
    static void Pump();
    // Only when ready: stopping, 0; else -1.
    static int32_t Stop();
    static bool IsReady();
    static bool IsSteady();
    // Only when ready, v in 0..4, v not the TAC stage and no transition running: the transition starts and the TAC
    // stage becomes v; 0, else -1.
    static int32_t SelectVariant(int32_t v);
    static void Reset();
    static State GetState();
};
