// The sound manager's fixed numbers: command codes and their rings, level-to-gain tables, fade times, voice pools,
// and the layout of the SE bank memory.
#pragma once
#include <cstdint>

// Command codes. Each code belongs to one ring: 0 BGM, 1 SE, 2 voice.
enum SoundCommandCode : int32_t {
    kSoundPlayBgm = 0,
    kSoundStopBgm = 1,
    kSoundPauseBgm = 2,
    kSoundResumeBgm = 3,
    kSoundSetBgmGains = 4,
    kSoundLoadSeBank = 5,
    kSoundPlaySeBatch = 6,
    kSoundStopAllSe = 7,
    kSoundSetSeGain = 8,
    kSoundPlayVoice = 9,
    kSoundStopVoice = 10,
    kSoundPauseVoice = 11,
    kSoundResumeVoice = 12,
    kSoundSetVoiceGain = 13,
};
inline constexpr int kSoundCommandCodeCount = 14;

inline constexpr int kSoundRingBgm = 0;
inline constexpr int kSoundRingSe = 1;
inline constexpr int kSoundRingVoice = 2;
inline constexpr int kSoundRingCount = 3;
// One slot always stays empty, so a ring holds at most kSoundRingCapacity commands.
inline constexpr int kSoundRingSlots = 25;
inline constexpr int kSoundRingCapacity = kSoundRingSlots - 1;

// chains: when the command completes, the next command of its ring is taken in the same frame.
// perPlayer: the payload names a voice channel.
struct SoundCommandInfo {
    int8_t ring;
    uint8_t chains;
    uint8_t perPlayer;
};
inline constexpr SoundCommandInfo kSoundCommandTable[kSoundCommandCodeCount] = {
    {kSoundRingBgm, 0, 0},   {kSoundRingBgm, 0, 0},   {kSoundRingBgm, 1, 0},   {kSoundRingBgm, 1, 0},
    {kSoundRingBgm, 1, 0},   {kSoundRingSe, 0, 0},    {kSoundRingSe, 1, 0},    {kSoundRingSe, 1, 0},
    {kSoundRingSe, 1, 0},    {kSoundRingVoice, 0, 1}, {kSoundRingVoice, 0, 1}, {kSoundRingVoice, 1, 1},
    {kSoundRingVoice, 1, 1}, {kSoundRingVoice, 1, 0},
};

// Player statuses as the channels read them.
inline constexpr int32_t kSoundStatusStopped = 0;
inline constexpr int32_t kSoundStatusPreparing = 1;
inline constexpr int32_t kSoundStatusPlaying = 2;
inline constexpr int32_t kSoundStatusPlayEnd = 3;
inline constexpr int32_t kSoundStatusError = 4;

// Gains by level, indexed by the level. BGM level L gives the cue player 0.1 x L.
inline constexpr float kBgmLevelGains[11] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
// BGM sub-level S (1..10) gives the file player entry S - 1: 0.1..0.5 x 0.68, 0.6 x 0.8, 0.7 x 0.85, 0.8 x 0.9,
// 0.9 x 0.95, 1.0.
inline constexpr float kBgmSubLevelGains[10] = {0.068f, 0.136f, 0.204f, 0.272f, 0.34f,
                                                0.48f,  0.595f, 0.72f,  0.855f, 1.0f};
// SE level L gives 0.1 x L; level 0 is silent.
inline constexpr float kSeLevelGains[11] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
// Voice level L (1..10) gives entry L - 1: level 1 is silent, levels 2..10 give 0.1 x L x 0.85.
inline constexpr float kVoiceLevelGains[10] = {0.0f,  0.17f, 0.255f, 0.34f,  0.425f,
                                               0.51f, 0.595f, 0.68f, 0.765f, 0.85f};
inline constexpr int kSoundLevelMin = 1;
inline constexpr int kSoundLevelMax = 10;

// Fade-out times of StopBgm by fade index.
inline constexpr int32_t kBgmFadeOutMs[4] = {500, 1000, 3000, 500};
inline constexpr int kBgmFadeCount = 4;

// Voice-pool identifiers.
inline constexpr int32_t kBgmCuePoolId = 1;
inline constexpr int32_t kSePoolId = 2;
inline constexpr int32_t kVoicePoolId = 3;
inline constexpr int32_t kUserMusicPoolId = 4;

// Format of the voice data: an encoded clip, one channel, 48 kHz.
inline constexpr int32_t kVoiceFormatCode = 3;
inline constexpr int32_t kVoiceChannelCount = 1;
inline constexpr int32_t kVoiceSamplingRate = 48000;
inline constexpr uint32_t kVoiceBufferSize = 262144;
inline constexpr int kVoiceChannels = 2;

// SE banks. The bank memory is laid out in one of two groups; a group's banks follow one another from the start of
// the block, and group 1's banks fill it exactly.
inline constexpr uint32_t kSeBankMemorySize = 6642688;
inline constexpr int kSeBankGroupCount = 2;
inline constexpr int kSeBanksPerGroup = 7;
inline constexpr int kSeGroupBankCounts[kSeBankGroupCount] = {2, 7};
inline constexpr uint32_t kSeBankCapacities[kSeBankGroupCount][kSeBanksPerGroup] = {
    {2679808, 362496},
    {319488, 65536, 65536, 1571840, 1571840, 1571840, 1476608},
};

inline constexpr uint32_t SumSeGroupCapacities(int group) {
    uint32_t total = 0;
    for (int b = 0; b < kSeGroupBankCounts[group]; ++b) total += kSeBankCapacities[group][b];
    return total;
}
static_assert(SumSeGroupCapacities(0) <= kSeBankMemorySize);
static_assert(SumSeGroupCapacities(1) == kSeBankMemorySize);

// SE batches: the effects requested in one frame.
inline constexpr int kSeBatchCount = 8;
inline constexpr int kSeBatchSlots = 8;
inline constexpr int kSePitchMin = -24;  // semitones
inline constexpr int kSePitchMax = 12;
