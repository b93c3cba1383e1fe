// The UI layer's task managers and per-sequence state.
#pragma once

// Start-up of the UI layer: text and skin globals, system texts of the language, UI lists, the task system and key
// help. Load failures end the program through the file layer.
void InitUILayer();
// Clears the per-kind task counters, resets both task managers and builds the 32-node pool.
void InitUITaskSystem();
// Resets the UI layer between sequences: settings, lists, dialogs, task managers, glyph cache, text style.
void ResetUILayer();
// Runs the UI task managers for the frame (the second and third layers are skipped in main-sequence state 12).
void RunUITaskLayers();
// Clears the key-help hints collected for the frame.
void ResetKeyHelpHints();
// Marks the 32 entries of the scroll-list table as free.
void ResetScrollListTable();
