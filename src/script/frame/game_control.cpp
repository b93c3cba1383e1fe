/*
 * Translates script pad flags and holds the one game control state, which StepGameControl uses to
 * decide whether the map's UI tasks run.
 */
#include "script/frame/game_control.h"

#include "ui/task_manager.h"

namespace {

GameControlState g_gameControl;

}  // namespace

uint32_t ScriptPadActionMask(int32_t flags) {
    uint32_t mask = 0;
    for (int bit = 0; bit < kScriptPadBitCount; ++bit) {
        // Flags 5 (bits 0 and 2) select action bits 3 and 0, which gives mask 9.
        if ((static_cast<uint32_t>(flags) >> bit & 1u) != 0) mask |= 1u << kScriptPadActionBits[bit];
    }
    return mask;
}

const GameControlState& GetGameControlState() { return g_gameControl; }

void StartGameControl() {
    g_gameControl.on = 1;
    ClearGameControlPad();
    ResetUITasks();
}

void EndGameControl() { g_gameControl.on = 0; }

void SetGameControlPad(int32_t flags) {
    g_gameControl.pendingPad = ScriptPadActionMask(flags);
    g_gameControl.latch = 1;
}

void ClearGameControlPad() {
    g_gameControl.pendingPad = 0;
    g_gameControl.latch = 0;
}

void StepGameControl() {
    if (g_gameControl.on == 0) return;
    // A new mask passes one step with its latch set; the next step finds the latch 0 and clears
    // it.
    if (g_gameControl.latch == 0) g_gameControl.pendingPad = 0;
    g_gameControl.latch = 0;
    UpdateMapTasks();
}

void ResetGameControl() { g_gameControl = GameControlState{}; }
