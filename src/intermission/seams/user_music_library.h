// What the settings windows ask of the user-music library: whether a scan or refresh runs (the music windows are
// refused meanwhile), a refresh started when a settings window opens, and the library view released when it closes.
#pragma once

bool IsUserMusicLibraryBusy();
// Starts a refresh unless one runs.
void StartUserMusicLibraryRefresh();
// Clears the library's user flag and releases its view.
void ReleaseUserMusicLibraryView();
