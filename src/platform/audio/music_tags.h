// The title, album and artist of a user's music file, read from the metadata of its container.
//
// Two readings: a file in an Ogg container gives the comment list of its Vorbis or Opus stream (the keys TITLE, ALBUM
// and ARTIST, compared without case; a later comment of a key replaces an earlier one; the texts unchanged). The list
// is read from the stream's own header packet, since FFmpeg's metadata joins repeated keys; an Ogg stream of another
// codec gives FFmpeg's metadata, unchanged. Every other file is read the way ID3 tags are read: title, album and
// artist (or, without one, author) as FFmpeg reports the container's tags (ID3v2 and ID3v1 tags, RIFF INFO lists,
// FLAC comments, AIFF chunks, ...), album and artist with initial capitals (InitialCapitals).
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace plat::audio {

struct MusicTags {
    std::string title;
    std::string album;
    std::string artist;
};

// The tag reading the user-music scan uses; tests put a fake in its place.
class MusicTagReader {
public:
    virtual ~MusicTagReader() = default;
    // The tags of the file at `path` (a file-system path). A file that cannot be opened as audio, or that is not a
    // plain file, gives three empty texts; so does a tag the file does not have.
    virtual MusicTags Read(const std::string& path) = 0;
};

// The reader over FFmpeg's demuxers. Only headers are read: no stream is decoded.
std::unique_ptr<MusicTagReader> CreateMusicTagReader();

// Initial capitals: an ASCII letter that starts a word is upper-cased, every other ASCII letter lower-cased. A word
// starts at the beginning of the text and after any byte that is not an ASCII letter or digit, an apostrophe or a
// byte of a multi-byte UTF-8 character. Other bytes are kept.
std::string InitialCapitals(std::string_view text);

// Walks a Vorbis comment header (the packet that begins with 3 "vorbis", or "OpusTags") and sets title, album and artist from the
// comments TITLE=, ALBUM= and ARTIST= (keys compared without case; the last of a key wins; an empty comment ends the
// list). False, with `tags` unchanged, when the packet is not a whole comment header.
bool ReadVorbisCommentHeader(std::span<const uint8_t> packet, MusicTags& tags);

}  // namespace plat::audio
