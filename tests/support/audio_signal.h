// Audio test helpers: the kit started without a sound card, sample pulling with the server step, and measures of
// interleaved stereo signals.
#pragma once
#include "platform/audio/audio_kit.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// RMS of a sine of amplitude 0.5, the test tones' level.
inline constexpr double kHalfSineRms = 0.5 / 1.4142135623730951;

// File bytes as the string TempDir::WriteFile takes.
inline std::string BytesAsString(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Starts the audio kit for one test and finalises it at the end. By default nothing plays and decoding runs inside
// the server step, so MixInto pulls exact, repeatable samples.
class ScopedAudioKit {
public:
    explicit ScopedAudioKit(bool openDevice = false, bool decodeThread = false);
    ~ScopedAudioKit();
    ScopedAudioKit(const ScopedAudioKit&) = delete;
    ScopedAudioKit& operator=(const ScopedAudioKit&) = delete;
    bool Ok() const { return ok_; }

private:
    bool ok_ = false;
};

// Pulls `frames` stereo frames from the mixer, running the server step before every 800 frames (one frame at
// 60 Hz), as the game does.
std::vector<float> PullAudio(std::size_t frames);

// Measures over frames [begin, end) of one channel (0 left, 1 right) of interleaved stereo.
double ChannelRms(const std::vector<float>& stereo, int channel, std::size_t begin, std::size_t end);
double ChannelPeak(const std::vector<float>& stereo, int channel, std::size_t begin, std::size_t end);
// Upward zero crossings per second (the frequency of a tone) over the range, at 48 kHz.
double ChannelFrequency(const std::vector<float>& stereo, int channel, std::size_t begin, std::size_t end);

}  // namespace testsupport
