// The mixer: every active voice, resampled by linear interpolation to 48 kHz stereo, summed with its gains, on the
// SDL audio thread (or in MixInto). It allocates nothing and waits on nothing but the mix lock.
#include "platform/audio/kit_internal.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace plat::audio::detail {

namespace {

// Voices are turned into one clipped stereo buffer, pulled by the device callback through
// MixLocked. MixVoice steps through a voice's source at a fractional rate and asks PopFrame for
// the next source frame whenever it crosses one; PopFrame hides whether frames come from a clip, a
// decoding ring or caller-supplied blocks. A voice that finishes records its reason in end and
// clears active, which takes it out of the next mix. All of this voice state belongs to the mix
// lock, so MixLocked must be entered with that lock held. OpenDevice and CloseDevice manage the
// SDL device that drives the callback.
enum class PopResult { Frame, Starved, End, Error };

// Marks the request before calling out, so a voice with no callback, or one whose callback adds
// nothing, reaches its end in PopFrame instead of asking forever. The request object lives on this
// stack frame, so its pointer is valid only during the callback.
void RequestBlock(Voice& voice) {
    voice.requested = true;
    if (voice.callback == nullptr) return;
    DataRequest request{&voice};
    voice.callback(voice.callbackObject, voice.requester, &request);
}

// Takes the next source frame (mono sources fill both channels).
PopResult PopFrame(Voice& voice, float frame[2]) {
    switch (voice.source) {
        case VoiceSource::Clip: {
            if (voice.clipPos >= voice.clipFrames) {
                // The frame count test keeps an empty looping clip from reading sample 0. A wrap
                // happens on the pop after the last frame, so interpolation runs from the last
                // frame straight into the first.
                if (!voice.loop || voice.clipFrames == 0) return PopResult::End;
                voice.clipPos = 0;
            }
            const float* p = voice.clip + voice.clipPos * static_cast<uint64_t>(voice.channels);
            frame[0] = p[0];
            frame[1] = voice.channels > 1 ? p[1] : p[0];
            ++voice.clipPos;
            return PopResult::Frame;
        }
        case VoiceSource::Ring: {
            StreamRing& ring = voice.feed->ring;
            // Read before the ring itself: if the flag were loaded after an empty read, the
            // producer could write its last frames and set it in between, and those frames would
            // be lost.
            const bool ended = ring.ended.load(std::memory_order_acquire);
            float samples[2];
            if (ring.Read(samples, 1) == 1) {
                frame[0] = samples[0];
                frame[1] = ring.Channels() > 1 ? samples[1] : samples[0];
                return PopResult::Frame;
            }
            // Checked only once the ring is empty, so frames decoded before the error are still
            // played.
            if (ring.failed.load(std::memory_order_acquire)) return PopResult::Error;
            return ended ? PopResult::End : PopResult::Starved;
        }
        case VoiceSource::Blocks:
            for (;;) {
                if (voice.blockCount > 0 && voice.blockPos < voice.blockFrames[0]) {
                    const float* p = voice.blockData[0] + static_cast<std::size_t>(voice.blockPos) * voice.channels;
                    frame[0] = p[0];
                    frame[1] = voice.channels > 1 ? p[1] : p[0];
                    ++voice.blockPos;
                    // Asks while the last queued block is still playing, so its successor can be
                    // in place before it runs out.
                    if (voice.blockCount < 2 && !voice.requested) RequestBlock(voice);
                    return PopResult::Frame;
                }
                if (voice.blockCount > 0) {  // the current block has played: move to the next one
                    voice.blockData[0] = voice.blockData[1];
                    voice.blockFrames[0] = voice.blockFrames[1];
                    voice.blockData[1] = nullptr;
                    voice.blockFrames[1] = 0;
                    --voice.blockCount;
                    voice.blockPos = 0;
                    voice.requested = false;
                    continue;
                }
                // Nothing is queued: the callback gets one more chance, and the loop then plays
                // what it added or ends the voice.
                if (!voice.requested) {
                    RequestBlock(voice);
                    continue;
                }
                return PopResult::End;
            }
        case VoiceSource::None: break;
    }
    return PopResult::End;
}

void MixVoice(Voice& voice, float* out, uint32_t frames, float gain) {
    for (uint32_t i = 0; i < frames; ++i) {
        bool starved = false;
        // frac is the position between cur and nxt. With frac 0.25 and step 2.5 it becomes 2.75,
        // so two frames are popped and 0.75 remains.
        while (voice.frac >= 1.0) {
            if (voice.draining) {
                // A sound that ends while it fades out was being stopped: it reports stopped, not played to its end.
                voice.end = voice.fadeTotal != 0 ? VoiceEnd::FadedOut : VoiceEnd::Ended;
                voice.active = false;
                return;
            }
            float next[2];
            const PopResult popped = PopFrame(voice, next);
            if (popped == PopResult::Starved) {
                starved = true;
                break;
            }
            if (popped == PopResult::Error) {
                voice.end = VoiceEnd::Error;
                voice.active = false;
                return;
            }
            voice.cur[0] = voice.nxt[0];
            voice.cur[1] = voice.nxt[1];
            if (popped == PopResult::Frame) {
                voice.nxt[0] = next[0];
                voice.nxt[1] = next[1];
            } else {
                // The end of the source becomes one silent frame, so the last real sample ramps to
                // zero instead of being cut off; the voice stops at the next crossing.
                voice.nxt[0] = voice.nxt[1] = 0.0f;
                voice.draining = true;
            }
            voice.frac -= 1.0;
        }
        // frac stays at 1 or more, so the next output frame tries the pop again. The fade does not
        // advance either.
        if (starved) continue;  // the decoder is behind: silence, and the voice waits where it is
        float g = gain * voice.gain;
        if (voice.fadeTotal != 0) {
            // With fadeTotal 4 the factors are 1, 0.75, 0.5 and 0.25, then the voice ends. While
            // fadeTotal is nonzero, fadeLeft must start at 1 or more, or the decrement below
            // wraps.
            g *= static_cast<float>(voice.fadeLeft) / static_cast<float>(voice.fadeTotal);
        }
        const float t = static_cast<float>(voice.frac);
        out[2 * i] += (voice.cur[0] + (voice.nxt[0] - voice.cur[0]) * t) * g;
        out[2 * i + 1] += (voice.cur[1] + (voice.nxt[1] - voice.cur[1]) * t) * g;
        voice.frac += voice.step;
        if (voice.fadeTotal != 0 && --voice.fadeLeft == 0) {
            voice.end = VoiceEnd::FadedOut;
            voice.active = false;
            return;
        }
    }
}

void AudioCallback(void* userdata, Uint8* stream, int length) {
    auto* kit = static_cast<Kit*>(userdata);
    const uint32_t frames = static_cast<uint32_t>(length) / (sizeof(float) * kOutputChannels);
    std::lock_guard<std::mutex> lock(kit->mixLock);
    MixLocked(*kit, reinterpret_cast<float*>(stream), frames);
}

SDL_AudioDeviceID OpenOutput(Kit& kit) {
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = kOutputChannels;
    want.samples = kit.config.deviceFrames;
    want.callback = &AudioCallback;
    want.userdata = &kit;
    SDL_AudioSpec have{};
    // Allowing no changes makes SDL convert to the requested format, so the callback can rely on
    // it whatever the hardware uses. The result is 0 on failure.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

}  // namespace

// Source frames per output frame: 24000 Hz at 0 cents gives 0.5, and 1200 cents doubles that to
// 1.0. The clamp limits the pitch factor to between 1/16 and 16.
double VoiceStep(int32_t rate, float cents) {
    const double clamped = std::clamp(static_cast<double>(cents), -4800.0, 4800.0);
    return static_cast<double>(rate) / kOutputRate * std::exp2(clamped / 1200.0);
}

// The first matching entry wins; a pool without one plays at unity gain.
float PoolGainFromAcf(const AcfSettings& acf, int32_t identifier) {
    for (int i = 0; i < acf.poolGainCount; ++i) {
        if (acf.poolGains[i].identifier == identifier) return acf.poolGains[i].gain;
    }
    return 1.0f;
}

void MixLocked(Kit& kit, float* out, uint32_t frames) {
    // MixVoice adds to the buffer, so it must start silent.
    std::memset(out, 0, static_cast<std::size_t>(frames) * kOutputChannels * sizeof(float));
    for (const auto& pool : kit.pools) {
        const float gain = pool->gain * kit.acf.masterGain;
        for (int v = 0; v < pool->count; ++v) {
            Voice& voice = pool->voices[v];
            if (voice.active && !voice.paused) MixVoice(voice, out, frames, gain);
        }
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * kOutputChannels; ++i) {
        // Limits the sum, not each voice: two voices at 0.8 add to 1.6 and come out as 1.0.
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

bool OpenDevice(Kit& kit) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        kit.audioInit = 1;
        kit.device = OpenOutput(kit);
    }
    if (kit.device == 0) {
        // No usable sound device: run the mixer on the dummy driver, so that playback keeps its real timing.
        std::fprintf(stderr, "audio: no sound device (%s); playing silently\n", SDL_GetError());
        // Undoes a subsystem start whose device failed to open, before the dummy driver is
        // initialized.
        CloseDevice(kit);
        if (SDL_AudioInit("dummy") == 0) {
            kit.audioInit = 2;
            kit.device = OpenOutput(kit);
        }
    }
    if (kit.device == 0) {
        CloseDevice(kit);
        return false;
    }
    // SDL opens devices paused; the callback starts running here.
    SDL_PauseAudioDevice(kit.device, 0);
    return true;
}

void CloseDevice(Kit& kit) {
    // Closing waits for a running callback, which needs the mix lock, so the caller must not hold
    // it. The device goes before the audio system, which is shut down by the call matching how it
    // was started. The resets make a second call harmless.
    if (kit.device != 0) SDL_CloseAudioDevice(kit.device);
    kit.device = 0;
    if (kit.audioInit == 1) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (kit.audioInit == 2) SDL_AudioQuit();
    kit.audioInit = 0;
}

}  // namespace plat::audio::detail
