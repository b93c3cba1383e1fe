// Decoding of encoded audio (WAV, Ogg Vorbis, and whatever else FFmpeg reads) into interleaved float samples.
//
// The kit decodes wave-bank waves and memory clips with it, and the user-music streams decode the user's files.
// A decoder is used by one thread at a time; it never runs on the audio thread.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace plat::audio {

// Where encoded bytes come from: a byte range of a file (a file-system path, already resolved) or memory that
// outlives the decoder.
struct EncodedSource {
    std::span<const uint8_t> memory;  // used when path is empty
    std::string path;
    uint64_t offset = 0;
    uint64_t size = 0;  // 0: to the end of the file
};

class AudioDecoder {
public:
    AudioDecoder();
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // Opens and probes the source. outRate 0 keeps the source's rate; channels are the source's, at most
    // maxChannels (1 or 2; more are mixed down). A looping decoder starts over at the end of the data, with no gap.
    bool Open(const EncodedSource& source, int32_t outRate, int32_t maxChannels, bool loop);

    int32_t Rate() const;
    int32_t Channels() const;

    // Decodes up to `frames` frames into `out` (at least frames x Channels() floats). Returns the frames written:
    // fewer than asked only at the end of the data (0 once it is over; a looping decoder ends only when its data
    // holds no samples), or -1 on a decoding error.
    int64_t Read(float* out, uint32_t frames);

    // Decodes and drops `frames` frames (a start offset). False on a decoding error.
    bool Skip(uint64_t frames);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Decodes a whole clip at its own rate, with at most maxChannels channels. Refuses clips longer than
// kMaxClipSamples samples. On success fills `samples` (interleaved, at least one frame) and the format.
inline constexpr uint64_t kMaxClipSamples = 48000ull * 2 * 600;
bool DecodeWholeClip(std::span<const uint8_t> bytes, int32_t maxChannels, std::vector<float>& samples, int32_t& rate,
                     int32_t& channels);

}  // namespace plat::audio
