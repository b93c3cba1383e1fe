// The scan of the user-music folder.
#pragma once

// Starts the scan on the music-library interface.
int RequestUserMusicScan();
// True when the scan no longer reports busy.
bool IsUserMusicScanDone();
