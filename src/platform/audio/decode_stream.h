// A file decoded ahead of the audio thread into a ring of float frames at a fixed rate and channel count.
//
// The user-music player reads it from its data-request callback: Read never waits and never allocates, while the
// kit's decoding thread (or Ex_ExecuteMain) keeps the ring filled. Open, Close and the queries are main-thread
// calls. A stream exists only while the kit runs; destroy it before Ex_Finalize.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

namespace plat::audio {

struct Feed;
class AudioDecoder;

class DecodeStream {
public:
    // A stream decoding to `rate` Hz with `channels` (1 or 2) channels, holding up to ringFrames frames decoded
    // ahead. Null when the kit does not run or the memory cannot be had.
    static std::unique_ptr<DecodeStream> Create(int32_t rate, int32_t channels, uint32_t ringFrames);
    ~DecodeStream();
    DecodeStream(const DecodeStream&) = delete;
    DecodeStream& operator=(const DecodeStream&) = delete;

    // Opens a file (absolute, or relative to the working folder; '\' separators and any letter case are resolved)
    // and decodes its first ring-full before returning. On failure the file opened before stays in place.
    bool Open(const char* path, bool loop);
    // Open in two steps: Prepare opens the file aside (false: it cannot be opened, nothing changes); Commit then
    // puts it in place of the current one. Between the two the caller can stop whatever reads the stream.
    bool Prepare(const char* path, bool loop);
    void Commit();
    void Close();

    // A file is open and has neither failed nor played out everything it decoded.
    bool IsActive() const;
    uint32_t AvailableFrames() const;
    int32_t Channels() const { return channels_; }

    // Copies up to out.size() / Channels() whole frames; returns the frames copied. Audio-thread safe.
    uint32_t Read(std::span<float> out);

private:
    DecodeStream(int32_t rate, int32_t channels, std::unique_ptr<Feed> feed);
    int32_t rate_;
    int32_t channels_;
    std::unique_ptr<Feed> feed_;
    std::unique_ptr<AudioDecoder> prepared_;
};

}  // namespace plat::audio
