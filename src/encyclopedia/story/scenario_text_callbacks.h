// The skin callbacks of the scenario-demo talk windows, their monitor frames and the back log. Each reads the record
// that the calling window puts into the draw parameters' data pointer (the talk-window record; the monitor frames a
// bit set in the data word) and puts the draw parameters back.
#pragma once
#include <cstdint>

#include "dialogue/windows/talk_window_layouts.h"
#include "draw2d/skin/skin.h"

// What the callbacks read of the talk-window record: a talk window's two names (text0, text1), its gauge value (the
// first value, the auto-advance level 0..4) and its two marks (the prompt flags A and B); the back log's text
// (text0); the back log page's state flags a and b (the first and second values, set when not 0).

// Text 0 and 1: the record's two names.
void DrawTalkNames(SkinRecord cell, DrawParam* param);
// Image 0 unselected; images 1 to 4 filled from the last by the record's gauge value (0..4); then program row 0
// with {1, 1, 48, value}.
void DrawTalkGauge(SkinRecord cell, DrawParam* param);
// Element 0, then program rows 0 and 1 with the record's two marks.
void DrawTalkMarks(SkinRecord cell, DrawParam* param);
// Text 0: the record's text.
void DrawBacklogText(SkinRecord cell, DrawParam* param);
// The cell's program row with the state pair the record's two flags choose.
void DrawBacklogState(SkinRecord cell, DrawParam* param);
// Image 0 when the data word has the bit the cell carries (or without draw parameters).
void DrawMonitorPiece(SkinRecord cell, DrawParam* param);

// The state pair of the back log's arrows: {1, 3} by default; flag a gives 2 (3 without b) first; neither flag gives
// 1 second.
void BacklogStatePair(bool a, bool b, int32_t (&state)[2]);

// The callback tables (entry 0 empty) of the talk windows, the back log, its page and the monitor frames.
extern const SkinCallback kTalkWindowCallbacks[4];
extern const SkinCallback kBacklogCallbacks[3];
extern const SkinCallback kBacklogPageCallbacks[2];
extern const SkinCallback kMonitorCallbacks[4];
