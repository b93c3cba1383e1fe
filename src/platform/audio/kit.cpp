// The kit's life cycle, voice pools, players and the server step.
#include "platform/audio/kit_internal.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace plat::audio {

namespace detail {

namespace {

// The callbacks of Ex_SetUserAllocator. Each is tested for null by itself, so set both or neither:
// otherwise a block from one allocator would be given back to the other.
struct UserAllocator {
    AllocateCallback allocate = nullptr;
    FreeCallback release = nullptr;
    void* object = nullptr;
};

UserAllocator& Allocator() {
    static UserAllocator allocator;
    return allocator;
}

// Holds the one kit; an empty slot means that the kit is not running.
std::unique_ptr<Kit>& KitSlot() {
    static std::unique_ptr<Kit> kit;
    return kit;
}

// Also sizes the arrays in Ex_ExecuteMain that collect finished voices, so they have room for
// every voice of every pool.
constexpr int kMaxVoicesPerPool = 64;

// Visits free voices too, so `fn` has to check the state or owner itself. It takes no lock, and
// `fn` must not add or remove pools. Releasing a voice is fine, as it stays in its pool.
template <typename Fn>
void ForEachVoice(Kit& kit, Fn&& fn) {
    for (const auto& pool : kit.pools) {
        for (int i = 0; i < pool->count; ++i) fn(pool->voices[i]);
    }
}

// Mixer fields of a playback about to start (mix lock held).
void ResetMixState(Voice& voice, const Player& player) {
    voice.paused = player.paused;
    voice.gain = player.volume;
    voice.cents = player.pitch;
    voice.draining = false;
    voice.requested = false;
    voice.cur[0] = voice.cur[1] = voice.nxt[0] = voice.nxt[1] = 0.0f;
    voice.frac = 2.0;  // the first two source frames are taken before the first output frame
    voice.fadeTotal = voice.fadeLeft = 0;
    voice.end = VoiceEnd::None;
    voice.blockCount = 0;
    voice.blockPos = 0;
    // Cleared here together with the queued blocks, so ExPlayer_Start has to call this before it
    // fills in those fields for raw data.
    voice.callback = nullptr;
}

// A negative identifier picks the first pool of the wanted kind. Any other value is matched by
// identifier alone, so the pool found may be of the other kind and the caller has to check.
VoicePool* FindPool(Kit& kit, int32_t identifier, bool rawPcm) {
    for (const auto& pool : kit.pools) {
        if (identifier >= 0 ? pool->identifier == identifier : pool->rawPcm == rawPcm) return pool.get();
    }
    return nullptr;
}

// Returns a free voice or else takes over the one started longest ago: with serials 7, 5 and 9 the
// voice with 5 is released, and its owner's settled status becomes stopped. ReleaseVoice takes
// both locks, so the caller must hold neither.
Voice& AcquireVoice(Kit& kit, VoicePool& pool) {
    Voice* oldest = &pool.voices[0];
    for (int i = 0; i < pool.count; ++i) {
        Voice& voice = pool.voices[i];
        if (voice.state == PlaybackState::Free) return voice;
        if (voice.serial < oldest->serial) oldest = &voice;
    }
    ReleaseVoice(kit, *oldest, kPlayerStatusStop);
    return *oldest;
}

VoicePool* AllocatePool(bool rawPcm, int32_t identifier, int32_t voices, int32_t channels, int32_t rate) {
    Kit* kit = CurrentKit();
    if (kit == nullptr || static_cast<int>(kit->pools.size()) >= kMaxPools) return nullptr;
    if (voices < 1 || voices > kMaxVoicesPerPool || channels < 1 || channels > 2 || rate < 8000 || rate > 192000) {
        return nullptr;
    }
    // Negative identifiers mean "any pool of this kind" in FindPool, so no pool may have one.
    if (identifier < 0 || FindPool(*kit, identifier, rawPcm) != nullptr) return nullptr;
    auto pool = std::make_unique<VoicePool>();
    pool->identifier = identifier;
    pool->rawPcm = rawPcm;
    pool->channels = channels;
    pool->rate = rate;
    pool->count = voices;
    pool->gain = PoolGainFromAcf(kit->acf, identifier);
    pool->voices = std::make_unique<Voice[]>(static_cast<std::size_t>(voices));
    if (!rawPcm) {
        pool->feeds = std::make_unique<Feed[]>(static_cast<std::size_t>(voices));
        const auto ringFrames = static_cast<uint32_t>(std::ceil(rate * kVoiceRingSeconds));
        for (int i = 0; i < voices; ++i) {
            // All rings are allocated before any feed is registered, so this return has nothing to
            // take back from the decoding service.
            if (!pool->feeds[i].ring.Allocate(ringFrames, channels)) return nullptr;
        }
    }
    for (int i = 0; i < voices; ++i) {
        // Voices point to their pool and feed by address. Both live on the heap and stay put when
        // the pool moves into the kit's list.
        pool->voices[i].pool = pool.get();
        if (!rawPcm) {
            pool->voices[i].feed = &pool->feeds[i];
            kit->decode.Register(&pool->feeds[i]);
        }
    }
    VoicePool* result = pool.get();
    // The lock covers just the change to the list, which the mixer may be walking; the allocations
    // above do not hold up the sound.
    std::lock_guard<std::mutex> lock(kit->mixLock);
    kit->pools.push_back(std::move(pool));
    return result;
}

int32_t StatusForEnd(VoiceEnd end) {
    switch (end) {
        case VoiceEnd::Ended: return kPlayerStatusPlayEnd;
        case VoiceEnd::Error: return kPlayerStatusError;
        default: return kPlayerStatusStop;
    }
}

}  // namespace

// The user's callback takes a 32-bit size, so larger requests are refused rather than cut short.
// Failure is a null result, not an exception, with the built-in allocator too.
void* KitAllocate(std::size_t bytes) {
    if (bytes == 0 || bytes > UINT32_MAX) return nullptr;
    const UserAllocator& a = Allocator();
    if (a.allocate != nullptr) return a.allocate(a.object, static_cast<uint32_t>(bytes));
    return ::operator new(bytes, std::nothrow);
}

void KitFree(void* block) {
    if (block == nullptr) return;
    const UserAllocator& a = Allocator();
    if (a.release != nullptr) {
        a.release(a.object, block);
    } else {
        ::operator delete(block);
    }
}

Kit* CurrentKit() { return KitSlot().get(); }

// Takes a voice away from the decoder and the mixer, then passes the final status to its player.
// It locks the decode mutex before the mix lock, and neither may be held by the caller, since a
// std::mutex cannot be locked twice by one thread. Afterwards the mixer no longer uses the clip or
// blocks of the voice, so their owner may free them.
void ReleaseVoice(Kit& kit, Voice& voice, int32_t settledStatus) {
    std::unique_lock<std::mutex> decode;
    if (voice.feed != nullptr) {
        decode = std::unique_lock<std::mutex>(kit.decode.mutex);
        voice.feed->active = false;
        voice.feed->openPending = false;
        // Destroyed under the decode mutex because the decoding thread may be reading through it
        // until then.
        voice.feed->decoder.reset();
    }
    {
        std::lock_guard<std::mutex> mix(kit.mixLock);
        voice.active = false;
        voice.source = VoiceSource::None;
        voice.end = VoiceEnd::None;
        voice.fadeTotal = voice.fadeLeft = 0;
        voice.blockCount = 0;
        voice.callback = nullptr;
        voice.requester = nullptr;
    }
    // ExPlayer_GetStatus reports this value once the player has no voice playing or preparing.
    if (voice.owner != nullptr) voice.owner->settled = settledStatus;
    voice.owner = nullptr;
    voice.sheet = nullptr;
    voice.state = PlaybackState::Free;
}

}  // namespace detail

using detail::Kit;
using detail::Voice;

void Ex_SetUserAllocator(AllocateCallback allocate, FreeCallback release, void* object) {
    if (detail::CurrentKit() != nullptr) return;  // blocks already handed out must go back where they came from
    detail::Allocator() = {allocate, release, object};
}

// Fails when a kit is already running, without touching it. The kit is in its slot before the
// device opens, so a MixInto call from then on finds it.
bool Ex_Initialize(const InitConfig& config) {
    auto& slot = detail::KitSlot();
    if (slot != nullptr || config.outputRate != kOutputRate || config.deviceFrames == 0) return false;
    slot = std::make_unique<Kit>();
    Kit& kit = *slot;
    kit.config = config;
    kit.pools.reserve(detail::kMaxPools);
    kit.players.reserve(detail::kMaxPlayers);
    kit.sheets.reserve(detail::kMaxSheets);
    // Ex_Finalize undoes whichever steps succeeded: stopping a decoding service that has no thread
    // skips the wait.
    if (!kit.decode.Start(config.decodeThread) || (config.openDevice && !detail::OpenDevice(kit))) {
        Ex_Finalize();
        return false;
    }
    return true;
}

// The decoding thread and the device stop before the kit is destroyed, since both work on its
// voices, rings and clips.
void Ex_Finalize() {
    auto& slot = detail::KitSlot();
    if (slot == nullptr) return;
    slot->decode.Stop();
    detail::CloseDevice(*slot);
    slot.reset();
}

bool Ex_IsInitialized() { return detail::CurrentKit() != nullptr; }

bool Ex_IsDeviceOpen() {
    const Kit* kit = detail::CurrentKit();
    return kit != nullptr && kit->device != 0;
}

bool Ex_RegisterAcfFile(const char* path) {
    Kit* kit = detail::CurrentKit();
    std::string resolved;
    std::vector<uint8_t> bytes;
    AcfSettings settings;
    // The limit of 1 << 20 is 1,048,576 bytes. The settings go into a local first, so a file that
    // cannot be read or parsed leaves the current ones in force.
    if (kit == nullptr || !detail::ResolveKitPath(path, resolved) || !detail::ReadKitFile(resolved, 1 << 20, bytes) ||
        !ReadAcf(bytes, settings)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(kit->mixLock);
    kit->acf = settings;
    // Pools that exist get their new gain here; pools allocated later take theirs from kit->acf.
    for (const auto& pool : kit->pools) pool->gain = detail::PoolGainFromAcf(settings, pool->identifier);
    return true;
}

// Moves playbacks on from the main thread: a streamed one turns from preparing to playing here,
// and a finished one gives up its voice here. Without regular calls, streams stay silent and the
// status of finished playbacks stays at playing.
void Ex_ExecuteMain() {
    Kit* kit = detail::CurrentKit();
    if (kit == nullptr) return;
    // The decoding thread wakes on its own (open requests, rings read below their refill mark).
    if (!kit->decode.HasThread()) kit->decode.ServiceAll();
    // Prepared playbacks start; failed ones report the error.
    detail::ForEachVoice(*kit, [&](Voice& voice) {
        // Preparing is a state of streamed playbacks alone, which come from pools with feeds, so
        // `feed` is not null here. Seeing `ready` also makes the rate and the ring's contents
        // visible.
        if (voice.state != detail::PlaybackState::Preparing || !voice.feed->ready.load(std::memory_order_acquire)) {
            return;
        }
        if (voice.feed->ring.failed.load()) {
            // Done before the mix lock is taken below, since ReleaseVoice takes that lock itself.
            detail::ReleaseVoice(*kit, voice, kPlayerStatusError);
            return;
        }
        std::lock_guard<std::mutex> lock(kit->mixLock);
        voice.source = detail::VoiceSource::Ring;
        voice.channels = voice.feed->ring.Channels();
        voice.rate = voice.feed->rate.load();
        // The step has to wait until now because the rate is known once the decoder has opened. It
        // uses the voice's current pitch, including any change made by ExPlayer_UpdateAll during
        // preparation.
        voice.step = detail::VoiceStep(voice.rate, voice.cents);
        voice.active = true;
        voice.state = detail::PlaybackState::Playing;
    });
    // Playbacks the mixer has finished are reported and their voices freed.
    Voice* finished[detail::kMaxPools * detail::kMaxVoicesPerPool];
    detail::VoiceEnd reasons[detail::kMaxPools * detail::kMaxVoicesPerPool];
    int count = 0;
    {
        // Finished voices are noted under the lock and released after it is dropped, because
        // ReleaseVoice locks it again.
        std::lock_guard<std::mutex> lock(kit->mixLock);
        detail::ForEachVoice(*kit, [&](Voice& voice) {
            if (voice.state == detail::PlaybackState::Playing && voice.end != detail::VoiceEnd::None) {
                finished[count] = &voice;
                reasons[count++] = voice.end;
            }
        });
    }
    for (int i = 0; i < count; ++i) detail::ReleaseVoice(*kit, *finished[i], detail::StatusForEnd(reasons[i]));
}

// The maximum rate both sizes the rings and caps the decoding: faster files are brought down to
// it.
VoicePool* ExVoicePool_AllocateStandardVoicePool(const StandardVoicePoolConfig& config) {
    return detail::AllocatePool(false, config.identifier, config.numVoices, config.maxChannels,
                                config.maxSamplingRate);
}

VoicePool* ExVoicePool_AllocateRawPcmVoicePool(const RawPcmVoicePoolConfig& config) {
    return detail::AllocatePool(true, config.identifier, config.numVoices, config.channels, config.samplingRate);
}

// Stops the pool's playbacks and unregisters its feeds before taking it off the list, so neither
// the decoder nor the mixer is using it when its memory goes.
void ExVoicePool_Free(VoicePool* pool) {
    Kit* kit = detail::CurrentKit();
    if (kit == nullptr || pool == nullptr) return;
    for (int i = 0; i < pool->count; ++i) {
        Voice& voice = pool->voices[i];
        if (voice.state != detail::PlaybackState::Free) detail::ReleaseVoice(*kit, voice, kPlayerStatusStop);
        if (voice.feed != nullptr) kit->decode.Unregister(voice.feed);
    }
    // Declared outside the locked block, so the pool is destroyed after the mix lock is dropped
    // and the mixer does not wait for it.
    std::unique_ptr<VoicePool> owned;
    {
        std::lock_guard<std::mutex> lock(kit->mixLock);
        auto it = std::find_if(kit->pools.begin(), kit->pools.end(), [&](const auto& p) { return p.get() == pool; });
        if (it == kit->pools.end()) return;
        owned = std::move(*it);
        kit->pools.erase(it);
    }
}

Player* ExPlayer_Create() {
    Kit* kit = detail::CurrentKit();
    if (kit == nullptr || static_cast<int>(kit->players.size()) >= detail::kMaxPlayers) return nullptr;
    kit->players.push_back(std::make_unique<Player>());
    return kit->players.back().get();
}

void ExPlayer_Destroy(Player* player) {
    Kit* kit = detail::CurrentKit();
    if (kit == nullptr || player == nullptr) return;
    // Voices hold the player's address as owner and requester, so they are released before the
    // player is destroyed.
    detail::ForEachVoice(*kit, [&](Voice& voice) {
        if (voice.owner == player) detail::ReleaseVoice(*kit, voice, kPlayerStatusStop);
    });
    std::erase_if(kit->players, [&](const auto& p) { return p.get() == player; });
}

void ExPlayer_SetVoicePoolIdentifier(Player* player, int32_t identifier) {
    if (player != nullptr) player->poolIdentifier = identifier;
}

// Just notes the choice. The sheet and the cue are looked up by ExPlayer_Start, which reports a
// missing one as an error status.
void ExPlayer_SetCueId(Player* player, CueSheet* sheet, int32_t cueId) {
    if (player == nullptr) return;
    player->source = PlayerSource::CueId;
    player->sheet = sheet;
    player->cue = cueId;
}

void ExPlayer_SetCueIndex(Player* player, CueSheet* sheet, int32_t cueIndex) {
    if (player == nullptr) return;
    player->source = PlayerSource::CueIndex;
    player->sheet = sheet;
    player->cue = cueIndex;
}

// Keeps the pointer, not a copy. Raw float data is mixed straight from this block, so it has to
// stay in place until the playback is over.
void ExPlayer_SetData(Player* player, const void* data, uint32_t size) {
    if (player == nullptr) return;
    player->source = PlayerSource::Data;
    player->data = static_cast<const uint8_t*>(data);
    player->dataSize = data != nullptr ? size : 0;
}

void ExPlayer_SetFormat(Player* player, int32_t format) {
    if (player != nullptr) player->format = format;
}

void ExPlayer_SetNumChannels(Player* player, int32_t channels) {
    if (player != nullptr) player->channels = channels;
}

void ExPlayer_SetSamplingRate(Player* player, int32_t rate) {
    if (player != nullptr) player->rate = rate;
}

// Applies to clips and streams; raw float data starts at its first frame whatever is set here.
void ExPlayer_SetStartTime(Player* player, int64_t ms) {
    if (player != nullptr) player->startMs = std::max<int64_t>(ms, 0);
}

// The finite check comes first because std::clamp would let a NaN through. NaN and infinity both
// become 0, which is silence. Playing voices take the new value at ExPlayer_UpdateAll, new ones at
// the next start.
void ExPlayer_SetVolume(Player* player, float gain) {
    if (player != nullptr) player->volume = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
}

// 4800 cents are four octaves, a factor of 16 up or down.
void ExPlayer_SetPitch(Player* player, float cents) {
    if (player != nullptr) player->pitch = std::isfinite(cents) ? std::clamp(cents, -4800.0f, 4800.0f) : 0.0f;
}

// Brings the stored volume and pitch to voices already started. For a voice still preparing, the
// step computed here is provisional, and Ex_ExecuteMain replaces it once the rate is known.
void ExPlayer_UpdateAll(Player* player) {
    Kit* kit = detail::CurrentKit();
    if (kit == nullptr || player == nullptr) return;
    std::lock_guard<std::mutex> lock(kit->mixLock);
    detail::ForEachVoice(*kit, [&](Voice& voice) {
        if (voice.owner != player) return;
        voice.gain = player->volume;
        voice.cents = player->pitch;
        voice.step = detail::VoiceStep(voice.rate, voice.cents);
    });
}

// Picks a way to play, then a pool of the matching kind, then a voice. Errors are found before a
// voice is taken, so a failed start does not cut off another playback. Earlier playbacks of the
// player go on, so calling it twice can sound twice.
void ExPlayer_Start(Player* player) {
    Kit* kit = detail::CurrentKit();
    if (kit == nullptr || player == nullptr) return;
    enum class Plan { Clip, Stream, Blocks } plan = Plan::Clip;
    const SheetClip* clip = nullptr;
    const CueRecord* cue = nullptr;
    switch (player->source) {
        case PlayerSource::None: player->settled = kPlayerStatusError; return;
        case PlayerSource::CueId:
        case PlayerSource::CueIndex: {
            const CueSheet* sheet = player->sheet;
            // Compares addresses without reading through the pointer, so a sheet that has been
            // released is turned down unread.
            const bool known = sheet != nullptr && std::any_of(kit->sheets.begin(), kit->sheets.end(),
                                                               [&](const auto& s) { return s.get() == sheet; });
            if (known && player->source == PlayerSource::CueIndex) {
                if (player->cue >= 0 && player->cue < static_cast<int32_t>(sheet->cues.size())) {
                    cue = &sheet->cues[static_cast<std::size_t>(player->cue)];
                }
            } else if (known) {
                for (const CueRecord& c : sheet->cues) {
                    // The first cue wins when several have the same id.
                    if (c.id == player->cue) {
                        cue = &c;
                        break;
                    }
                }
            }
            if (cue == nullptr) {
                player->settled = kPlayerStatusError;
                return;
            }
            if (cue->storage == kCueStorageMemory) {
                clip = &sheet->clips[cue->wave];
                if (!clip->ok) {
                    player->settled = kPlayerStatusError;
                    return;
                }
                plan = Plan::Clip;
            } else {
                // A streamed cue needs the external bank given at load time and a wave number
                // inside its table.
                if (sheet->awbPath.empty() || cue->wave >= sheet->awbWaves.size()) {
                    player->settled = kPlayerStatusError;
                    return;
                }
                plan = Plan::Stream;
            }
            break;
        }
        case PlayerSource::Data:
            // The data pointer is not tested for raw floats: a null one starts the playback with
            // no block queued and leaves the data to the callback.
            if (player->format == kFormatRawFloat && player->channels >= 1 && player->channels <= 2 &&
                player->rate >= 8000 && player->rate <= 192000) {
                plan = Plan::Blocks;
            } else if (player->format == kFormatEncodedClip && player->data != nullptr && player->dataSize != 0) {
                plan = Plan::Stream;
            } else {
                player->settled = kPlayerStatusError;
                return;
            }
            break;
    }
    VoicePool* pool = detail::FindPool(*kit, player->poolIdentifier, plan == Plan::Blocks);
    // Needed although the kind was passed to FindPool, which ignores it when the player names a
    // pool.
    if (pool == nullptr || pool->rawPcm != (plan == Plan::Blocks)) {
        player->settled = kPlayerStatusError;
        return;
    }
    Voice& voice = detail::AcquireVoice(*kit, *pool);
    voice.owner = player;
    // Links the voice to its sheet, so ExAcb_Release can find and stop it.
    voice.sheet = cue != nullptr ? player->sheet : nullptr;
    // Grows with each start; AcquireVoice takes the lowest value as the oldest playback.
    voice.serial = ++kit->serial;
    if (plan == Plan::Stream) {
        detail::FeedRequest request;
        if (cue != nullptr) {
            const WaveRange range = player->sheet->awbWaves[cue->wave];
            request.source.path = player->sheet->awbPath;
            request.source.offset = range.offset;
            request.source.size = range.size;
            request.loop = (cue->flags & kCueFlagLoop) != 0;
        } else {
            request.source.memory = std::span<const uint8_t>(player->data, player->dataSize);
        }
        request.maxRate = pool->rate;
        request.maxChannels = pool->channels;
        request.startMs = player->startMs;
        {
            // The decoding thread may be in the middle of a pass. The mutex lets it see the old
            // request or the complete new one, not a mixture.
            std::lock_guard<std::mutex> decode(kit->decode.mutex);
            Feed& feed = *voice.feed;
            feed.decoder.reset();
            feed.request = std::move(request);
            feed.openPending = true;
            feed.active = true;
            // Left set by an earlier playback, this flag would let Ex_ExecuteMain start the voice
            // before the new file is open.
            feed.ready.store(false);
            feed.ring.Reset(pool->channels);  // the voice is not mixed while it prepares
        }
        std::lock_guard<std::mutex> lock(kit->mixLock);
        detail::ResetMixState(voice, *player);
        voice.state = detail::PlaybackState::Preparing;
        // Comes after the request is complete. The thread then opens the file and fills the ring,
        // and a later Ex_ExecuteMain starts the sound.
        kit->decode.Wake();
        return;
    }
    // Clips and raw data need no preparation and can sound from the next mixing step. Holding the
    // lock to the end keeps the mixer from seeing a half-filled voice.
    std::lock_guard<std::mutex> lock(kit->mixLock);
    detail::ResetMixState(voice, *player);
    if (plan == Plan::Clip) {
        voice.source = detail::VoiceSource::Clip;
        voice.clip = clip->samples.Data();
        voice.clipFrames = clip->frames;
        voice.channels = clip->channels;
        voice.rate = clip->rate;
        voice.loop = (cue->flags & kCueFlagLoop) != 0;
        uint64_t start = static_cast<uint64_t>(player->startMs) * static_cast<uint64_t>(clip->rate) / 1000;
        // A start time past the end wraps in a loop and stops at the end otherwise. 2500 ms at
        // 48,000 Hz is frame 120,000; in a clip of 50,000 frames that becomes 20,000 when looped
        // and 50,000 when not.
        if (voice.loop && clip->frames != 0) start %= clip->frames;
        voice.clipPos = std::min(start, clip->frames);
    } else {
        voice.source = detail::VoiceSource::Blocks;
        voice.channels = player->channels;
        voice.rate = player->rate;
        // Whole frames count: 4,100 bytes of stereo floats make 512 frames of 8 bytes, and the
        // last 4 bytes are left out.
        const uint32_t frames = player->dataSize / (sizeof(float) * static_cast<uint32_t>(player->channels));
        if (player->data != nullptr && frames != 0) {
            voice.blockData[0] = reinterpret_cast<const float*>(player->data);
            voice.blockFrames[0] = frames;
            voice.blockCount = 1;
        }
        // Copied at the start, so a callback set later applies to the next playback, not to this
        // one.
        voice.callback = player->callback;
        voice.callbackObject = player->callbackObject;
        voice.requester = player;
    }
    voice.step = detail::VoiceStep(voice.rate, voice.cents);
    voice.active = true;
    voice.state = detail::PlaybackState::Playing;
}

// Fades out voices that are sounding, if a fader is attached and its time is above 0, and releases
// the others at once. A fading voice still counts as playing until Ex_ExecuteMain frees it. A
// second stop does not restart the fade.
void ExPlayer_Stop(Player* player) {
    Kit* kit = detail::CurrentKit();
    if (kit == nullptr || player == nullptr) return;
    const bool fade = player->fader && player->fadeOutMs > 0;
    detail::ForEachVoice(*kit, [&](Voice& voice) {
        if (voice.owner != player) return;
        if (fade && voice.state == detail::PlaybackState::Playing) {
            // Held within this block alone, so it is free again when ReleaseVoice below needs it.
            std::lock_guard<std::mutex> lock(kit->mixLock);
            if (voice.active) {  // still sounding: fade it (a fade under way goes on)
                if (voice.fadeTotal == 0) {
                    const uint64_t frames = static_cast<uint64_t>(player->fadeOutMs) * kOutputRate / 1000;
                    // At least one frame, because a fadeTotal of 0 stands for "no fade".
                    voice.fadeTotal = voice.fadeLeft = static_cast<uint32_t>(std::max<uint64_t>(frames, 1));
                }
                return;
            }
        }
        // A playback that has already ended counts as stopped too, so a stop always ends in status 0.
        detail::ReleaseVoice(*kit, voice, kPlayerStatusStop);
    });
    player->settled = kPlayerStatusStop;
}

void ExPlayer_Pause(Player* player, bool paused) {
    Kit* kit = detail::CurrentKit();
    if (kit == nullptr || player == nullptr) return;
    // Kept on the player as well, so a playback started while it is paused begins paused.
    player->paused = paused;
    std::lock_guard<std::mutex> lock(kit->mixLock);
    detail::ForEachVoice(*kit, [&](Voice& voice) {
        if (voice.owner == player) voice.paused = paused;
    });
}

// Worked out from the voices at each call. With one voice playing and another preparing the answer
// is playing; with neither it is the status last settled by a stop, an end or an error.
int32_t ExPlayer_GetStatus(const Player* player) {
    Kit* kit = detail::CurrentKit();
    if (kit == nullptr || player == nullptr) return kPlayerStatusError;
    bool playing = false;
    bool preparing = false;
    detail::ForEachVoice(*kit, [&](const Voice& voice) {
        if (voice.owner != player) return;
        playing = playing || voice.state == detail::PlaybackState::Playing;
        preparing = preparing || voice.state == detail::PlaybackState::Preparing;
    });
    if (playing) return kPlayerStatusPlaying;
    if (preparing) return kPlayerStatusPrep;
    return player->settled;
}

void ExPlayer_SetDataRequestCallback(Player* player, DataRequestCallback callback, void* object) {
    if (player == nullptr) return;
    player->callback = callback;
    player->callbackObject = object;
}

void ExPlayer_AttachFader(Player* player) {
    if (player != nullptr) player->fader = true;
}

void ExPlayer_DetachFader(Player* player) {
    if (player != nullptr) player->fader = false;
}

void ExPlayer_SetFadeOutTime(Player* player, int32_t ms) {
    if (player != nullptr) player->fadeOutMs = ms;
}

// Queues one more block for the voice behind the request; at most two wait at a time. The data is
// not copied and has to stay in place until it has been mixed.
void ExDataRequest_SetData(DataRequest* request, const void* data, uint32_t size) {
    if (request == nullptr || request->voice == nullptr || data == nullptr) return;
    Voice& voice = *request->voice;
    // One request takes one block: a second call finds no voice and does nothing. The request is
    // used up even when the block is too short for a frame or the queue is full.
    request->voice = nullptr;
    const uint32_t frames = size / (sizeof(float) * static_cast<uint32_t>(voice.channels));
    if (frames == 0 || voice.blockCount >= 2) return;
    voice.blockData[voice.blockCount] = static_cast<const float*>(data);
    voice.blockFrames[voice.blockCount] = frames;
    ++voice.blockCount;
}

// Fills the buffer with silence when no kit is running. Otherwise it holds the mix lock for the
// whole buffer, so code that holds that lock elsewhere should be brief, or the sound has to wait.
void MixInto(std::span<float> out) {
    Kit* kit = detail::CurrentKit();
    const auto frames = static_cast<uint32_t>(out.size() / kOutputChannels);
    if (kit == nullptr) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    std::lock_guard<std::mutex> lock(kit->mixLock);
    detail::MixLocked(*kit, out.data(), frames);
}

}  // namespace plat::audio
