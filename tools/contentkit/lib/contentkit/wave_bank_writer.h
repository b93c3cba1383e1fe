// Writes wave banks (".awb", and the bank embedded in a cue sheet): a table of waves and their bytes.
#pragma once
#include <cstdint>
#include <vector>

namespace contentkit {

// Each wave is one complete WAV or Ogg Vorbis file.
std::vector<uint8_t> BuildWaveBank(const std::vector<std::vector<uint8_t>>& waves);

}  // namespace contentkit
