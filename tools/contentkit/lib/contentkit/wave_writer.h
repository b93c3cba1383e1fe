// Generated sounds and the wave files that hold them: WAV (16-bit PCM or 32-bit float) and Ogg Vorbis.
#pragma once
#include <cstdint>
#include <vector>

namespace contentkit {

// Interleaved float samples.
struct PcmClip {
    int32_t rate = 48000;
    int32_t channels = 1;
    std::vector<float> samples;
    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// A sine tone of `frames` frames, the same on every channel.
PcmClip MakeSine(double frequency, double amplitude, std::size_t frames, int32_t rate, int32_t channels);
// A click: a short decaying noise burst (deterministic), then silence up to `frames`.
PcmClip MakeClick(double amplitude, std::size_t frames, int32_t rate, int32_t channels, uint32_t seed);
// A fade-in and fade-out of `rampFrames` frames at both ends, so that a one-shot sound starts and ends quietly.
void ApplyRamps(PcmClip& clip, std::size_t rampFrames);

enum class WavSampleFormat { Pcm16, Float32 };
std::vector<uint8_t> EncodeWav(const PcmClip& clip, WavSampleFormat format = WavSampleFormat::Pcm16);

// True when Ogg Vorbis can be written on this machine.
bool CanWriteOgg();
// Ogg Vorbis at quality 0..10; empty when it cannot be encoded.
std::vector<uint8_t> EncodeOgg(const PcmClip& clip, float quality = 6.0f);
// Ogg when possible, else 16-bit WAV.
std::vector<uint8_t> EncodeCompressedOrWav(const PcmClip& clip);

}  // namespace contentkit
