// The sound manager's two archives: the SE archive (entry n is the in-memory cue sheet of an SE bank, with the cue
// count the SE cue-count table gives for n) and the voice archive (entry 0 the voice count, entry n + 1 voice n).
#pragma once
#include "contentkit/archive_writer.h"
#include "contentkit/demo.h"
#include "contentkit/sound_content.h"

#include <iterator>
#include <string>

namespace contentkit {

// The archives under the game data folder.
inline constexpr const char* kSeArchivePath = "DATA/SOUND/SePackNox001Win.cpk";
inline constexpr const char* kVoiceArchivePath = "DATA/SOUND/TalkRaskelWin.cpk";
// Voices 0 up to the last effect-voice cue.
inline constexpr int kDemoVoiceCount = kDemoEffectVoiceCues[std::size(kDemoEffectVoiceCues) - 1] + 1;

// One entry for every non-zero row of the SE cue-count table. The entries of kDemoSeBanks hold a distinct effect
// per cue; the others share a few short blips between their cues, which keeps the archive small.
ArchiveWriter BuildSeArchive();
// A small SE bank entry: `cueCount` cues over at most three short blips.
std::vector<uint8_t> BuildCompactSeBankEntry(int cueCount, uint32_t seed);
ArchiveWriter BuildVoiceArchive(int voiceCount);

// Writes both archives of the demo set.
bool WriteDemoSoundArchives(const DemoOptions& options, std::string& error);

}  // namespace contentkit
