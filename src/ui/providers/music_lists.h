// The lists of the music selection that the UI layer's reset destroys.
#pragma once

// Releases the custom music list's entries and the list itself; nothing when it does not exist.
void DestroyCustomMusicList();
// Frees the music selection list's items and the list itself; nothing when it does not exist.
void DestroyMusicSelectionList();
