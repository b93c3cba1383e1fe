// Stand-in: the music-library interface's boot check reports ready at once.
#include "music/user_music_scan.h"

int RequestUserMusicScan() { return 0; }
bool IsUserMusicScanDone() { return true; }
