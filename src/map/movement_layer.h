// The map phase's movement layer as the unit rules forward to it: the movement window's cursor step, the stored
// movement range (at most 2048 cells) and the movement cost of a cell in it.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

namespace rask::mt {
class TagDun;
}

inline constexpr int32_t kStoredMoveCellCapacity = 2048;

int32_t GetMovementStub();
// One step of the movement window's cursor.
void RunMoveCursorStep();
// Marks the stored movement cells on the highlight again.
void ShowStoredMoveRange();
// A movement range of the unit (the other unit and the flags as the movement layer takes them); the cell count.
int32_t ComputeMoveRange(vela::mt::Coordinator* unit, vela::mt::Coordinator* other, int32_t flags);
// The movement range of the squad's unit into the stored cell list; the count it keeps.
int32_t ComputeSquadMoveRange(rask::mt::TagDun* tag);
// The movement cost stored for a marked cell other than the squad's own; -1 otherwise.
int32_t GetMoveCostAt(rask::mt::TagDun* tag, int32_t x, int32_t y);
