/*
 * Runs the audio kit by hand and measures what it mixes. ScopedAudioKit brackets a test with
 * initialisation and finalisation, PullAudio collects interleaved stereo in between, and the
 * channel measures reduce a frame range of one channel to a single number.
 */
#include "support/audio_signal.h"

#include <algorithm>
#include <cmath>

namespace testsupport {

ScopedAudioKit::ScopedAudioKit(bool openDevice, bool decodeThread) {
    plat::audio::InitConfig config;
    config.openDevice = openDevice;
    config.decodeThread = decodeThread;
    ok_ = plat::audio::Ex_Initialize(config);
}

ScopedAudioKit::~ScopedAudioKit() { plat::audio::Ex_Finalize(); }

std::vector<float> PullAudio(std::size_t frames) {
    std::vector<float> out(frames * 2);
    constexpr std::size_t kFrameStep = 800;
    for (std::size_t at = 0; at < frames; at += kFrameStep) {
        plat::audio::Ex_ExecuteMain();
        // The last step is cut to what remains: 2000 frames are pulled as 800, 800 and 400.
        const std::size_t n = std::min(kFrameStep, frames - at);
        plat::audio::MixInto(std::span<float>(out.data() + at * 2, n * 2));
    }
    return out;
}

double ChannelRms(const std::vector<float>& stereo, int channel, std::size_t begin, std::size_t end) {
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) sum += static_cast<double>(stereo[2 * i + channel]) * stereo[2 * i + channel];
    return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

double ChannelPeak(const std::vector<float>& stereo, int channel, std::size_t begin, std::size_t end) {
    double peak = 0.0;
    for (std::size_t i = begin; i < end; ++i) peak = std::max(peak, std::fabs(static_cast<double>(stereo[2 * i + channel])));
    return peak;
}

double ChannelFrequency(const std::vector<float>& stereo, int channel, std::size_t begin, std::size_t end) {
    int crossings = 0;
    // Starts one frame in because each check looks back at the frame before, which must lie within
    // the range.
    for (std::size_t i = begin + 1; i < end; ++i) {
        if (stereo[2 * (i - 1) + channel] < 0.0f && stereo[2 * i + channel] >= 0.0f) ++crossings;
    }
    // 48 crossings in 4800 frames give 48 * 48000 / 4800 = 480 Hz, where one crossing more or less
    // shifts the result by 10 Hz.
    return end > begin ? crossings * 48000.0 / static_cast<double>(end - begin) : 0.0;
}

}  // namespace testsupport
