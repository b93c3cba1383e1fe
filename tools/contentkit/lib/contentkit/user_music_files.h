// Writer of user-music folders: tagged music files made through the audio layer's encoders and muxers
// (platform/audio/music_file_encoder.h), next to the plain files and folders a player's music folder may hold.
#pragma once
#include "platform/audio/music_file_encoder.h"

#include <span>
#include <string>
#include <vector>

namespace contentkit {

enum class UserMusicEntryKind {
    kMusic,      // a short tagged music file of `format`
    kPlainFile,  // a few bytes of text, not audio
    kFolder,     // an empty folder
};

struct UserMusicFileSource {
    std::string name;  // a name inside the folder
    UserMusicEntryKind kind = UserMusicEntryKind::kMusic;
    plat::audio::MusicFileKind format = plat::audio::MusicFileKind::Mp3;
    std::vector<plat::audio::MusicTagPair> tags;  // music files only; none writes an untagged file
};

// Makes `dir` (and its parents) and writes every entry into it. False with a message naming the entry that could
// not be written (a music kind this machine's FFmpeg cannot encode included).
bool WriteUserMusicFolder(const std::string& dir, std::span<const UserMusicFileSource> entries, std::string& error);

}  // namespace contentkit
