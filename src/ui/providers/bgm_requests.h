// BGM play requests by table id: every BGM the game plays starts here. A request applies the alternate rule to the
// id, looks up the player's replacement for it (music/slots/bgm_slots.h) and plays either the replacement's user file, at
// the volume of its library record, or the built-in cue, through the sound manager's BGM commands.
//
// Arguments: the BGM id, the paused-start flag (1: the BGM waits for SoundManager::ResumeBgm; passed on unchanged)
// and the start-position mode: 0 from the beginning, 2 from the row's resume position, any other value from the
// resume position while the resume option is 2 and from the beginning otherwise.
// Result: the sound manager's, 0 queued and -1 refused (an id without a cue among them); nothing is retried.
// The plain forms only queue; the waiting forms return once the sound manager has taken the command.
//
// An id without a table row plays as itself. A replacement id outside 0..130 plays the requested id's own cue; a
// replacement file that is no plain name of the user-music folder plays the cue as an unopenable file would.
// Main thread only.
#pragma once
#include <cstdint>

int PlayBgmById(int id, int startPaused, int mode);
int PlayBgmByIdAt(int id, int startPaused, int mode);
// The built-in cue of the playable id; the player's replacement is skipped (previews).
int PlayBuiltInBgm(int id, int startPaused, int mode);
int PlayBuiltInBgmAndWait(int id, int startPaused, int mode);
// The given user music file in the place of the playable id, at the file's volume.
int PlayUserMusicAsBgm(const char* file, int id, int startPaused, int mode);
// The volume (1..10) of the library record of exactly this file name; 5 when the library has none.
int GetUserMusicVolume(const char* file);

// The resume option: 1 at start-up; 2 makes requests of modes other than 0 and 2 start at the resume position.
int32_t GetBgmResumeOption();
void SetBgmResumeOption(int32_t option);

// Resets the BGM settings: the user-music library cleared, every slot emptied with id 0, the global slots 123 and
// 103, replacement n back to n, then the robots' and weapons' defaults (ApplyDefaultRobotBgm).
void ResetBgmSettings();
