// Stand-in: the library is never busy; a refresh and the view's release do nothing.
#include "intermission/seams/user_music_library.h"

bool IsUserMusicLibraryBusy() { return false; }
void StartUserMusicLibraryRefresh() {}
void ReleaseUserMusicLibraryView() {}
