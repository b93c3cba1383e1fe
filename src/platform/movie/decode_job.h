// The decoding side of one movie. A worker thread opens the file with FFmpeg, reads its header, then (once the
// player allows it) decodes pictures into a few frame slots and sound into an audio ring, sleeping whenever both are
// full. The player on the main thread and the worker share this record; the fields after `mutex` are guarded by it.
// The worker fills only slots it has claimed (Filling); queued and taken slots belong to the main thread, which
// reads their planes without the lock.
#pragma once
#include "platform/movie/audio_ring.h"
#include "platform/movie/movie_types.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

namespace plat::movie {

inline constexpr int kFrameSlots = 4;
inline constexpr uint32_t kAudioRingFrames = kAudioSampleRate;  // one second
inline constexpr uint32_t kMaxMovieSide = 4096;                 // larger headers are refused

enum class SlotState : uint8_t { Free, Filling, Queued, Taken };

struct FrameSlot {
    SlotState state = SlotState::Free;
    uint64_t number = 0;
    double time = 0.0;
    uint8_t* planes[kPlaneCount] = {};  // inside the job's frame storage; the alpha plane only with alpha
};

// Where the planes of one stored frame lie: plane i has height[i] rows, stride[i] bytes apart, width[i] used.
// Chroma planes keep the odd last column and row the decoder delivers; CopyPlanes hands out the truncated halves.
struct FrameLayout {
    uint32_t width[kPlaneCount] = {};
    uint32_t height[kPlaneCount] = {};
    uint32_t stride[kPlaneCount] = {};
    std::size_t offset[kPlaneCount] = {};
    std::size_t slotBytes = 0;
};

enum class HeaderResult : uint8_t { Pending, Ok, Failed };

struct AvFreeDeleter {
    void operator()(uint8_t* p) const;
};

struct DecodeJob {
    std::string path;
    std::atomic<bool> stop{false};      // set by the player; the worker leaves at its next check
    std::atomic<bool> finished{false};  // set by the worker as its last act

    std::mutex mutex;
    std::condition_variable wake;  // the worker waits on it for the prepare order, free space or the stop
    HeaderResult header = HeaderResult::Pending;
    MovieInfo info;
    FrameLayout layout;
    bool prepareGranted = false;
    bool waitingForSpace = false;  // the worker sleeps because the frame slots or the audio ring are full
    bool ended = false;            // everything the file holds is in the buffers (or it broke off)
    uint64_t framesQueued = 0;     // frames published so far
    double lastFrameEnd = 0.0;     // due time of the last published frame plus one frame's duration
    std::array<FrameSlot, kFrameSlots> slots;
    AudioRing audio;
    std::unique_ptr<uint8_t, AvFreeDeleter> frameStorage;
};

// The worker's procedure: runs the job until its file is done or `stop` is set. Frees every FFmpeg object (and so
// every decoder thread) before it sets `finished`.
void RunDecodeJob(DecodeJob& job);

}  // namespace plat::movie
