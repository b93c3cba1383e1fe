// The sound select and its default archive lists.
#pragma once

// Builds the sound select's default archive list of each language (start-up).
void PrepareSoundSelectDefaults();
// Rebuilds the sound select's default archive list of each language (language change).
void ReloadSoundSelectDefaults();
void CreateSoundSelectManager(int mode);
// 1 when closed.
int UpdateSoundSelect();
// Releases the sound-select and music screens' objects.
void ReleaseSoundSelectObjects();
