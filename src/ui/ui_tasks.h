// The UI layer's lifecycle: start-up, the reset between main-sequence states, the per-frame step and the key-help
// latch at the frame's start; also a few text shortcuts of the UI layer.
#pragma once

// Start-up of the UI layer, once, after the language is set: the unit-search key lists, the 2D library, the skin
// (with the language's text column), the system texts, the task system, the spirit-command tables, the pulse timers
// and the help pop-up. Missing skin or text files leave them empty.
void InitUILayer();
// Clears the per-kind task counters, resets both task managers and builds the 32-node pool.
void InitUITaskSystem();
// Resets the UI layer between sequences: pulse timers, help pop-up, the mini information window, music lists,
// every task of the battle, auxiliary and map managers (closed and deleted, so none is left for a release-all to
// free behind its manager), the text fit and style, the prologue, the spirit information, the screen transition
// and the skill-route window.
void ResetUILayer();
// The per-frame step: the pulse timers, then (except in main-sequence state 12) the help pop-up.
void RunUITaskLayers();
// The frame start: a pending help pop-up latches the frame's decide, cancel and help buttons and switches the mouse
// off until the frame step.
void ResetKeyHelpHints();
// Marks the 32 entries of the scroll-list table as free.
void ResetScrollListTable();

// Shortcuts on the process-wide TextStyle record.
void SetTextProportional(int value);
void SetTextProportionalSpacing(float spacing);
void SetTextTabStop(int value, int index);
// Draws the lines of a text with the current text settings at pixel (x, y), truncated to whole pixels, at a depth;
// x and y become the end position of the text in pixels of the virtual screen. Nothing for a null text.
void DrawTextLinesAtPixel(const char* text, float& x, float& y, float depth);
