// BGM play requests by table id, and the BGM settings.
#pragma once

// Plays the BGM of a table id through the sound manager.
int PlayBgmById(int bgmId, int position, int flags);
// The same entry point as the main sequence uses it.
int PlayBgmByIdAt(int bgmId, int position, int flags);
// Resets the BGM settings and the user-music tables.
void ResetBgmSettings();
