// Stand-in: there is no music library, so there is nothing to scan.
#include "music/user_music_scan.h"

int RequestUserMusicScan() { return 0; }
bool IsUserMusicScanDone() { return true; }
