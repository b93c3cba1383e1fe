// The script areas on the map: up to 32 rectangles (area n is local work value n, four bytes from the most
// significant: x0, y0, x1, y1, the corners in any order) that scripts show in the event areas' highlight, either at
// once or revealed step by step while the camera follows: row by row downward or upward, column by column rightward
// or leftward, or as a clockwise spiral inward from the top-left cell. Main thread only.
#pragma once
#include <cstdint>

struct ScriptContinuation;

inline constexpr int32_t kScriptAreaCount = 32;

// The reveal modes: 0 at once; 1 rows downward from the top row; 2 rows upward; 3 columns rightward; 4 columns
// leftward; 5 (and any other) a clockwise spiral.
inline constexpr int32_t kRevealAtOnce = 0;
inline constexpr int32_t kRevealSpiral = 5;

// An area's rectangle with its corners ordered.
struct ScriptAreaRect {
    int32_t x0, y0, x1, y1;
};
ScriptAreaRect ReadScriptAreaRect(int32_t area);

// The running reveal.
struct ScriptAreaDisplay {
    int32_t area = 0;
    int32_t mode = 0;
    int32_t state = 0;  // 0, 1, 20, 30, 40, 50, 60, 61, 62
    int32_t leg = 0;    // the spiral's leg: 0 right, 1 down, 2 left, 3 up
    int32_t timer = 0;
    int32_t stepWait = 0;
    int32_t glideSpeed = 0;
    int32_t startWait = 0;
    ScriptAreaRect bounds{};
    int32_t column = 0;
    int32_t row = 0;
};
ScriptAreaDisplay& GetScriptAreaDisplay();

// Area n shown or no longer shown (n outside 0..31 does nothing). Showing with a mode other than 0 starts a reveal
// and answers true: poll kAreaDisplayWait until it is done. Under the event skip flag the area is shown at once.
bool StartAreaDisplay(int32_t area, int32_t mode, int32_t stepWait, int32_t glideSpeed, int32_t startWait);
void ClearAreaDisplay(int32_t area);
// One poll of the reveal; true while it runs.
bool StepAreaDisplay();
extern const ScriptContinuation kAreaDisplayWait;
// The highlight rebuilt from the shown areas (nothing without room for cells).
void RedrawAreaDisplay();
