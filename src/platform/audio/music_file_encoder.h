// Short tagged music files for tests and benchmarks of the user-music scan: a quarter second of a quiet tone through
// FFmpeg's encoders and muxers, with the given tags as the container's metadata.
#pragma once
#include <span>
#include <string>
#include <utility>

namespace plat::audio {

enum class MusicFileKind {
    OggVorbis,  // the tags become the stream's Vorbis comments
    Mp3,        // an ID3v2 tag
    Wav,        // a RIFF INFO list when there are tags
    Aiff,       // NAME and AUTH chunks (the title and author tags; others are dropped)
};

using MusicTagPair = std::pair<std::string, std::string>;  // key ("title", "album", "artist", ...), value

// Writes the file at `path` (a file-system path). False on any failure, or when this machine's FFmpeg lacks the
// kind's encoder.
bool WriteMusicFile(const std::string& path, MusicFileKind kind, std::span<const MusicTagPair> tags);

}  // namespace plat::audio
