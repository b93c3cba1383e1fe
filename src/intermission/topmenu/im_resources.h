// The intermission's shared resources: scene kit, background, fades and per-language text tables.
#pragma once

// Start-up of the intermission resources for the current language (scene text table, scene templates, cursor and
// draw configuration).
int InitImResources();
// Releases what the intermission resources hold for one main-sequence state (the effect contexts of the unit
// rules among them); the main sequence calls it at every change of state.
void ReleaseImResources();
// Start-up: starts effect 15 as the intermission background's effect template and keeps a copy of its slot.
void BuildImBackgroundEffect();
// Per-frame update of the scene manager, cursors and draw configuration.
void UpdateImResources();
// Marks the intermission background to be drawn this frame.
void MarkImBackgroundForDraw();
// Draws the intermission background at a step.
void DrawIntermissionBgAt(int step);
// Soft-reset teardown of the scene kit, and its per-sequence reset at the re-entry.
void ResetImSceneKit();
void ResetImPerSequence();
// Full-screen fades from opaque black to clear and from clear to opaque black.
int StartFadeFromBlack(int frames);
int StartFadeToBlack(int frames);
void LoadHintTexts(const char* languageCode);
// Loads the scene text table "LT%02d" of a language (-1: the current one). 0 or -1.
int LoadLanguageTextTable(int language, int table);
