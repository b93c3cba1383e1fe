// The demo's user-music folder: a few short tagged files in "DUNMUSIC" beside the data, two artists sharing one
// album, for the music chooser's rescan.
#pragma once
#include "contentkit/demo.h"
#include "contentkit/user_music_files.h"

#include <string>
#include <vector>

namespace contentkit {

// The files, in their folder's byte order: titles, artists "The Demo Band" and "Lone Synth", album "Demo Album".
std::vector<UserMusicFileSource> DemoUserMusicFiles();
// Writes them into "DUNMUSIC" under the output folder.
bool WriteDemoUserMusic(const DemoOptions& options, std::string& error);

}  // namespace contentkit
