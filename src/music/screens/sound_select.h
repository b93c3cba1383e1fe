// The sound select screen (a music player over the built-in BGM table, opened from the title's library and from the
// intermission's system window), the second text dictionary's two start-up entry points and the soft reset's release
// of the stand-alone screens.
#pragma once

// Both load the second system-text dictionary (LoadExtraTextDictionary): at start-up and on a language change.
void PrepareSoundSelectDefaults();
void ReloadSoundSelectDefaults();

// Opens the screen; `resumeBgm` is the BGM played when it ends (-1: none). Returns the background's effect slot.
int CreateSoundSelectManager(int resumeBgm);
// One frame: 1 once the screen has ended (or when there is none), 0 otherwise.
int UpdateSoundSelect();
// Deletes an open screen at once.
void DestroySoundSelectManager();

// The soft reset's release of the stand-alone screens, in order: the name-entry scenes, the easy battle, the map
// plates, the world map, the sound select, the game-mode prompt, and the name filter's word lists.
void ReleaseSoundSelectObjects();

// The full-screen colour fade is in its running state (not idle, not finished and held).
bool IsScreenFadeRunning();
