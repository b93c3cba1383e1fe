// The three 2-bit lock timers of a pilot (bits 12-13, 14-15, 16-17 of the lock flags word; 0 = off) and the
// after-battle flag (bit 24). What the timers hold back is decided by their readers; these only set, tick and clear.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

// A running timer drops by one; a timer at 0 stays 0. Nothing without runtime data.
void TickLockTimer1(PilotObject* pilot);
void TickLockTimer2(PilotObject* pilot);
void TickLockTimer3(PilotObject* pilot);
void ClearLockTimer1(PilotObject* pilot);
void ClearLockTimer2(PilotObject* pilot);
void ClearLockTimer3(PilotObject* pilot);
// The value 0..3 of timer 1, 2 or 3; 0 for another number or without runtime data.
int32_t GetLockTimer(const PilotObject* pilot, int32_t timer);

// For each squad of the list with a unit in slot 0: every crew member (main pilot first) whose definition is a
// combat pilot (base stat 1 non-zero) gets timer kind + 1 set to 2. Kinds other than 0, 1, 2 change nothing.
void SetCrewLockTimers(const TagListMng& tags, int32_t kind);
// Sets bit 24 of the lock flags word of the unit's pilot.
void SetPilotBattleFlag24(vela::mt::Coordinator* unit);
