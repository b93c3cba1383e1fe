// Values the movie player reports and the records it fills.
#pragma once
#include <cstdint>
#include <span>

namespace plat::movie {

// A player's status. Callers compare it with these numbers, so the values are fixed.
enum class Status : int32_t {
    Stopped = 0,         // nothing under way; also where a stop ends
    DecodingHeader = 1,  // the file is being opened and its header read
    HeaderDecoded = 2,   // movie information available; waits for Prepare
    Preparing = 3,       // decoding ahead until the frame and audio buffers are full
    Ready = 4,           // buffers full; waits for Start
    Playing = 5,
    PlayEnded = 6,       // every frame was taken and has been shown for its duration
    Error = 7,           // the file is missing, unreadable or holds nothing playable
};

// What the header says. Available once the header has been read, and also when reading it failed
// (then `playable` is false and the sizes are 0).
struct MovieInfo {
    bool playable = false;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t frameRateNum = 0;  // 0 when the file does not say
    uint32_t frameRateDen = 1;
    bool hasAlpha = false;
    bool hasAudio = false;
};

// One decoded frame, as ReferFrame describes it. Valid until the frame is released or the movie stops.
struct FrameInfo {
    uint64_t frameNumber = 0;  // 0, 1, 2, ... in display order
    double time = 0.0;         // seconds from the start at which the frame is due
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t slot = -1;  // the player's own bookkeeping
};

// Plane order of CopyPlanes. Luma and alpha have the movie's size; each chroma plane has half of each side
// (truncated).
enum Plane : uint32_t { kPlaneY = 0, kPlaneU = 1, kPlaneV = 2, kPlaneA = 3, kPlaneCount = 4 };

// Caller storage for one plane (a mapped texture, say): rows `pitch` bytes apart inside `bytes`.
struct PlaneBuffer {
    std::span<uint8_t> bytes;
    uint32_t pitch = 0;
};

// Movie audio is handed on in this format: interleaved stereo float.
inline constexpr uint32_t kAudioSampleRate = 48000;
inline constexpr uint32_t kAudioChannels = 2;

}  // namespace plat::movie
