/*
 * Generates short sounds as float samples and encodes them as WAV or Ogg Vorbis bytes. A clip
 * comes from MakeSine or MakeClick, can be faded in place by ApplyRamps, and then goes to an
 * encoder. The samples are interleaved, sample c of frame i lying at i * channels + c, and every
 * function here counts on that. An empty vector stands for a failed Ogg encoding.
 */
#include "contentkit/wave_writer.h"

#include "contentkit/sound_bytes.h"
#include "platform/audio/ogg_encoder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace contentkit {

PcmClip MakeSine(double frequency, double amplitude, std::size_t frames, int32_t rate, int32_t channels) {
    PcmClip clip;
    clip.rate = rate;
    clip.channels = channels;
    clip.samples.resize(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        // The phase is computed afresh from the frame number, so no rounding error builds up. At
        // 48000 frames a second, 1000 Hz repeats every 48 frames.
        const auto s = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / rate));
        for (int32_t c = 0; c < channels; ++c) clip.samples[i * channels + c] = s;
    }
    return clip;
}

PcmClip MakeClick(double amplitude, std::size_t frames, int32_t rate, int32_t channels, uint32_t seed) {
    PcmClip clip;
    clip.rate = rate;
    clip.channels = channels;
    clip.samples.assign(frames * static_cast<std::size_t>(channels), 0.0f);
    // The noise lasts a hundredth of a second, 480 frames at a rate of 48000, or the whole clip if
    // that is shorter. The rest stays silent.
    const std::size_t burst = std::min<std::size_t>(frames, static_cast<std::size_t>(rate / 100));
    uint32_t state = seed;
    for (std::size_t i = 0; i < burst; ++i) {
        // A linear congruential generator whose unsigned overflow wraps by definition, so equal
        // seeds give equal clicks.
        state = state * 214013u + 2531011u;
        // Fifteen bits, 0 to 32767, are mapped to -1 to 1.
        const double noise = static_cast<double>((state >> 16) & 0x7FFF) / 16383.5 - 1.0;
        const double envelope = 1.0 - static_cast<double>(i) / static_cast<double>(burst);
        // Squaring the envelope makes the decay steeper: halfway through the burst the level is
        // 0.25, not 0.5.
        const auto s = static_cast<float>(amplitude * noise * envelope * envelope);
        for (int32_t c = 0; c < channels; ++c) clip.samples[i * channels + c] = s;
    }
    return clip;
}

void ApplyRamps(PcmClip& clip, std::size_t rampFrames) {
    const std::size_t frames = clip.Frames();
    // Half the clip is the limit, so that no frame is scaled by both ramps: 5 frames allow ramps
    // of 2 and leave the middle one as it is.
    rampFrames = std::min(rampFrames, frames / 2);
    for (std::size_t i = 0; i < rampFrames; ++i) {
        // The outermost frames become 0, and a ramp of 4 frames has the gains 0, 0.25, 0.5 and
        // 0.75.
        const auto g = static_cast<float>(i) / static_cast<float>(rampFrames);
        for (int32_t c = 0; c < clip.channels; ++c) {
            clip.samples[i * clip.channels + c] *= g;
            clip.samples[(frames - 1 - i) * clip.channels + c] *= g;
        }
    }
}

std::vector<uint8_t> EncodeWav(const PcmClip& clip, WavSampleFormat format) {
    const bool isFloat = format == WavSampleFormat::Float32;
    const uint16_t bytesPerSample = isFloat ? 4 : 2;
    const auto dataBytes = static_cast<uint32_t>(clip.samples.size() * bytesPerSample);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutSoundTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte chunk header: 44 - 8 = 36 bytes, plus the samples.
    PutSoundU32(out, 36 + dataBytes);
    PutSoundTag(out, "WAVE");
    PutSoundTag(out, "fmt ");
    PutSoundU32(out, 16);
    // WAV format tags: 3 is IEEE float, 1 is integer PCM.
    PutSoundU16(out, isFloat ? 3 : 1);
    PutSoundU16(out, static_cast<uint16_t>(clip.channels));
    PutSoundU32(out, static_cast<uint32_t>(clip.rate));
    // Bytes per second; 16-bit stereo at 48000 gives 48000 * 2 * 2 = 192000.
    PutSoundU32(out, static_cast<uint32_t>(clip.rate) * clip.channels * bytesPerSample);
    PutSoundU16(out, static_cast<uint16_t>(clip.channels * bytesPerSample));
    PutSoundU16(out, static_cast<uint16_t>(bytesPerSample * 8));
    PutSoundTag(out, "data");
    PutSoundU32(out, dataBytes);
    for (float s : clip.samples) {
        if (isFloat) {
            PutSoundF32(out, s);
        } else {
            // Clamping comes first because a louder sample would not fit 16 bits. Full scale
            // becomes 32767 or -32767. Float samples are written unclamped.
            const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
            PutSoundU16(out, static_cast<uint16_t>(v));
        }
    }
    return out;
}

bool CanWriteOgg() { return plat::audio::CanEncodeOggVorbis(); }

std::vector<uint8_t> EncodeOgg(const PcmClip& clip, float quality) {
    std::vector<uint8_t> out;
    // Clearing drops partial output, so that emptiness is a reliable sign of failure.
    if (!plat::audio::EncodeOggVorbis(clip.samples, clip.rate, clip.channels, quality, out)) out.clear();
    return out;
}

std::vector<uint8_t> EncodeCompressedOrWav(const PcmClip& clip) {
    // When no Ogg data results, the clip is encoded as WAV instead; callers learn which they got
    // only from the bytes.
    std::vector<uint8_t> ogg = EncodeOgg(clip);
    return ogg.empty() ? EncodeWav(clip) : ogg;
}

}  // namespace contentkit
