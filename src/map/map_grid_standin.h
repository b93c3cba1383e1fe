// Test controls of the map-grid stand-in.
#pragma once
#include <cstdint>
#include <span>

namespace standin {
// An empty grid of the size (terrain 0, no marks); stage rules off; highlight empty.
void ResetMapGrid(uint16_t width = 0, uint16_t height = 0);
void SetStageRule(int32_t rule, bool on);
struct HighlightCell {
    int32_t x;
    int32_t y;
};
std::span<const HighlightCell> HighlightedCells();
int32_t HighlightColour();
}  // namespace standin
