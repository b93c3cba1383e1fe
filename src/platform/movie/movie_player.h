// One movie player. All calls are made on the main thread and none of them waits for decoding: a worker thread per
// movie decodes ahead into a few frame slots, and the player's status moves on in UpdatePlayers (movie_library.h).
// Playback time moves only in AdvancePlayback, by the frame loop's elapsed time times the speed.
//
// A movie goes: SetFile, DecodeHeader -> HeaderDecoded (information available) -> Prepare -> Ready -> Start ->
// Playing -> PlayEnded. Stop ends any of these; the status reads Stopped once the worker has gone, and the player can
// take another file. Prepare and Start given early carry the movie through the earlier steps as they finish.
// A missing, unreadable or corrupt file ends in Error; Stop then brings the player back to Stopped.
//
// Frames: ReferFrame describes the oldest decoded frame; IsFrameDue tells whether playback time has reached it;
// TakeFrame removes it from the queue (it stays readable until ReleaseFrame); CopyPlanes copies a referred or taken
// frame into caller storage. The frame slots are allocated once per movie, so steady playback allocates nothing.
#pragma once
#include "platform/os/thread.h"
#include "platform/movie/audio_sink.h"
#include "platform/movie/movie_types.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace plat::movie {

struct DecodeJob;

class Player {
public:
    // A new player, or null when the library is not initialised (or memory is short). Its sound goes to `sink`
    // (the null sink when none is given), which must outlive the player.
    static std::unique_ptr<Player> Create(AudioSink* sink = nullptr);
    // Stops the worker and waits for it: no thread of this player runs afterwards.
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The file to play: written the game's way ('\' separators, any letter case), relative to the data folder
    // (plat::os::DataDir) unless absolute. Taken only while Stopped.
    void SetFile(std::string_view path);
    // Starts reading the file's header (Stopped -> DecodingHeader). Without a file set: Error.
    void DecodeHeader();
    // Linear gain applied to the movie's sound (negative or not-a-number: silence).
    void SetVolume(float gain);
    void Prepare();
    void Start();
    void Stop();
    // Pausing freezes playback time (and with it the frames and the sound) until resumed.
    void Pause(bool paused);
    // Playback runs at numerator / denominator of real time; the sound is handed on only at 1 / 1.
    // A zero or negative denominator or a negative numerator is ignored.
    void SetSpeed(int32_t numerator, int32_t denominator);

    Status GetStatus() const { return status_; }
    // Fills `info` and returns true once the header has been read (or has failed to be).
    bool GetMovieInfo(MovieInfo& info) const;

    // Describes the oldest decoded frame not yet taken; false when none is decoded.
    bool ReferFrame(FrameInfo& frame) const;
    // True while playing when playback time has reached the frame.
    bool IsFrameDue(const FrameInfo& frame) const;
    // Takes the referred frame out of the queue; false when it is not the oldest queued frame.
    bool TakeFrame(const FrameInfo& frame);
    // Gives a taken frame's slot back to the decoder.
    void ReleaseFrame(const FrameInfo& frame);
    // Copies a referred or taken frame's planes (kPlaneY, kPlaneU, kPlaneV, kPlaneA) into caller storage. The alpha
    // plane is 255 throughout when the movie has none. A plane with no bytes is skipped. False when the frame is no
    // longer held or a buffer is too small for its plane (that plane is left untouched).
    bool CopyPlanes(const FrameInfo& frame, std::span<const PlaneBuffer, kPlaneCount> planes) const;

private:
    friend void AdvancePlayback(double elapsedSeconds);
    friend void UpdatePlayers();
    friend void Finalize();
    friend void ResetLibrary();

    enum class Goal : uint8_t { None, Header, Prepare, Play };

    explicit Player(AudioSink& sink);
    void Advance(double elapsedSeconds);
    void HandAudio(int64_t lateUntil, bool audible);
    void Update();
    void EndJob();
    // Waits for the decode worker to end and forgets it.
    void JoinWorker();
    void BeginPlayback();
    void GrantPrepare();
    bool Holds(const FrameInfo& frame, bool queuedOnly) const;

    AudioSink& sink_;
    std::string path_;
    Status status_ = Status::Stopped;
    Goal goal_ = Goal::None;
    bool stopping_ = false;
    bool infoAvailable_ = false;
    MovieInfo info_;
    bool paused_ = false;
    int32_t speedNum_ = 1;
    int32_t speedDen_ = 1;
    float volume_ = 1.0f;
    double time_ = 0.0;      // playback time, seconds
    int64_t audioDue_ = 0;   // audio frames that playback time has reached
    int64_t audioDone_ = 0;  // audio frames taken from the ring so far (handed on or dropped)
    std::unique_ptr<DecodeJob> job_;
    // The decode worker, started through the platform's thread start (its own alternate signal stack); invalid
    // when none runs.
    plat::os::ThreadHandle worker_;
    static constexpr std::size_t kScratchFrames = 1024;
    std::array<float, kScratchFrames * kAudioChannels> audioScratch_{};
};

}  // namespace plat::movie
