// The audio kit: cue sheets, voice pools, players with the statuses their callers poll, a fader, a raw-PCM player
// fed through a data-request callback, and our own mixer running on the SDL audio thread at 48 kHz stereo float.
//
// Threads. Every function here is called on the main thread, except ExDataRequest_SetData, which belongs to a
// data-request callback. The mixer runs on SDL's audio thread; decoding runs ahead of it on the kit's decoding
// thread (or inside Ex_ExecuteMain when the kit runs without one), so the audio thread never waits on slow work and
// allocates nothing. Statuses change in Ex_ExecuteMain, the per-frame server step, and at once where a call says so.
//
// Without a sound card: initialise with openDevice = false and pull samples with MixInto. With SDL's dummy audio
// driver the device opens and the mixer runs at the real rate, playing nowhere; when no device can be opened at all
// the kit falls back to that driver, so the game keeps its timing.
//
// The data formats are described in sound_format.h. Relative paths given to the kit are taken from the game data
// folder (plat::os::DataDir) and resolved with the system's path rules.
#pragma once
#include <cstdint>
#include <span>

namespace plat::audio {

inline constexpr int32_t kOutputRate = 48000;
inline constexpr int32_t kOutputChannels = 2;

// Player statuses.
inline constexpr int32_t kPlayerStatusStop = 0;
inline constexpr int32_t kPlayerStatusPrep = 1;
inline constexpr int32_t kPlayerStatusPlaying = 2;
inline constexpr int32_t kPlayerStatusPlayEnd = 3;
inline constexpr int32_t kPlayerStatusError = 4;

// The kit's work memory (voice buffers, decoded waves) comes from these callbacks when they are set before
// Ex_Initialize; otherwise from the heap. Blocks must be at least 16-byte aligned.
using AllocateCallback = void* (*)(void* object, uint32_t size);
using FreeCallback = void (*)(void* object, void* block);
void Ex_SetUserAllocator(AllocateCallback allocate, FreeCallback release, void* object);

struct InitConfig {
    // The mixer always runs at kOutputRate; another value is refused.
    int32_t outputRate = kOutputRate;
    // How often the caller runs Ex_ExecuteMain; it sizes nothing and is kept for the callers' set-up code.
    float serverFrequency = 60.0f;
    bool openDevice = true;    // false: nothing plays; MixInto pulls the samples
    bool decodeThread = true;  // false: Ex_ExecuteMain decodes ahead itself (tests use this for exact timing)
    uint16_t deviceFrames = 1024;  // frames per device callback
};

// Starts the kit. False when it already runs or the configuration is refused.
bool Ex_Initialize(const InitConfig& config);
// Stops the device and the decoding thread and frees every pool, sheet and player. Also the reset for tests.
void Ex_Finalize();
bool Ex_IsInitialized();
// True while a sound device (possibly the dummy one) pulls the mixer.
bool Ex_IsDeviceOpen();

// Reads the configuration file (master gain and gains by voice pool). False when it cannot be read or is
// malformed; the gains then stay as they were.
bool Ex_RegisterAcfFile(const char* path);

// The server step, once a frame: starts prepared playbacks, reports ended ones, and (without the decoding thread)
// decodes ahead.
void Ex_ExecuteMain();

// Voice pools. A player takes its voices from the pool with its voice-pool identifier (or, without one, from the
// first pool that fits its data). Standard pools play cue waves and encoded memory clips (WAV, Ogg Vorbis); raw-PCM
// pools play raw float memory data. Each standard voice has its own read-ahead ring of half a second, so a separate
// streaming buffer, sized by the number of streams, has no counterpart here.
struct VoicePool;
struct StandardVoicePoolConfig {
    int32_t identifier = 0;
    int32_t numVoices = 1;
    int32_t maxChannels = 2;         // 1 or 2; waves with more are mixed down
    int32_t maxSamplingRate = 48000; // waves above it are resampled down
    bool streaming = false;          // may play streamed cues (every standard voice can; recorded only)
};
struct RawPcmVoicePoolConfig {
    int32_t identifier = 0;
    int32_t numVoices = 1;
    int32_t channels = 2;  // 32-bit float samples, interleaved
    int32_t samplingRate = 48000;
};
VoicePool* ExVoicePool_AllocateStandardVoicePool(const StandardVoicePoolConfig& config);
VoicePool* ExVoicePool_AllocateRawPcmVoicePool(const RawPcmVoicePoolConfig& config);
void ExVoicePool_Free(VoicePool* pool);

// Cue sheets. From files: the sheet and its external wave bank (awbPath may be null). From memory: the sheet's
// bytes, which the kit no longer needs once the call returns (in-memory waves are decoded at load). Null when the
// data is malformed or cannot be read.
struct CueSheet;
CueSheet* ExAcb_LoadAcbFile(const char* acbPath, const char* awbPath);
CueSheet* ExAcb_LoadAcbData(const void* data, uint32_t size, const char* awbPath);
// Stops whatever plays from the sheet, then frees it.
void ExAcb_Release(CueSheet* sheet);
int32_t ExAcb_GetNumCues(const CueSheet* sheet);

// Players. Settings (cue, data, format, volume, pitch, start time) apply to the next Start; ExPlayer_UpdateAll
// applies volume and pitch to what already plays. Pause applies at once and to later starts.
struct Player;
struct DataRequest;
// Called on the audio thread when a raw-PCM playback wants its next block. It must only hand over samples that are
// already decoded (ExDataRequest_SetData) and may call no other kit function.
using DataRequestCallback = void (*)(void* object, Player* player, DataRequest* request);

Player* ExPlayer_Create();
void ExPlayer_Destroy(Player* player);
void ExPlayer_SetVoicePoolIdentifier(Player* player, int32_t identifier);
void ExPlayer_SetCueId(Player* player, CueSheet* sheet, int32_t cueId);
void ExPlayer_SetCueIndex(Player* player, CueSheet* sheet, int32_t cueIndex);
// Memory data; it must stay valid while it plays. Format, channel count and rate describe it.
void ExPlayer_SetData(Player* player, const void* data, uint32_t size);
void ExPlayer_SetFormat(Player* player, int32_t format);
void ExPlayer_SetNumChannels(Player* player, int32_t channels);
void ExPlayer_SetSamplingRate(Player* player, int32_t rate);
void ExPlayer_SetStartTime(Player* player, int64_t ms);
void ExPlayer_SetVolume(Player* player, float gain);  // linear, 0..1
void ExPlayer_SetPitch(Player* player, float cents);  // -4800..4800
void ExPlayer_UpdateAll(Player* player);
// Starts a playback of the current cue or data. A missing cue, missing data or no fitting voice pool gives the
// error status at once. A pool with no free voice gives up its oldest playback. Waves in memory and raw data play
// at once (status 2); streamed and encoded data prepare first (status 1).
void ExPlayer_Start(Player* player);
// Stops every playback of the player: at once, or over the fade-out time when a fader is attached.
void ExPlayer_Stop(Player* player);
void ExPlayer_Pause(Player* player, bool paused);
// 0 stopped, 1 preparing, 2 playing, 3 play end, 4 error.
int32_t ExPlayer_GetStatus(const Player* player);
void ExPlayer_SetDataRequestCallback(Player* player, DataRequestCallback callback, void* object);

// Fader: with one attached, Stop fades every playback out linearly over the fade-out time and then stops it
// (status 2 while it fades, 0 after). A fade-out time of 0 or less stops at once.
void ExPlayer_AttachFader(Player* player);
void ExPlayer_DetachFader(Player* player);
void ExPlayer_SetFadeOutTime(Player* player, int32_t ms);

// Inside a data-request callback: queues `size` bytes of raw samples as the playback's next block. The bytes stay
// in use until the block has played. Only whole frames count; a second block per request is ignored.
void ExDataRequest_SetData(DataRequest* request, const void* data, uint32_t size);

// Mixes the next out.size() / 2 stereo frames into `out` (overwriting it). For runs without a device.
void MixInto(std::span<float> out);

}  // namespace plat::audio
