// The top scene's phases of the save, load, bonus-scenario and waiting items: the save and load items open the
// save-and-load flow and go back to the previous phase when it ends without a result the scene acts on; the bonus item
// runs the bonus scenario selection and starts the chosen scenario. Rows 13 and 26 (save), 14 and 27 (load), 12 and
// 29 (bonus scenarios), 30 (wait) and 31 (back at once) of the phase table run them.
#pragma once
#include "intermission/topmenu/top_scene.h"

#include <cstdint>

inline constexpr int32_t kImTopBackDelay = 6;

void EnterImTopSave();
void EnterImTopLoad();
// 0 while the flow runs or after going back; a code the scene acts on is returned.
int32_t StepImTopSave();
int32_t StepImTopLoad();
// The bonus item: the selection made on entering and freed on leaving; a cancel goes back, a choice starts its
// scenario (and goes back when that does not start). 0 always.
void EnterImTopBonus();
int32_t StepImTopBonus();
void LeaveImTopBonus();
void EnterImTopWait();
int32_t StepImTopWait();
int32_t StepImTopBackAtOnce();
