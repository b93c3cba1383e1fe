// Inner state of the audio kit, shared by its source files. Not for callers.
//
// Locks: the decode mutex guards the feeds' decoders and open requests (held by the decoding work and by main-thread
// changes to feeds); the mix lock guards every field the mixer reads (held by the audio callback for one buffer and
// by the main thread for short updates). When both are needed, the decode mutex is taken first. The audio thread
// takes only the mix lock and reads rings without locking.
#pragma once
#include "platform/audio/audio_decoder.h"
#include "platform/audio/audio_kit.h"
#include "platform/audio/sound_format.h"
#include "platform/os/sync.h"
#include "platform/os/thread.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat::audio {

namespace detail {

void* KitAllocate(std::size_t bytes);
void KitFree(void* block);

// A float block of the kit's work memory.
class KitFloats {
public:
    KitFloats() = default;
    ~KitFloats() { Reset(); }
    KitFloats(KitFloats&& other) noexcept : data_(other.data_), size_(other.size_) {
        other.data_ = nullptr;
        other.size_ = 0;
    }
    KitFloats& operator=(KitFloats&& other) noexcept;
    KitFloats(const KitFloats&) = delete;
    KitFloats& operator=(const KitFloats&) = delete;

    // `count` floats, zeroed.
    bool Allocate(std::size_t count);
    // `count` floats left as the heap gives them: for a store that is read only where it was written, whose pages
    // then take memory only once used.
    bool AllocateUncleared(std::size_t count);
    void Reset();
    float* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    float* data_ = nullptr;
    std::size_t size_ = 0;
};

// Single-producer, single-consumer ring of interleaved float frames.
class StreamRing {
public:
    bool Allocate(uint32_t capacityFrames, int32_t maxChannels);
    // Empties the ring and sets its frame size. Only while neither side uses it.
    void Reset(int32_t channels);
    int32_t Channels() const { return channels_; }
    uint32_t CapacityFrames() const { return capacity_; }
    uint32_t AvailableFrames() const;
    uint32_t FreeFrames() const;
    uint32_t Write(const float* frames, uint32_t count);  // producer side
    // Consumer side. A read that takes the ring below its refill mark (half its capacity) sets the refill signal.
    uint32_t Read(float* out, uint32_t count);
    // The event that wakes the producer (the decoding thread); null for none.
    void SetRefillSignal(plat::os::AutoResetEvent* signal) { refillSignal_.store(signal, std::memory_order_release); }

    std::atomic<bool> ended{false};   // the producer wrote its last frame
    std::atomic<bool> failed{false};  // the producer met a decoding error

private:
    KitFloats storage_;
    uint32_t capacity_ = 0;      // frames at the current frame size
    uint32_t storageFloats_ = 0;
    int32_t channels_ = 1;
    uint32_t refillMark_ = 0;
    std::atomic<plat::os::AutoResetEvent*> refillSignal_{nullptr};
    std::atomic<uint64_t> written_{0};
    std::atomic<uint64_t> read_{0};
};

// A decoding job: a decoder filling a ring. Open requests and the decoder are guarded by the decode mutex.
struct FeedRequest {
    EncodedSource source;
    int32_t outRate = 0;  // 0: the wave's own rate, capped by maxRate
    int32_t maxRate = 0;  // 0: no cap
    int32_t maxChannels = 2;
    bool loop = false;
    int64_t startMs = 0;
};

}  // namespace detail

struct Feed {
    detail::StreamRing ring;
    std::unique_ptr<AudioDecoder> decoder;
    detail::FeedRequest request;
    bool openPending = false;
    bool active = false;  // the decoding work fills it
    std::atomic<bool> ready{false};  // the first fill is done (or it failed)
    std::atomic<int32_t> rate{0};
};

namespace detail {

class DecodeService {
public:
    bool Start(bool withThread);
    void Stop();
    bool HasThread() const { return thread_.Valid(); }
    void Register(Feed* feed);
    void Unregister(Feed* feed);
    // Fills every active feed (locks the decode mutex).
    void ServiceAll();
    // The thread sleeps until this: an open request, or a ring read below its refill mark.
    void Wake() { wake_.Set(); }
    // With the decode mutex held: opens a pending request and fills the ring.
    void FillLocked(Feed& feed);

    std::mutex mutex;

private:
    static uint32_t ThreadMain(void* parameter);
    static constexpr int kMaxFeeds = 96;
    static constexpr uint32_t kChunkFrames = 2048;
    Feed* feeds_[kMaxFeeds] = {};
    int feedCount_ = 0;
    float scratch_[kChunkFrames * 2] = {};
    plat::os::ThreadHandle thread_;
    plat::os::AutoResetEvent wake_;
    std::atomic<bool> quit_{false};
};

enum class VoiceSource : uint8_t { None, Clip, Ring, Blocks };
enum class VoiceEnd : uint8_t { None, Ended, FadedOut, Error };
enum class PlaybackState : uint8_t { Free, Preparing, Playing };

struct Voice {
    VoicePool* pool = nullptr;
    Feed* feed = nullptr;  // standard pools only

    // Main thread.
    Player* owner = nullptr;
    const CueSheet* sheet = nullptr;
    uint64_t serial = 0;
    PlaybackState state = PlaybackState::Free;

    // Under the mix lock.
    bool active = false;
    bool paused = false;
    bool draining = false;
    bool requested = false;
    VoiceSource source = VoiceSource::None;
    int32_t channels = 1;
    int32_t rate = kOutputRate;
    const float* clip = nullptr;
    uint64_t clipFrames = 0;
    uint64_t clipPos = 0;
    bool loop = false;
    const float* blockData[2] = {};
    uint32_t blockFrames[2] = {};
    int blockCount = 0;
    uint32_t blockPos = 0;
    Player* requester = nullptr;
    DataRequestCallback callback = nullptr;
    void* callbackObject = nullptr;
    float cur[2] = {};
    float nxt[2] = {};
    double frac = 0.0;
    double step = 1.0;
    float cents = 0.0f;
    float gain = 1.0f;
    uint32_t fadeTotal = 0;
    uint32_t fadeLeft = 0;
    VoiceEnd end = VoiceEnd::None;
};

}  // namespace detail

struct VoicePool {
    int32_t identifier = 0;
    bool rawPcm = false;
    int32_t channels = 2;  // standard: the most channels; raw: the data's channels
    int32_t rate = kOutputRate;  // standard: the highest rate; raw: the data's rate
    float gain = 1.0f;     // from the configuration file, under the mix lock
    int32_t count = 0;
    std::unique_ptr<detail::Voice[]> voices;
    std::unique_ptr<Feed[]> feeds;
};

struct SheetClip {
    detail::KitFloats samples;
    uint64_t frames = 0;
    int32_t rate = 0;
    int32_t channels = 0;
    bool ok = false;
};

struct CueSheet {
    std::vector<CueRecord> cues;
    std::vector<SheetClip> clips;  // the embedded bank's waves, decoded
    std::string awbPath;           // resolved; empty without a wave bank file
    std::vector<WaveRange> awbWaves;
};

enum class PlayerSource : uint8_t { None, CueId, CueIndex, Data };

struct Player {
    int32_t poolIdentifier = -1;
    PlayerSource source = PlayerSource::None;
    CueSheet* sheet = nullptr;
    int32_t cue = 0;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    int32_t format = kFormatEncodedClip;
    int32_t channels = 2;
    int32_t rate = kOutputRate;
    int64_t startMs = 0;
    float volume = 1.0f;
    float pitch = 0.0f;
    bool paused = false;
    bool fader = false;
    int32_t fadeOutMs = -1;
    DataRequestCallback callback = nullptr;
    void* callbackObject = nullptr;
    int32_t settled = kPlayerStatusStop;  // status once no playback is left
};

struct DataRequest {
    detail::Voice* voice = nullptr;
};

namespace detail {

inline constexpr int kMaxPools = 8;
inline constexpr int kMaxPlayers = 32;
inline constexpr int kMaxSheets = 64;
// Seconds of audio each standard voice decodes ahead.
inline constexpr double kVoiceRingSeconds = 0.5;

struct Kit {
    InitConfig config;
    AcfSettings acf;
    std::mutex mixLock;
    uint32_t device = 0;
    uint8_t audioInit = 0;  // 0 none, 1 through SDL_InitSubSystem, 2 the dummy driver through SDL_AudioInit
    std::vector<std::unique_ptr<VoicePool>> pools;
    std::vector<std::unique_ptr<Player>> players;
    std::vector<std::unique_ptr<CueSheet>> sheets;
    DecodeService decode;
    uint64_t serial = 0;
};

Kit* CurrentKit();

// Mixer (mixer.cpp).
bool OpenDevice(Kit& kit);
void CloseDevice(Kit& kit);
void MixLocked(Kit& kit, float* out, uint32_t frames);
double VoiceStep(int32_t rate, float cents);
float PoolGainFromAcf(const AcfSettings& acf, int32_t identifier);

// Playback bookkeeping (kit.cpp).
void ReleaseVoice(Kit& kit, Voice& voice, int32_t settledStatus);

// Files (cue_sheet.cpp): a kit path resolved against the data folder; false when it is too long.
bool ResolveKitPath(const char* path, std::string& out);
bool ReadKitFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out);

}  // namespace detail

}  // namespace plat::audio
