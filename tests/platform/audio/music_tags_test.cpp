// The user-music tag reader: real files written through FFmpeg's muxers, the Vorbis comment walk on byte fixtures,
// and the initial-capitals rule.
#include "platform/audio/music_file_encoder.h"
#include "platform/audio/music_tags.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

using namespace plat::audio;

TEST(MusicTagReader, ReadsEachKindOfFileItsOwnWay) {
    testsupport::TempDir dir;
    // The mixed case lets the two rules be told apart: a reader that changed case where it should
    // not, or left it where it should change it, gives a different string.
    const MusicTagPair tags[] = {{"title", "first song"}, {"album", "the BEST of"}, {"artist", "o'neil AND co"}};
    struct Case {
        const char* name;
        MusicFileKind kind;
        bool tagged;
        MusicTags want;
    };
    const Case cases[] = {
        // Ogg: the comments as they are.
        {"a.ogg", MusicFileKind::OggVorbis, true, {"first song", "the BEST of", "o'neil AND co"}},
        // ID3v2 and RIFF INFO: album and artist with initial capitals, the title as it is.
        {"b.mp3", MusicFileKind::Mp3, true, {"first song", "The Best Of", "O'neil And Co"}},
        {"c.wav", MusicFileKind::Wav, true, {"first song", "The Best Of", "O'neil And Co"}},
        {"d.wav", MusicFileKind::Wav, false, {}},
        {"e.ogg", MusicFileKind::OggVorbis, false, {}},
    };
    // One reader serves all the files in turn. The untagged files come after tagged ones, so tags
    // left over from an earlier read would show up as a failure.
    std::unique_ptr<MusicTagReader> reader = CreateMusicTagReader();
    for (const Case& c : cases) {
        const std::string path = dir / c.name;
        // Both branches are spelled out as spans because the conditional operator needs one common
        // type. An untagged case writes a real music file with an empty tag list.
        ASSERT_TRUE(WriteMusicFile(path, c.kind, c.tagged ? std::span<const MusicTagPair>(tags)
                                                          : std::span<const MusicTagPair>()))
            << c.name;
        const MusicTags got = reader->Read(path);
        EXPECT_EQ(got.title, c.want.title) << c.name;
        EXPECT_EQ(got.album, c.want.album) << c.name;
        EXPECT_EQ(got.artist, c.want.artist) << c.name;
    }

    // AIFF keeps a title and an author: the author stands for the artist.
    const MusicTagPair aiffTags[] = {{"title", "aiff song"}, {"author", "an AUTHOR"}};
    ASSERT_TRUE(WriteMusicFile(dir / "f.aiff", MusicFileKind::Aiff, aiffTags));
    const MusicTags aiff = reader->Read(dir / "f.aiff");
    EXPECT_EQ(aiff.title, "aiff song");
    EXPECT_EQ(aiff.album, "");
    EXPECT_EQ(aiff.artist, "An Author");
}

TEST(MusicTagReader, OggCommentsSpanningPagesAreGathered) {
    testsupport::TempDir dir;
    // An Ogg page carries at most 255 segments of 255 bytes, 65025 in all, so a title of 70000
    // bytes has to continue on a further page. The artist after it shows that the reader finds its
    // place again behind the long comment.
    const std::string title(70000, 't');  // more than one Ogg page holds
    const MusicTagPair tags[] = {{"title", title}, {"artist", "after the long one"}};
    ASSERT_TRUE(WriteMusicFile(dir / "long.ogg", MusicFileKind::OggVorbis, tags));
    const MusicTags got = CreateMusicTagReader()->Read(dir / "long.ogg");
    EXPECT_EQ(got.title, title);
    EXPECT_EQ(got.artist, "after the long one");
}

TEST(MusicTagReader, FilesThatAreNotMusicGiveNoTags) {
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.WriteFile("text.mp3", "just some words, not audio"));
    ASSERT_TRUE(dir.WriteFile("empty.ogg", ""));
    ASSERT_EQ(mkfifo((dir / "pipe.ogg").c_str(), 0600), 0);  // nobody writes it: opening it must not block
    std::unique_ptr<MusicTagReader> reader = CreateMusicTagReader();
    // Wrong content, no content, a pipe and a missing file all end the same way: Read returns
    // empty tags, and callers need no separate error path.
    for (const char* name : {"text.mp3", "empty.ogg", "pipe.ogg", "missing.mp3"}) {
        const MusicTags got = reader->Read(dir / name);
        EXPECT_TRUE(got.title.empty() && got.album.empty() && got.artist.empty()) << name;
    }
}

// A Vorbis comment header with the given comments.
std::vector<uint8_t> CommentHeader(const std::vector<std::string>& comments) {
    // Type byte 3 and the signature take up bytes 0 to 6, so the vendor length starts at byte 7.
    // The damaged-header test relies on that offset.
    std::vector<uint8_t> packet = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    // Lengths are 32-bit little-endian, lowest byte first: 4 becomes 04 00 00 00.
    auto put32 = [&packet](std::size_t v) {
        for (int i = 0; i < 4; ++i) packet.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    const std::string vendor = "test";
    put32(vendor.size());
    packet.insert(packet.end(), vendor.begin(), vendor.end());
    put32(comments.size());
    for (const std::string& c : comments) {
        put32(c.size());
        packet.insert(packet.end(), c.begin(), c.end());
    }
    packet.push_back(1);  // framing bit
    return packet;
}

TEST(MusicTagReader, VorbisCommentsMatchKeysWithoutCaseAndTheLastWins) {
    MusicTags tags;
    // Later matches replace earlier ones: "two" replaces "one", and the empty "ALBUM=" clears
    // "first". "titles" must not match as a longer form of "title", "ARTIST" without an equals
    // sign is skipped, and the unknown key COMMENT is ignored.
    ASSERT_TRUE(ReadVorbisCommentHeader(CommentHeader({"TITLE=one", "Album=first", "titles=not a key", "ARTIST",
                                                       "artist=Some band", "tItLe=two", "ALBUM=", "COMMENT=x"}),
                                        tags));
    EXPECT_EQ(tags.title, "two");
    EXPECT_EQ(tags.album, "");
    EXPECT_EQ(tags.artist, "Some band");

    // An empty comment ends the list.
    ASSERT_TRUE(ReadVorbisCommentHeader(CommentHeader({"TITLE=kept", "", "TITLE=after"}), tags));
    EXPECT_EQ(tags.title, "kept");
}

TEST(MusicTagReader, DamagedCommentHeadersAreRefused) {
    // The whole packet is 47 bytes long; each damaged variant below changes one thing about it.
    const std::vector<uint8_t> whole = CommentHeader({"TITLE=one", "ARTIST=two"});
    std::vector<uint8_t> lying = whole;
    // This is the low byte of the vendor length, so the length goes from 4 to 255, far more than
    // the packet holds.
    lying[7] = 0xFF;  // a vendor length past the end
    std::vector<uint8_t> notComment = whole;
    // Type 1 marks a Vorbis identification header, so the packet must be refused even though the
    // rest of it is well formed.
    notComment[0] = 1;
    // Cutting six bytes removes the framing byte and the last five characters of "ARTIST=two". Its
    // length still says 10 while 5 bytes are left, so the damage appears only after the title has
    // been read.
    const std::vector<std::vector<uint8_t>> damaged = {
        std::vector<uint8_t>(whole.begin(), whole.end() - 6), lying, notComment, {}};
    for (const std::vector<uint8_t>& packet : damaged) {
        // The preset values must survive a refusal. For the cut packet this means that the title
        // already read is not passed on: the result is all or nothing.
        MusicTags tags{"t", "a", "r"};
        EXPECT_FALSE(ReadVorbisCommentHeader(packet, tags));
        EXPECT_EQ(tags.title, "t");
        EXPECT_EQ(tags.artist, "r");
    }
}

TEST(MusicTagReader, InitialCapitals) {
    // A letter becomes a capital at the start or after a separator such as a space or slash, and
    // other ASCII letters become small. An apostrophe or a digit does not begin a new word, hence
    // "Don't" and "4ever". The UTF-8 bytes of the accented letter pass through unchanged, and the
    // letter after them stays small. Repeated spaces are kept.
    const std::pair<const char*, const char*> cases[] = {
        {"hello world", "Hello World"}, {"HELLO WORLD", "Hello World"}, {"don't stop", "Don't Stop"},
        {"ac/dc", "Ac/Dc"},             {"4ever young", "4ever Young"}, {"\xC3\xA9lan VITAL", "\xC3\xA9lan Vital"},
        {"  two  spaces", "  Two  Spaces"}, {"", ""},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(InitialCapitals(in), want) << in;
}

}  // namespace
