// The sound manager: background music (BGM cues or the user's own files, through the BgmPlayer), sound effects
// (SE) from banks loaded on request, and spoken voices on two voice channels, all through the audio kit.
//
// Callers never touch the kit. Every request is a command appended to one of three rings (BGM, SE, voice) of at most
// 24 commands; once a frame ExecuteCommands hands ring commands to four channels (BGM, SE, voice 0, voice 1), each a
// small state machine that carries out one command at a time, waiting on its player's status and, for banks and
// voices, on the file-loading layer (request class 2). Callers post commands and ask whether any are pending.
//
// Effects requested during one frame travel as one batch of up to 8. Volumes are levels 0..10 turned into linear
// gains by the tables of sound_tables.h.
//
// Main thread only; UpdateSound also runs inside the file layer's blocking waits.
#pragma once
#include "app/sound/bgm_player.h"
#include "app/files/file_loader.h"
#include "app/sound/sound_tables.h"
#include "app/sound/sound_update.h"
#include "platform/audio/audio_kit.h"

#include <cstdint>
#include <memory>

// Files, relative to the data folder.
inline constexpr const char* kSoundAcfFile = "DATA\\SOUND\\SoundAcfRaskelWin.acf";
// Index 0 when the content-variant flag is 1, else index 1.
inline constexpr const char* kBgmCueSheetFiles[2] = {"DATA\\SOUND\\BGM_001.acb", "DATA\\SOUND\\BGM_002.acb"};
inline constexpr const char* kBgmWaveBankFiles[2] = {"DATA\\SOUND\\BGM_001.awb", "DATA\\SOUND\\BGM_002.awb"};
// Entry n is the in-memory cue sheet of an SE bank.
inline constexpr const char* kSeArchiveFile = "DATA\\SOUND\\SePackNox001Win.cpk";
// Entry 0 begins with the voice count (u16); voice n is entry n + 1.
inline constexpr const char* kVoiceArchiveFile = "DATA\\SOUND\\TalkRaskelWin.cpk";

inline constexpr int kSoundPathCapacity = 260;

// The effects of one frame.
struct SeBatch {
    enum : int32_t { kFree = 0, kOpen = 1, kClosed = 2, kPlayed = 3 };
    int32_t state = kFree;
    uint8_t used[kSeBatchSlots] = {};
    uint8_t bank[kSeBatchSlots] = {};
    int16_t cue[kSeBatchSlots] = {};
    int16_t pitch[kSeBatchSlots] = {};  // semitones
};

// Payloads by command code.
struct BgmPlayPayload {  // 0
    int32_t sourceKind;  // 0 a cue, 1 a user file
    int32_t cue;         // the cue, or the fallback cue of a user file
    int32_t startPaused;
    int32_t startMs;
    plat::audio::CueSheet* sheet;
    const char* path;  // user file (UTF-8, relative to the user-music folder); null for a cue
};
struct BgmStopPayload {  // 1
    int32_t fadeIndex;
};
struct BgmGainPayload {  // 4
    float cueGain;
    float fileGain;
};
struct SeBankPayload {  // 5
    int32_t group;
    int32_t bank;
    int32_t entry;
};
struct SeBatchPayload {  // 6
    SeBatch* batch;
};
struct SoundGainPayload {  // 8, 13
    float gain;
};
struct VoicePlayPayload {  // 9
    int32_t channel;
    int32_t voice;
    int32_t format;
    int32_t channels;
    int32_t samplingRate;
    int32_t startPaused;
    const char* archive;
};
struct VoiceChannelPayload {  // 10, 11, 12
    int32_t channel;
};

union SoundPayload {
    uint8_t bytes[48];
    BgmPlayPayload bgmPlay;
    BgmStopPayload bgmStop;
    BgmGainPayload bgmGains;
    SeBankPayload seBank;
    SeBatchPayload seBatch;
    SoundGainPayload gain;
    VoicePlayPayload voicePlay;
    VoiceChannelPayload voice;
};
static_assert(sizeof(SoundPayload) == 48);

struct SoundCommand {
    int32_t code = -1;
    SoundPayload payload{};
};
static_assert(sizeof(SoundCommand) <= 64);

struct SoundCommandRing {
    SoundCommand slots[kSoundRingSlots];
    int32_t head = 0;
    int32_t tail = 0;
    SoundCommand current;
    int32_t busy = 0;    // the current command is running
    int32_t handed = 0;  // the current command has reached its channel(s)

    int Count() const { return (tail - head + kSoundRingSlots) % kSoundRingSlots; }
};

// What every channel has: the status of its player this frame, the command it carries out, and its progress.
struct SoundChannel {
    int32_t status = kSoundStatusStopped;
    int32_t pending = 0;  // 1 in the frame in which a command was handed over
    int32_t code = -1;    // -1 when idle
    SoundPayload payload{};
    int32_t subState = 0;
    int32_t lastFinished = -1;

    bool IsIdle() const { return code < 0; }
};

struct BgmChannel : SoundChannel {
    int32_t isCue = 0;  // the last play request was a cue
    int32_t paused = 0;  // the channel last paused the player (a paused BGM counts as not playing the request)
    int32_t cueId = -1;
    char path[kSoundPathCapacity] = {};
    const char* pathPointer = nullptr;  // `path`, or null for a cue
    // The last play command, requested again while the player reports an error. It keeps its own copy of its
    // path: the caller keeps a path alive only until the command has started.
    int32_t hasLastPlay = 0;
    SoundPayload lastPlay{};
    char lastPlayPath[kSoundPathCapacity] = {};
};

struct SeBank {
    uint8_t* memory = nullptr;
    uint32_t capacity = 0;
    int32_t entry = -1;  // -1 when empty
    int32_t cueCount = 0;
    uint8_t loaded = 0;
    plat::audio::CueSheet* sheet = nullptr;
};

struct SeChannel : SoundChannel {
    const char* archivePath = kSeArchiveFile;
    LoadResult load;
    uint8_t* bankMemory = nullptr;  // kSeBankMemorySize bytes, 16-byte aligned
    int32_t group = -1;             // the current bank group
    SeBank banks[kSeBankGroupCount][kSeBanksPerGroup];
};

struct VoiceChannel : SoundChannel {
    int32_t number = 0;
    int32_t lastVoice = -1;
    uint8_t* buffer = nullptr;  // kVoiceBufferSize bytes, 16-byte aligned
    LoadResult load;
    plat::audio::Player* player = nullptr;
};

class SoundManager {
public:
    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Creates the voice pools, players and channels (the kit must be running), allocates the bank memory and the
    // voice buffers once, clears rings, busy flags, batches and the voice count, and sets the BGM level and
    // sub-level to 4.
    void Init();
    // Releases everything Init made and returns to the state before Init. Tests only.
    void Shutdown();
    bool IsInitialized() const { return initialized_ != 0; }

    // Once a frame: rings 0, 1, 2, then the BGM, SE and voice channels.
    void ExecuteCommands();

    // Posting operations: 0 posted, -1 refused (a ring with 24 commands refuses everything).
    int PlayBgm(int32_t cue, int32_t startPaused, int32_t startMs);
    // `path` must stay valid until the command has started; a path of kSoundPathCapacity bytes or more is refused.
    int PlayBgmFile(const char* path, int32_t fallbackCue, int32_t startMs, int32_t startPaused);
    int PlayBgmAndWait(int32_t cue, int32_t startPaused, int32_t startMs);
    int PlayBgmFileAndWait(const char* path, int32_t fallbackCue, int32_t startMs, int32_t startPaused);
    // fadeIndex 0..3; another index is refused.
    int StopBgm(int32_t fadeIndex);
    int ResumeBgm();
    int SetBgmVolumeLevel(int32_t level);
    int SetBgmSubLevel(int32_t subLevel);
    int LoadSeBank(int32_t group, int32_t bank, int32_t entry);
    // Loads a group-0 bank and pumps the file layer until ring 1 is idle.
    int LoadSeBankAndWait(int32_t bank, int32_t entry);
    void LoadDefaultSeBankAndWait();
    int PlaySe(int32_t cue, int32_t pitch);
    int PlaySeInBank(int32_t bank, int32_t cue, int32_t pitch);
    int PlaySeRepeatable(int32_t bank, int32_t cue, int32_t pitch);
    int QueueSeBatch(bool allowDuplicates, int32_t bank, int32_t cue, int32_t pitch);
    int StopAllSe();
    int SetSeVolumeLevel(int32_t level);
    int PlayVoice(int32_t voice, int32_t channel, int32_t startPaused);
    int StopVoice(int32_t channel);
    int ResumeVoice(int32_t channel);
    int SetVoiceVolumeLevel(int32_t level);
    // Appends to the ring of the code; -1 for an unknown code or a full ring.
    int PostCommand(int32_t code, const SoundPayload& payload);

    // Queries.
    int CountPendingCommands(int32_t code) const;
    int CountPendingInRing(int ring) const;
    int CountPendingVoiceCommands(int32_t code, int32_t channel) const;
    int IsBgmStopped() const;
    int IsBgmPlaying() const;
    int IsBgmPlayIdle() const;
    int IsSoundIdle() const;
    int IsSeBankLoadIdle() const;
    int IsAnyVoicePlaying() const;
    int IsVoicePlaying(int32_t channel) const;
    int IsVoicePlayPending(int32_t channel) const;

    // The soft reset's teardown: finish running commands, discard queued ones, stop everything.
    void Reset();
    void SetMuted(bool muted);

    // Start-up loads.
    void SetVoiceCount(int32_t count) { voiceCount_ = count; }
    void SetBgmSheet(plat::audio::CueSheet* sheet, int32_t cueCount);

    // State, for diagnostics and tests.
    int32_t VoiceCount() const { return voiceCount_; }
    int32_t BgmCueCount() const { return bgmCueCount_; }
    plat::audio::CueSheet* BgmSheet() const { return bgmSheet_; }
    int32_t BgmLevel() const { return bgmLevel_; }
    int32_t BgmSubLevel() const { return bgmSubLevel_; }
    bool IsMuted() const { return muted_ != 0; }
    const SoundCommandRing& Ring(int ring) const { return rings_[ring]; }
    const BgmChannel& Bgm() const { return bgm_; }
    const SeChannel& Se() const { return se_; }
    const VoiceChannel& Voice(int channel) const { return voices_[channel]; }
    const SeBatch& Batch(int index) const { return batches_[index]; }
    uint32_t VoiceLoadingMask() const { return voiceLoadingMask_; }
    BgmPlayer* GetBgmPlayer() const { return bgmPlayer_.get(); }

private:
    void ClearCommandState();
    // Rings, batches, the voice count and mask, and the BGM level and sub-level (4 and 4) as at start-up.
    void ClearState();
    void CloseOpenBatches();
    int PostPlayBgm(const BgmPlayPayload& play);
    void PumpUntilRingIdle(int ring);

    // Runs one ring; `ring` is its index.
    void RunRing(int ring);
    // One ring stage of the ring's current command; true when it has completed.
    bool RunRingStage(SoundCommandRing& ring);
    bool IsSameBgmRequest(const BgmPlayPayload& play) const;
    static void HandTo(SoundChannel& channel, const SoundCommand& command);
    static void Finish(SoundChannel& channel);
    // Sub-state 1 of the play and load commands: on to 2 once the stopped player reports 0; an error ends the command.
    static void WaitForStoppedPlayer(SoundChannel& channel);
    // The stop commands: done at once when the player is stopped; else `stop`, then wait for status 0 or 4.
    template <typename Stop>
    static void RunStopStage(SoundChannel& channel, Stop&& stop);

    // Channel stages.
    void RunBgmChannel();
    void RunSeChannel();
    void RunVoiceChannel(VoiceChannel& channel);
    void StartBgmPlayback(const BgmPlayPayload& play);
    void EmptySeBank(SeBank& bank);
    void LoadSeBankStage();
    void PlaySeBatch(SeBatch* batch);

    int32_t initialized_ = 0;
    SoundCommandRing rings_[kSoundRingCount];
    int32_t intakePaused_ = 0;
    SeBatch batches_[kSeBatchCount];
    int32_t voiceCount_ = 0;
    uint32_t voiceLoadingMask_ = 0;
    int32_t bgmLevel_ = 4;
    int32_t bgmSubLevel_ = 4;
    int32_t muted_ = 0;
    plat::audio::CueSheet* bgmSheet_ = nullptr;
    int32_t bgmCueCount_ = 0;

    std::unique_ptr<BgmPlayer> bgmPlayer_;
    plat::audio::Player* sePlayer_ = nullptr;
    BgmChannel bgm_;
    SeChannel se_;
    VoiceChannel voices_[kVoiceChannels];
};

// The one sound manager of the process. It exists from the first call; InitSound makes it work.
SoundManager& GetSoundManager();

// Start-up: the kit's allocator (64-byte aligned blocks), the kit at 48 kHz with a 60 Hz server step, the
// configuration file, then SoundManager::Init. The second form takes the kit's settings (tests run without a device).
void InitSound();
void InitSound(const plat::audio::InitConfig& config);
// InitSound for a run whose frames follow no clock (a lockstep run, a test's game world): no device and no decoding
// thread, and every UpdateSound mixes one frame's samples on the calling thread (SetSoundMixedPerUpdate), so that
// playbacks start, fade and end on the same frames in every run.
void InitSoundMixedPerUpdate();
// Tears the manager and the kit down. Tests only: the game never does.
void ShutdownSound();
// Reads the voice count from entry 0 of the voice archive (a blocking class-2 load).
void LoadVoiceBank();
// Loads the BGM cue sheet and its wave bank, and notes the sheet's cue count.
void LoadBgmBank();
// The soft reset's sound teardown, followed by the default SE bank's load.
void ResetSound();
// Window deactivation and activation. Muting stops voices and effects and silences all three levels; unmuting
// restores the levels of the sound options.
void SetSoundMuted(int muted);
// The SE gain of a level (level 0: silent); the movie player uses it.
float GetSeVolumeForLevel(int32_t level);
