// Writes cue sheets (".acb"): the cue table and, for in-memory cues, an embedded wave bank.
#pragma once
#include "platform/audio/sound_format.h"

#include <cstdint>
#include <vector>

namespace contentkit {

using CueEntry = plat::audio::CueRecord;

// `embeddedWaves` are the waves of the cues stored in memory (wave index = position); empty for a sheet whose
// cues all stream from an external wave bank.
std::vector<uint8_t> BuildCueSheet(const std::vector<CueEntry>& cues,
                                   const std::vector<std::vector<uint8_t>>& embeddedWaves);

}  // namespace contentkit
