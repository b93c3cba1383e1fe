// A fixed ring of interleaved stereo float frames between a movie's decoder and its player. Not locked itself:
// the decode job's lock guards it.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

namespace plat::movie {

class AudioRing {
public:
    // Sets the capacity in frames and empties the ring; false when the storage cannot be had.
    bool Allocate(uint32_t capacityFrames);

    uint32_t Capacity() const { return capacity_; }
    uint32_t Size() const { return size_; }
    uint32_t Free() const { return capacity_ - size_; }

    // Appends as many whole frames of `samples` (two floats each) as fit; returns the frames taken.
    uint32_t Write(std::span<const float> samples);
    // Moves up to out.size() / 2 frames into `out`; returns the frames moved.
    uint32_t Read(std::span<float> out);
    // Drops up to `frames` frames; returns the frames dropped.
    uint32_t Drop(uint32_t frames);
    void Clear();

private:
    std::unique_ptr<float[]> samples_;
    uint32_t capacity_ = 0;
    uint32_t head_ = 0;  // first frame to read
    uint32_t size_ = 0;
};

}  // namespace plat::movie
