// The intermission top scene between scenarios.
#pragma once
#include <cstdint>

// The intermission's preparation step of the bonus-scenario check.
void PrepareIntermissionForBonus();
// Prepares the top scene for the next scenario; 0 when it was already prepared.
int PrepareTopScene(const char* nextScenarioName);
bool IsTopSceneReady();
// One frame of the top scene; the scene sets the next main-sequence state itself.
void RunTopScene();

// A phase of the top scene: its help text, the routines run on entering it, each frame (0 keeps the phase) and on
// leaving it, two further routines, and its default delay.
struct ImTopPhaseRow {
    const char* helpKey = nullptr;
    void (*enter)() = nullptr;
    int32_t (*frame)() = nullptr;
    void (*leave)() = nullptr;
    void (*extra[2])() = {nullptr, nullptr};
    int32_t delay = 0;
};
inline constexpr int kImTopPhaseCount = 32;
// Row n of the phase table; null outside it.
const ImTopPhaseRow* GetImTopPhaseRow(int row);
// Goes back to the previous phase after the delay in frames.
void ChangeImTopPhase(int32_t delay);
// The wait flag and the leave flag of a row that waits for the scene (row 30).
void SetImTopRowWaitFlag(uint8_t value);
uint8_t GetImTopRowWaitFlag();
void SetImTopRowLeaveFlag(uint8_t value);
// The sortie preparation's save step: starts the map-save dialog; one frame of it, true while it runs (a quit
// leaves for the interruption sequence).
void StartSortieSaveStep();
bool RunSortieSaveStep();
