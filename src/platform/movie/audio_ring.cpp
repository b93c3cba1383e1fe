/*
 * Moves stereo frames through a circular buffer kept as a read position and a fill count, which
 * tells a full ring from an empty one. Write adds behind the filled part; Read and Drop advance
 * the head. Until Allocate succeeds the capacity is 0 and transfers return 0.
 */
#include "platform/movie/audio_ring.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace plat::movie {

bool AudioRing::Allocate(uint32_t capacityFrames) {
    samples_.reset(new (std::nothrow) float[static_cast<std::size_t>(capacityFrames) * 2]);
    capacity_ = samples_ ? capacityFrames : 0;
    Clear();
    return samples_ != nullptr;
}

uint32_t AudioRing::Write(std::span<const float> samples) {
    const uint32_t frames = std::min<uint32_t>(static_cast<uint32_t>(samples.size() / 2), Free());
    uint32_t done = 0;
    while (done < frames) {
        const uint32_t tail = (head_ + size_) % capacity_;
        // A run stops at the end of the storage. With capacity 8, head 6 and size 1, writing 3
        // frames copies 1 to index 7, then 2 from index 0.
        const uint32_t run = std::min(frames - done, capacity_ - tail);
        std::memcpy(&samples_[tail * 2], &samples[done * 2], run * 2 * sizeof(float));
        size_ += run;
        done += run;
    }
    return frames;
}

uint32_t AudioRing::Read(std::span<float> out) {
    const uint32_t frames = std::min<uint32_t>(static_cast<uint32_t>(out.size() / 2), size_);
    uint32_t done = 0;
    while (done < frames) {
        const uint32_t run = std::min(frames - done, capacity_ - head_);
        std::memcpy(&out[done * 2], &samples_[head_ * 2], run * 2 * sizeof(float));
        head_ = (head_ + run) % capacity_;
        size_ -= run;
        done += run;
    }
    return frames;
}

uint32_t AudioRing::Drop(uint32_t frames) {
    frames = std::min(frames, size_);
    // The test avoids a modulo by zero while the ring has no storage.
    if (frames > 0) head_ = (head_ + frames) % capacity_;
    size_ -= frames;
    return frames;
}

void AudioRing::Clear() {
    head_ = 0;
    size_ = 0;
}

}  // namespace plat::movie
