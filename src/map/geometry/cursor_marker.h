// The cursor marker: where the map cursor stands in the world, with a height that eases over the terrain and rises
// over a squad.
#pragma once
#include <cstdint>

struct CursorMarker {
    int32_t mapNumber = 0;
    float cellX = 0, cellHeight = 0, cellZ = 0;  // world position of the cell's centre
    float exactX = 0, exactZ = 0;                // world position of the cursor pixel
    float current = 0;
    float target = 0;
    int32_t steps = 1;
    int32_t count = 1;
    int32_t rememberedX = -1;  // the cell used last; -1 when none
    int32_t rememberedY = -1;
};

// Current and target height 0, steps 1, count 1.
void InitCursorMarker();
// The current height jumps to the target.
void SnapCursorMarker();
// The camera's frame with the cursor pixel: the cell (the remembered one at a corner point), its heights and one
// easing step (30 steps after each change of target).
void UpdateCursorMarker(float px, float py);
const CursorMarker& GetCursorMarker();
