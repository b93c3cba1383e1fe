#include "platform/audio/music_tags.h"

#include "platform/audio/av_holder.h"
#include "platform/os/regular_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace plat::audio {

namespace {

constexpr int kTagIoBufferSize = 16384;

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }

uint32_t LoadLe32At(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// "KEY=value" with the key compared without case: the value, or false.
bool TakeComment(std::string_view comment, std::string_view key, std::string& out) {
    if (comment.size() <= key.size() || comment[key.size()] != '=') return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto c = static_cast<unsigned char>(comment[i]);
        if ((c >= 'a' && c <= 'z' ? c - 32 : c) != static_cast<unsigned char>(key[i])) return false;
    }
    out.assign(comment.substr(key.size() + 1));
    return true;
}

// The comment header of the first Vorbis or Opus stream of an Ogg file: the stream's second packet, gathered from
// its pages. FFmpeg's metadata would not do: it joins repeated comments of a key with ";".
constexpr std::size_t kMaxOggCommentPacket = 8u << 20;
constexpr int kMaxOggHeaderPages = 4096;

bool StartsWith(std::span<const uint8_t> bytes, std::string_view magic) {
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

bool ReadOggCommentPacket(std::FILE* file, std::vector<uint8_t>& packet) {
    if (::fseeko(file, 0, SEEK_SET) != 0) return false;
    uint32_t serial = 0;
    bool found = false;
    int packetIndex = 0;
    std::vector<uint8_t> current;
    std::vector<uint8_t> body;
    for (int page = 0; page < kMaxOggHeaderPages; ++page) {
        uint8_t header[27];
        uint8_t lacing[255];
        if (std::fread(header, 1, sizeof header, file) != sizeof header || std::memcmp(header, "OggS", 4) != 0) {
            return false;
        }
        const std::size_t segments = header[26];
        if (std::fread(lacing, 1, segments, file) != segments) return false;
        std::size_t bodySize = 0;
        for (std::size_t i = 0; i < segments; ++i) bodySize += lacing[i];
        body.resize(bodySize);
        if (std::fread(body.data(), 1, bodySize, file) != bodySize) return false;
        const uint32_t pageSerial = LoadLe32At(std::span<const uint8_t>(header, sizeof header), 14);
        if (!found) {
            // Streams begin on their first pages: take the first that is Vorbis or Opus.
            const bool begins = (header[5] & 2) != 0;
            if (!begins || !(StartsWith(body, "\x01vorbis") || StartsWith(body, "OpusHead"))) continue;
            serial = pageSerial;
            found = true;
        }
        if (pageSerial != serial) continue;
        std::size_t at = 0;
        for (std::size_t i = 0; i < segments; ++i) {
            current.insert(current.end(), body.begin() + static_cast<std::ptrdiff_t>(at),
                           body.begin() + static_cast<std::ptrdiff_t>(at + lacing[i]));
            at += lacing[i];
            if (current.size() > kMaxOggCommentPacket) return false;
            if (lacing[i] == 255) continue;  // the packet goes on
            if (packetIndex == 1) {
                packet = std::move(current);
                return true;
            }
            ++packetIndex;
            current.clear();
        }
    }
    return false;
}

// A tag of a metadata dictionary (keys compared without case, as FFmpeg does), empty when absent.
const char* DictionaryText(const AVDictionary* dictionary, const char* key) {
    const AVDictionaryEntry* entry = av_dict_get(dictionary, key, nullptr, 0);
    return entry != nullptr && entry->value != nullptr ? entry->value : "";
}

// The container's tag, else the audio stream's (some demuxers keep their tags on the stream).
std::string MetadataText(const AVFormatContext* format, const AVStream* stream, const char* key) {
    const char* text = DictionaryText(format->metadata, key);
    if (*text == '\0' && stream != nullptr) text = DictionaryText(stream->metadata, key);
    return text;
}

void QuietTagReaderLogs() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

struct TagFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// One file opened for its headers, read through a custom I/O context so that the file is opened as a plain file.
struct TagInput {
    std::unique_ptr<std::FILE, TagFileCloser> file;  // closed after the FFmpeg objects that read through it
    AvIo io;
    AvInput format;

    static int ReadPacket(void* opaque, uint8_t* buffer, int size) {
        auto* file = static_cast<std::FILE*>(opaque);
        const std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(size), file);
        return got == 0 ? AVERROR_EOF : static_cast<int>(got);
    }

    static int64_t Seek(void* opaque, int64_t offset, int whence) {
        auto* file = static_cast<std::FILE*>(opaque);
        whence &= ~AVSEEK_FORCE;
        if (whence == AVSEEK_SIZE) {
            const off_t here = ::ftello(file);
            if (here < 0 || ::fseeko(file, 0, SEEK_END) != 0) return -1;
            const off_t end = ::ftello(file);
            return ::fseeko(file, here, SEEK_SET) == 0 ? static_cast<int64_t>(end) : -1;
        }
        if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
        if (::fseeko(file, static_cast<off_t>(offset), whence) != 0) return -1;
        return static_cast<int64_t>(::ftello(file));
    }

    bool Open(const std::string& path) {
        file.reset(plat::os::OpenRegularFileStream(path));
        if (file == nullptr) return false;
        auto* buffer = static_cast<uint8_t*>(av_malloc(kTagIoBufferSize));
        if (buffer == nullptr) return false;
        io.reset(avio_alloc_context(buffer, kTagIoBufferSize, 0, file.get(), &ReadPacket, nullptr, &Seek));
        if (io == nullptr) {
            av_free(buffer);
            return false;
        }
        format.reset(avformat_alloc_context());
        if (format == nullptr) return false;
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        return avformat_open_input(format.Slot(), nullptr, nullptr, nullptr) >= 0;  // frees format on failure
    }
};

class FfmpegTagReader final : public MusicTagReader {
public:
    MusicTags Read(const std::string& path) override {
        QuietTagReaderLogs();
        MusicTags tags;
        TagInput input;
        if (!input.Open(path)) return tags;
        // The first audio stream (its format is not probed further: only the headers are read).
        const AVStream* stream = nullptr;
        for (unsigned i = 0; i < input.format->nb_streams && stream == nullptr; ++i) {
            if (input.format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) stream = input.format->streams[i];
        }
        if (stream == nullptr) return tags;  // not music
        if (std::strcmp(input.format->iformat->name, "ogg") == 0) {
            // The comment list as the file holds it; other Ogg streams (FLAC) give FFmpeg's metadata, unchanged.
            std::vector<uint8_t> packet;
            if (ReadOggCommentPacket(input.file.get(), packet) && ReadVorbisCommentHeader(packet, tags)) return tags;
            tags.title = MetadataText(input.format, stream, "title");
            tags.album = MetadataText(input.format, stream, "album");
            tags.artist = MetadataText(input.format, stream, "artist");
            return tags;
        }
        tags.title = MetadataText(input.format, stream, "title");
        tags.album = InitialCapitals(MetadataText(input.format, stream, "album"));
        std::string artist = MetadataText(input.format, stream, "artist");
        if (artist.empty()) artist = MetadataText(input.format, stream, "author");  // AIFF's AUTH chunk
        tags.artist = InitialCapitals(artist);
        return tags;
    }
};

}  // namespace

std::unique_ptr<MusicTagReader> CreateMusicTagReader() { return std::make_unique<FfmpegTagReader>(); }

std::string InitialCapitals(std::string_view text) {
    std::string out(text);
    bool wordStart = true;
    for (char& ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsAsciiLetter(c)) {
            const bool upper = c <= 'Z';
            if (wordStart && !upper) ch = static_cast<char>(c - 32);
            if (!wordStart && upper) ch = static_cast<char>(c + 32);
            wordStart = false;
        } else {
            wordStart = !(IsAsciiDigit(c) || c == '\'' || c >= 0x80);
        }
    }
    return out;
}

bool ReadVorbisCommentHeader(std::span<const uint8_t> packet, MusicTags& tags) {
    std::size_t at = 0;
    if (StartsWith(packet, "\x03vorbis")) {
        at = 7;
    } else if (StartsWith(packet, "OpusTags")) {
        at = 8;
    } else {
        return false;
    }
    if (packet.size() - at < 8) return false;
    const uint32_t vendor = LoadLe32At(packet, at);
    at += 4;
    if (vendor > packet.size() - at || packet.size() - at - vendor < 4) return false;
    at += vendor;
    const uint32_t count = LoadLe32At(packet, at);
    at += 4;
    MusicTags found;
    for (uint32_t i = 0; i < count; ++i) {
        if (packet.size() - at < 4) return false;
        const uint32_t length = LoadLe32At(packet, at);
        at += 4;
        if (length > packet.size() - at) return false;
        if (length == 0) break;  // an empty comment ends the list, as in the zero-separated form of the list
        const std::string_view comment(reinterpret_cast<const char*>(packet.data() + at), length);
        at += length;
        if (!TakeComment(comment, "ARTIST", found.artist) && !TakeComment(comment, "TITLE", found.title)) {
            TakeComment(comment, "ALBUM", found.album);
        }
    }
    tags = std::move(found);
    return true;
}

}  // namespace plat::audio
