// The map phase's movement layer as the unit rules forward to it: the move window's cursor step along the range's
// edge, the stored movement range (at most 2048 cells) and the energy a cell of the last range costs. Built in
// map/movement (the range search itself: map/movement/move_range.h).
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

inline constexpr int32_t kStoredMoveCellCapacity = 2048;

// One step of the move window's cursor along the edge of the range shown: while "Move_On_Edge" is held, a repeated
// direction moves the cursor to the next edge cell of the range; 1 when the cursor moved. When the button is not
// held, the outline highlight is hidden for this frame.
int32_t RunMoveCursorStep();
// Marks the stored movement cells on the range highlight again.
void ShowStoredMoveRange();
// The movement range of the squad's unit (or of `unit`, moving for the squad) into the stored cell list (no
// highlight); the count it keeps. The computer's thinking computes its ranges here, so the map shows them when it
// moves.
int32_t ComputeSquadMoveRange(rask::mt::TagDun* tag, vela::mt::Coordinator* unit = nullptr);
// The energy the last range spends to reach a cell where the squad can stop; -1 for the squad's own cell and for
// any other cell.
int32_t GetMoveCostAt(rask::mt::TagDun* tag, int32_t x, int32_t y);
