// The boot check of the music-library interface, as the main sequence's boot states call it. Boot scans nothing: the
// user-music library comes from the BGM save block, and only a music window's reload (music/user_music_reload.h)
// lists the folder.
#pragma once

// Starts the boot check on the music-library interface.
int RequestUserMusicScan();
// True when the check no longer reports busy.
bool IsUserMusicScanDone();
