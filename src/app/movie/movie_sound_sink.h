// Movie sound into the audio kit. The movie layer hands a movie's sound to this sink on the main thread as it
// becomes due (48 kHz stereo float, the movie's volume applied); the sink keeps it in a ring, and a raw-PCM kit
// player of its own takes it from there in blocks on the audio thread. The ring is allocated once, with the first
// movie sound, so steady playback allocates nothing; the kit player and its one-voice pool live from a movie's
// first sound to Close. When the ring runs dry the player is handed silence, so the voice plays on.
//
// Main thread, except OnDataRequest. Close it before the audio kit is finalised.
#pragma once
#include "platform/audio/audio_kit.h"
#include "platform/movie/audio_ring.h"
#include "platform/movie/audio_sink.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <span>

class MovieSoundSink final : public plat::movie::AudioSink {
public:
    // The raw-PCM voice pool the sink allocates for its player (the sound manager's pools are 1 to 4).
    static constexpr int32_t kVoicePool = 5;
    // Half a second of sound can wait in the ring; what does not fit is dropped.
    static constexpr uint32_t kRingFrames = 24000;
    // At most this much is handed to the kit per request.
    static constexpr uint32_t kBlockFrames = 512;
    // A movie's sound starts once this much has arrived (two frames of a 60 Hz loop), so that the audio thread
    // does not run dry between two frames.
    static constexpr uint32_t kPrimeFrames = 1600;

    MovieSoundSink() = default;
    ~MovieSoundSink() override;
    MovieSoundSink(const MovieSoundSink&) = delete;
    MovieSoundSink& operator=(const MovieSoundSink&) = delete;

    // The first call after Close starts the kit player; without the kit (or when it refuses) the sound is dropped
    // until Close.
    void WriteAudio(std::span<const float> samples) override;
    void Pause(bool paused);
    // Stops the kit player, frees it and its pool and empties the ring; the next sound starts afresh.
    void Close();

    bool IsPlaying() const { return player_ != nullptr; }
    plat::audio::Player* KitPlayer() const { return player_; }

private:
    static void OnDataRequest(void* object, plat::audio::Player* player, plat::audio::DataRequest* request);
    bool Open();

    std::mutex lock_;                // guards ring_ and primed_ between the two threads
    plat::movie::AudioRing ring_;
    bool primed_ = false;
    // The kit reads a handed block until it has played, and asks for the next one while at most one is queued, so
    // two blocks used in turn are never written while read.
    std::array<std::array<float, kBlockFrames * 2>, 2> blocks_{};
    uint32_t nextBlock_ = 0;  // audio thread
    plat::audio::VoicePool* pool_ = nullptr;
    plat::audio::Player* player_ = nullptr;
    bool paused_ = false;
    bool refused_ = false;
};

// The sink of the movie player.
MovieSoundSink& GetMovieSoundSink();
