/*
 * Opens a kit player on the first samples, then passes sound from the main thread to the audio
 * thread through a ring. WriteAudio fills the ring, and OnDataRequest answers the kit's requests
 * with a block from it or with silence. The lock is held just for ring and priming work, never
 * across a kit call.
 */
#include "app/movie/movie_sound_sink.h"

#include "platform/audio/sound_format.h"

namespace {

constexpr uint32_t kSilenceFrames = 256;
constexpr std::array<float, kSilenceFrames * 2> kMovieSilence{};

}  // namespace

MovieSoundSink::~MovieSoundSink() { Close(); }

bool MovieSoundSink::Open() {
    using namespace plat::audio;
    if (!Ex_IsInitialized()) return false;
    if (ring_.Capacity() == 0 && !ring_.Allocate(kRingFrames)) return false;
    RawPcmVoicePoolConfig config;
    config.identifier = kVoicePool;
    config.numVoices = 1;
    config.channels = 2;
    config.samplingRate = kOutputRate;
    pool_ = ExVoicePool_AllocateRawPcmVoicePool(config);
    if (pool_ == nullptr) return false;
    player_ = ExPlayer_Create();
    // Gives the pool back, so a failed open leaves neither pointer set and Close has nothing to
    // free.
    if (player_ == nullptr) {
        ExVoicePool_Free(pool_);
        pool_ = nullptr;
        return false;
    }
    ExPlayer_SetVoicePoolIdentifier(player_, kVoicePool);
    ExPlayer_SetFormat(player_, kFormatRawFloat);
    ExPlayer_SetNumChannels(player_, 2);
    ExPlayer_SetSamplingRate(player_, kOutputRate);
    ExPlayer_SetData(player_, nullptr, 0);  // every block comes through the data request
    ExPlayer_SetDataRequestCallback(player_, &MovieSoundSink::OnDataRequest, this);
    // A Pause that came before the first sound was only remembered; it is applied here, before the
    // start.
    ExPlayer_Pause(player_, paused_);
    ExPlayer_Start(player_);
    return true;
}

void MovieSoundSink::WriteAudio(std::span<const float> samples) {
    if (player_ == nullptr) {
        if (refused_) return;
        if (!Open()) {
            refused_ = true;
            return;
        }
    }
    std::lock_guard lock(lock_);
    ring_.Write(samples);
}

void MovieSoundSink::Pause(bool paused) {
    paused_ = paused;
    if (player_ != nullptr) plat::audio::ExPlayer_Pause(player_, paused);
}

// The player goes before the pool it draws its voice from, and before nextBlock_, which the audio
// thread changes without the lock.
void MovieSoundSink::Close() {
    // Once the player is destroyed the audio thread no longer calls OnDataRequest.
    if (player_ != nullptr) plat::audio::ExPlayer_Destroy(player_);
    if (pool_ != nullptr) plat::audio::ExVoicePool_Free(pool_);
    player_ = nullptr;
    pool_ = nullptr;
    paused_ = false;
    refused_ = false;
    nextBlock_ = 0;
    std::lock_guard lock(lock_);
    ring_.Clear();
    primed_ = false;
}

void MovieSoundSink::OnDataRequest(void* object, plat::audio::Player*, plat::audio::DataRequest* request) {
    auto* self = static_cast<MovieSoundSink*>(object);
    uint32_t frames = 0;
    float* block = self->blocks_[self->nextBlock_].data();
    {
        std::lock_guard lock(self->lock_);
        // Priming happens once per opening: 1600 frames are about 33 ms at 48 kHz. After a later
        // dry spell any amount is played at once.
        if (!self->primed_ && self->ring_.Size() >= kPrimeFrames) self->primed_ = true;
        if (self->primed_) frames = self->ring_.Read(std::span<float>(block, kBlockFrames * 2));
    }
    if (frames == 0) {
        plat::audio::ExDataRequest_SetData(request, kMovieSilence.data(), sizeof(kMovieSilence));
        return;
    }
    // Blocks alternate only when one was handed over; a silent answer uses neither. A short read
    // is passed on at its real size, so 100 frames make 800 bytes.
    self->nextBlock_ ^= 1;
    plat::audio::ExDataRequest_SetData(request, block, frames * 2 * static_cast<uint32_t>(sizeof(float)));
}

MovieSoundSink& GetMovieSoundSink() {
    static MovieSoundSink sink;
    return sink;
}
