// The BGM player: the object through which background music plays. It holds two kit players, a cue player for
// cues of the BGM cue sheet (with a fader for fade-outs) and a file player for the user's own music files, which
// are decoded ahead to 48 kHz stereo float and handed to the kit in blocks from its data-request callback. Exactly
// one of the two is active: pause, start, stop and status apply to it; gains are set on both.
#pragma once
#include "platform/audio/audio_kit.h"
#include "platform/audio/decode_stream.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The user-music folder beside the executable.
inline constexpr const char* kUserMusicFolder = "DUNMUSIC";
// A user music file's name is under 260 bytes.
inline constexpr std::size_t kUserMusicNameCapacity = 260;

// Whether `name` names a file inside the user-music folder: not empty, under 260 bytes, no '/' or backslash, neither
// "." nor "..". Names come from saved data; anything else would reach outside the folder.
bool IsPlainUserMusicName(const char* name);

// Bytes of one block handed to the file player (2,048 stereo float frames).
inline constexpr uint32_t kBgmBlockBytes = 16384;
// Frames of user music decoded ahead of the audio thread.
inline constexpr uint32_t kBgmDecodeAheadFrames = 48000;

class BgmPlayer {
public:
    // Creates both kit players and the user-music decoder with its two block buffers. Without them (the kit is not
    // running, or memory is short) no user file plays. The caller then sets the players' voice-pool identifiers,
    // attaches the fader to the cue player and sets its fade-out time.
    static std::unique_ptr<BgmPlayer> Create();
    ~BgmPlayer();
    BgmPlayer(const BgmPlayer&) = delete;
    BgmPlayer& operator=(const BgmPlayer&) = delete;

    // Makes the cue player active with cue `cue` (by cue id) of `sheet`, starting at startMs (0 or less: from the
    // beginning).
    void SetCue(plat::audio::CueSheet* sheet, int32_t cue, int32_t startMs);
    // Opens a user music file (UTF-8 name inside the user-music folder) and makes the file player active.
    // 0 on success; -1 when it cannot be opened or is no plain name (IsPlainUserMusicName), the previous file then
    // staying open.
    int32_t PlayFile(const char* path);
    void Pause(int32_t paused);
    void Start();
    void Stop();
    // The cue player's fade-out time; the file player always stops at once.
    void SetFadeOutTime(int32_t ms);
    void SetGains(float cueGain, float fileGain);
    // Applies changed gains to what both players are playing.
    void ApplyParameters();
    // The active player's status: 0 stopped, 1 preparing, 2 playing, 3 play end, anything else 4 (error).
    int32_t GetStatus() const;

    // The file player's data-request callback (audio thread).
    static void OnDataRequest(void* object, plat::audio::Player* player, plat::audio::DataRequest* request);

    plat::audio::Player* CuePlayer() const { return cuePlayer_; }
    plat::audio::Player* FilePlayer() const { return filePlayer_; }
    // 0 the cue player is active, 1 the file player.
    int32_t Source() const { return source_; }
    bool IsFileDecodingAvailable() const { return decodingAvailable_ != 0; }

private:
    BgmPlayer() = default;
    plat::audio::Player* ActivePlayer() const { return source_ == 0 ? cuePlayer_ : filePlayer_; }
    // Reads the next block of decoded music into the buffer of the current index; returns its size in bytes.
    uint32_t FillNextBlock(float*& block);

    int32_t source_ = 0;
    plat::audio::Player* cuePlayer_ = nullptr;
    plat::audio::Player* filePlayer_ = nullptr;
    std::unique_ptr<plat::audio::DecodeStream> music_;
    uint8_t decodingAvailable_ = 0;
    float* buffers_[2] = {};
    int32_t bufferIndex_ = 0;
};
