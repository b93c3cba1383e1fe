// Where things are on disk, and how the system's path spellings map onto this file system.
#pragma once
#include <string>
#include <string_view>

namespace plat::os {

// Full path of the running executable (from /proc/self/exe); empty if it cannot be read.
std::string ExecutablePath();

// Folder of the running executable, without a trailing '/'; "." if it cannot be found.
std::string ExecutableDir();

// Folder that holds the game data: $DUN_DATA_DIR when set and not empty, else the executable's folder.
std::string DataDir();

// Folder for user data (saves, achievements): $XDG_DATA_HOME/DUNA, else ~/.local/share/DUNA. Not created here.
std::string UserDataDir();

// Maps a path written the system's way ('\' separators, any letter case) onto this file system: '\' becomes '/',
// and each component that exists under another letter case is replaced by the name found on disk (ASCII case folded).
// Components that exist nowhere are kept as written, so a path to a file not yet created still resolves.
// A relative path is resolved against `base` (the result stays relative when base is empty).
std::string ResolvePath(std::string_view path, std::string_view base = {});

// Creates a folder and its missing parents; true when it exists afterwards.
bool MakeDirectories(const std::string& path);

}  // namespace plat::os
