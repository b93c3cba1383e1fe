// Test controls of the movement-range stand-in.
#pragma once
#include <cstdint>
#include <span>

namespace standin {

struct MoveRangeCell {
    uint16_t x;
    uint16_t y;
};
// The cells every unit reaches from now on (at most the path grid's size); none after Clear (the default).
void SetMoveRangeCells(std::span<const MoveRangeCell> cells);
void ClearMoveRangeCells();

}  // namespace standin
