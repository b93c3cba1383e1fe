// Where a movie's sound goes. The sound mixer implements this to play movie audio; until a player is given one,
// its audio goes to the null sink and is dropped.
#pragma once
#include <span>

namespace plat::movie {

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Receives the movie audio that became due during one AdvancePlayback: 48 kHz interleaved stereo float with
    // the player's volume applied, in order, on the main thread. May be called several times in one step. It must
    // not create or destroy movie players.
    virtual void WriteAudio(std::span<const float> samples) = 0;
};

// Drops everything.
class NullAudioSink final : public AudioSink {
public:
    void WriteAudio(std::span<const float>) override {}
};

// The process-wide null sink.
AudioSink& NullSink();

}  // namespace plat::movie
