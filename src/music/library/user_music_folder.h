// The listing of the user-music folder "DUNMUSIC" beside the executable.
//
// Only the folder's own entries count (no sub-folders are entered), and only regular files (or links to them) whose
// extension, from the last "." on and lower-cased, is one of the 15 music extensions below. A name must be valid
// UTF-8 and shorter than 260 bytes. The accepted names are sorted by their bytes (unsigned) before the first 4000
// are taken, so the result does not depend on the order in which the file system lists the folder.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kUserMusicFolderName = "DUNMUSIC";
inline constexpr std::size_t kUserMusicNameLimit = 260;  // a name of this many bytes or more is skipped
inline constexpr int32_t kUserMusicListLimit = 4000;

// Whether the name's extension is a music extension (".flac", ".aiff", ".wma", ".mp3", ".mp2", ".mp1", ".wav",
// ".ogg", ".mod", ".mtm", ".umx", ".s3m", ".mo3", ".xm", ".it", compared lower-cased). A name without "." has none.
bool HasUserMusicExtension(std::string_view name);

// Whether a folder entry's name is taken: a music extension, valid UTF-8 and shorter than 260 bytes. (Most Linux file
// systems keep names below 256 bytes, so the length rule bites only on the others.)
bool IsUserMusicFileName(std::string_view name);

// The file-system path of the user-music folder (it may not exist).
std::string UserMusicFolderPath();

// The accepted names of the folder at `folder` (a file-system path) as described above; empty for a folder that is
// missing or cannot be read.
std::vector<std::string> ListUserMusicFolder(const std::string& folder);

// The title a file gets when its tags give none: the name without its last extension (the whole name without ".").
std::string_view TitleFromFileName(std::string_view name);
