// The game's sound content, generated from tones and clicks: the audio configuration file, the BGM cue sheet
// with its streamed wave bank, the entries of the SE archive (in-memory cue sheets) and of the voice archive.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace contentkit {

// Loose files under the game data folder.
inline constexpr const char* kSoundAcfPath = "DATA/SOUND/SoundAcfRaskelWin.acf";
inline constexpr const char* kBgmSheetPaths[2] = {"DATA/SOUND/BGM_001.acb", "DATA/SOUND/BGM_002.acb"};
inline constexpr const char* kBgmBankPaths[2] = {"DATA/SOUND/BGM_001.awb", "DATA/SOUND/BGM_002.awb"};

// Voice-pool identifiers the game's players use (BGM cues, effects, voices, user music).
inline constexpr int32_t kBgmPoolId = 1;
inline constexpr int32_t kSePoolId = 2;
inline constexpr int32_t kVoicePoolId = 3;
inline constexpr int32_t kUserMusicPoolId = 4;

std::vector<uint8_t> BuildSoundAcf();

// The demo BGM bank has a cue for every row of the BGM table.
inline constexpr int kDemoBgmCueCount = 131;
// Distinct pieces behind the demo cues: cue n plays piece n % 8.
inline constexpr int kDemoBgmPieceCount = 8;

// A BGM cue sheet whose cues (ids 0..cueCount-1) stream from the wave bank and loop. Cue n plays piece n % pieces
// (0: a piece for every cue).
struct BgmBank {
    std::vector<uint8_t> sheet;
    std::vector<uint8_t> waves;
};
BgmBank BuildBgmBank(int cueCount, double secondsPerCue, int pieces = 0);

// One entry of the SE archive: an in-memory cue sheet of `cueCount` short effects (cue index = effect number).
std::vector<uint8_t> BuildSeBankEntry(int cueCount, uint32_t seed);

// SE archive entries this kit builds, with their cue counts; entry 600 is the default bank.
struct SeBankParams {
    int entry;
    int cues;
};
inline constexpr SeBankParams kDemoSeBanks[] = {{0, 9}, {100, 18}, {600, 74}};
inline constexpr int kDefaultSeBankEntry = 600;

// The voice archive's entries: entry 0 begins with the voice count (u16), entry n + 1 is voice n, a mono
// 48 kHz clip of at most kMaxVoiceBytes bytes. Voice numbers index the archive directly, so the cues that the event
// scripts' effect voices name (kDemoEffectVoiceCues) are voices of their own: voices 0 to kDemoSpokenVoices - 1 and
// those cues speak, every other voice is a millisecond of silence. The spoken voices take in the battle quotes' lines
// (voices 4 to 15, one a line of the four quote sets).
inline constexpr std::size_t kMaxVoiceBytes = 262144;
inline constexpr int kDemoSpokenVoices = 16;
inline constexpr int kDemoEffectVoiceCues[] = {3357, 6216, 6217};
std::vector<std::vector<uint8_t>> BuildVoiceEntries(int voiceCount);

// Writes the loose sound files (configuration, BGM sheets and banks) under `outputDir`.
bool WriteDemoSound(const std::string& outputDir, std::string& error);

}  // namespace contentkit
