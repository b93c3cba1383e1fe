// The sound manager's life cycle: start-up, the start-up loads, the per-frame update, the soft reset and muting.
#include "app/progress/game_progress.h"
#include "base/memory.h"
#include "app/files/data_file_notice.h"
#include "app/sound/sound_manager.h"
#include "base/strings.h"

using namespace plat::audio;

namespace {

constexpr std::size_t kKitBlockAlignment = 64;

// The kit frees these blocks through FreeKitBlock, so the two callbacks must stay a matching pair
// of aligned calls.
void* AllocateKitBlock(void* /*object*/, uint32_t size) { return AlignedAlloc(size, kKitBlockAlignment); }

void FreeKitBlock(void* /*object*/, void* block) { AlignedFree(block); }

// The BGM cue sheet's voices: 2 voices of up to 2 channels at up to 96 kHz, streaming.
constexpr StandardVoicePoolConfig kBgmCuePool{kBgmCuePoolId, 2, 2, 96000, true};
// User music: 1 voice of 32-bit float stereo at 48 kHz.
constexpr RawPcmVoicePoolConfig kUserMusicPool{kUserMusicPoolId, 1, 2, 48000};
// Effects: 8 voices of up to 2 channels at up to 96 kHz.
constexpr StandardVoicePoolConfig kSePool{kSePoolId, 8, 2, 96000, false};
// Voices: 2 voices of 1 channel at up to 96 kHz.
constexpr StandardVoicePoolConfig kVoicePool{kVoicePoolId, 2, 1, 96000, false};

// Sees only the commands the rings are carrying out now; commands still waiting in a ring are seen
// by IsAnyRingQueued, so a caller that wants full silence checks both.
bool IsAnyRingBusy(const SoundManager& manager) {
    for (int ring = 0; ring < kSoundRingCount; ++ring) {
        if (manager.Ring(ring).busy != 0) return true;
    }
    return false;
}

bool IsAnyRingQueued(const SoundManager& manager) {
    for (int ring = 0; ring < kSoundRingCount; ++ring) {
        if (manager.Ring(ring).Count() != 0) return true;
    }
    return false;
}

}  // namespace

SoundManager::SoundManager() = default;
SoundManager::~SoundManager() = default;

// Replaces the rings whole, including the command each is carrying out, but leaves the channels
// alone. Reset therefore waits until no ring is busy before it calls this.
void SoundManager::ClearCommandState() {
    for (SoundCommandRing& ring : rings_) ring = SoundCommandRing{};
    intakePaused_ = 0;
    for (SeBatch& batch : batches_) batch = SeBatch{};
}

void SoundManager::ClearState() {
    ClearCommandState();
    voiceCount_ = 0;
    voiceLoadingMask_ = 0;
    bgmLevel_ = 4;
    bgmSubLevel_ = 4;
}

void SoundManager::Init() {
    if (initialized_ != 0) return;
    ExVoicePool_AllocateStandardVoicePool(kBgmCuePool);
    ExVoicePool_AllocateRawPcmVoicePool(kUserMusicPool);
    ExVoicePool_AllocateStandardVoicePool(kSePool);
    ExVoicePool_AllocateStandardVoicePool(kVoicePool);

    bgmPlayer_ = BgmPlayer::Create();
    ExPlayer_SetVoicePoolIdentifier(bgmPlayer_->CuePlayer(), kBgmCuePoolId);
    ExPlayer_SetVoicePoolIdentifier(bgmPlayer_->FilePlayer(), kUserMusicPoolId);
    ExPlayer_AttachFader(bgmPlayer_->CuePlayer());
    bgmPlayer_->SetFadeOutTime(-1);
    bgm_ = BgmChannel{};

    sePlayer_ = ExPlayer_Create();
    ExPlayer_SetVoicePoolIdentifier(sePlayer_, kSePoolId);
    // The pointer is taken out before se_ is replaced, so a block that already exists is reused
    // instead of lost.
    uint8_t* bankMemory = se_.bankMemory;
    if (bankMemory == nullptr) bankMemory = static_cast<uint8_t*>(AlignedAlloc16(kSeBankMemorySize));
    se_ = SeChannel{};
    se_.bankMemory = bankMemory;
    if (bankMemory != nullptr) {
        for (int group = 0; group < kSeBankGroupCount; ++group) {
            // The offset restarts at 0 for each group, so the two groups overlay the same block
            // and cannot both be resident. Group 0 puts bank 1 at 2679808; group 1 puts bank 1 at
            // 319488 and bank 2 at 319488 + 65536 = 385024. Entries past a group's bank count keep
            // null memory and capacity 0.
            uint32_t offset = 0;
            for (int b = 0; b < kSeGroupBankCounts[group]; ++b) {
                se_.banks[group][b].memory = bankMemory + offset;
                se_.banks[group][b].capacity = kSeBankCapacities[group][b];
                offset += kSeBankCapacities[group][b];
            }
        }
    }

    for (int channel = 0; channel < kVoiceChannels; ++channel) {
        VoiceChannel& voice = voices_[channel];
        uint8_t* buffer = voice.buffer;
        if (buffer == nullptr) buffer = static_cast<uint8_t*>(AlignedAlloc16(kVoiceBufferSize));
        voice = VoiceChannel{};
        voice.number = channel;
        voice.buffer = buffer;
        voice.player = ExPlayer_Create();
        ExPlayer_SetVoicePoolIdentifier(voice.player, kVoicePoolId);
    }

    ClearState();
    initialized_ = 1;
}

void SoundManager::Shutdown() {
    if (initialized_ != 0) {
        // A bank or voice still loading writes into memory that is about to go.
        bool loading = se_.code == kSoundLoadSeBank && se_.subState == 3;
        for (const VoiceChannel& voice : voices_) {
            loading = loading || (voice.code == kSoundPlayVoice && voice.subState == 3);
        }
        // Cleared before the wait, because the file layer's blocking waits run UpdateSound, which
        // enters ExecuteCommands while the teardown is under way.
        initialized_ = 0;
        if (loading) WaitSoundLoads();
        // The banks are emptied while their memory still exists; the block itself is freed only
        // further down.
        for (auto& group : se_.banks) {
            for (SeBank& bank : group) EmptySeBank(bank);
        }
        ExAcb_Release(bgmSheet_);
        bgmPlayer_.reset();
        ExPlayer_Destroy(sePlayer_);
        for (VoiceChannel& voice : voices_) ExPlayer_Destroy(voice.player);
    }
    // From here on the code runs even when Init never did. Replacing the channels also drops the
    // freed pointers, which makes a later Init allocate new memory. The mute flag needs its own
    // line because ClearState does not touch it.
    AlignedFree(se_.bankMemory);
    for (VoiceChannel& voice : voices_) {
        AlignedFree(voice.buffer);
        voice = VoiceChannel{};
    }
    se_ = SeChannel{};
    bgm_ = BgmChannel{};
    sePlayer_ = nullptr;
    bgmSheet_ = nullptr;
    bgmCueCount_ = 0;
    ClearState();
    muted_ = 0;
}

// The manager owns the sheet it is given and releases the previous one. Passing the current sheet
// again releases nothing, and a null sheet forces the cue count to 0.
void SoundManager::SetBgmSheet(CueSheet* sheet, int32_t cueCount) {
    if (bgmSheet_ != nullptr && bgmSheet_ != sheet) ExAcb_Release(bgmSheet_);
    bgmSheet_ = sheet;
    bgmCueCount_ = sheet != nullptr ? cueCount : 0;
}

void SoundManager::Reset() {
    if (initialized_ == 0) {
        ClearCommandState();
        return;
    }
    // With the intake paused, the pumping below lets running commands finish without new ones
    // being taken from the rings.
    intakePaused_ = 1;
    while (IsAnyRingBusy(*this)) PumpFileLoadOnce();
    ClearCommandState();  // discards queued commands, frees every batch and resumes the intake

    // These stops are ordinary commands, posted to rings that were just emptied, so none is
    // refused for lack of room. Fade index 0 gives the BGM 500 ms to fade. The waits below first
    // let the rings drain, then let the last commands taken finish.
    StopBgm(0);
    StopAllSe();
    StopVoice(0);
    StopVoice(1);
    while (IsAnyRingQueued(*this)) PumpFileLoadOnce();
    while (IsAnyRingBusy(*this)) PumpFileLoadOnce();
    // ClearCommandState leaves this mask alone. The voice count, the BGM levels, the cue sheet and
    // the mute flag are kept across a reset.
    voiceLoadingMask_ = 0;
}

void SoundManager::SetMuted(bool muted) {
    // A repeated request returns here, so it posts no second set of stops or gains.
    if ((muted ? 1 : 0) == muted_) return;
    muted_ = muted ? 1 : 0;
    if (muted) {
        StopVoice(0);
        StopVoice(1);
        StopAllSe();
        SetVoiceVolumeLevel(0);
        SetSeVolumeLevel(0);
        SetBgmVolumeLevel(0);  // the BGM plays on, silently
        return;
    }
    // The stored options are one lower than the manager's levels: a stored SE level of 4 becomes
    // level 5, a gain of 0.5, and a stored voice level of 0 becomes level 1, which is silent.
    // Voices and effects stopped by muting are not started again.
    const SystemProgress& options = GetSystemProgress();
    SetVoiceVolumeLevel(options.voiceLevel + 1);
    SetSeVolumeLevel(options.seLevel + 1);
    SetBgmVolumeLevel(options.bgmLevel + 1);
}

// ---- Free functions ----

namespace {

// Set: UpdateSound mixes one frame's samples itself (a run without a device whose frames follow no clock).
bool g_mixedPerUpdate = false;
// Holds one 60th of a second: at 48 kHz that is 800 samples per channel, in step with the 60 Hz
// server rate set in InitSound.
float g_updateMix[kOutputRate / 60 * kOutputChannels] = {};

}  // namespace

void InitSound() { InitSound(InitConfig{}); }

void InitSound(const InitConfig& config) {
    // Registered before the kit starts, so that its blocks come from this pair from the beginning.
    Ex_SetUserAllocator(&AllocateKitBlock, &FreeKitBlock, nullptr);
    InitConfig settings = config;
    // The rate and the server step override whatever the caller's settings hold; the other
    // settings pass through.
    settings.outputRate = kOutputRate;
    settings.serverFrequency = 60.0f;
    Ex_Initialize(settings);
    if (Ex_IsInitialized() && !Ex_RegisterAcfFile(kSoundAcfFile)) {
        NoteRefusedDataFile(kSoundAcfFile, "not a valid sound configuration (the mixer keeps its default gains)");
    }
    GetSoundManager().Init();
}

void InitSoundMixedPerUpdate() {
    InitConfig config;
    config.openDevice = false;
    config.decodeThread = false;
    InitSound(config);
    g_mixedPerUpdate = true;
}

void ShutdownSound() {
    // Switched off first, because Shutdown may wait for loads and those waits run UpdateSound. The
    // manager then gives up its players and sheets while the kit still runs, and the allocator
    // goes last so that the kit can free its blocks through it.
    g_mixedPerUpdate = false;
    GetSoundManager().Shutdown();
    Ex_Finalize();
    Ex_SetUserAllocator(nullptr, nullptr, nullptr);
}

void LoadVoiceBank() {
    LoadResult result;
    while (StartSoundLoadByIndex(kVoiceArchiveFile, 0, &result, kLoadMemoryRegistered, {}) != 0) PumpFileLoadOnce();
    // The load writes into a local variable, so it has to finish before this function returns.
    WaitSoundLoads();
    uint16_t count = 0;
    if (result.buffer != nullptr && result.size >= 2) {
        // The count is little-endian: bytes 0x2C, 0x01 give 300. A failed load or one shorter than
        // 2 bytes leaves it at 0.
        count = static_cast<uint16_t>(result.buffer[0] | (result.buffer[1] << 8));
    }
    GetSoundManager().SetVoiceCount(count);
    FreeLoadResult(&result);
}

void LoadBgmBank() {
    // The platform-information record is never filled, so its content-variant flag reads 0: BGM_002.
    PlatformInfo info;
    ClearPlatformInfo(info);
    const int variant = GetContentVariantFlag(info) == 1 ? 0 : 1;
    CueSheet* sheet = ExAcb_LoadAcbFile(kBgmCueSheetFiles[variant], kBgmWaveBankFiles[variant]);
    // Cut to 16 bits; SetBgmSheet ignores the number when the sheet is null.
    const auto cueCount = static_cast<uint16_t>(ExAcb_GetNumCues(sheet));
    GetSoundManager().SetBgmSheet(sheet, cueCount);
}

void SetSoundMixedPerUpdate(bool on) { g_mixedPerUpdate = on; }

void UpdateSound() {
    // Commands run before the kit's own step, so what they start or stop is already in place when
    // that step and the mix follow.
    GetSoundManager().ExecuteCommands();
    Ex_ExecuteMain();
    if (g_mixedPerUpdate) MixInto(g_updateMix);
}

void ResetSound() {
    SoundManager& manager = GetSoundManager();
    manager.Reset();
    // Must follow Reset, which would otherwise discard the load command; it blocks until the SE
    // ring is idle.
    manager.LoadDefaultSeBankAndWait();
}

void SetSoundMuted(int muted) { GetSoundManager().SetMuted(muted != 0); }
