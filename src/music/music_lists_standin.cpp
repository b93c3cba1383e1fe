// Stand-in: the music selection builds no lists yet, so there is nothing to destroy.
#include "music/music_lists.h"

#include "base/standin_calls.h"

void DestroyCustomMusicList() { NoteStandInCall("DestroyCustomMusicList"); }
void DestroyMusicSelectionList() { NoteStandInCall("DestroyMusicSelectionList"); }
