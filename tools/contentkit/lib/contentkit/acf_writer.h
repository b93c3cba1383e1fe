// Writes the audio configuration file (".acf"): the master gain and gains by voice pool.
#pragma once
#include "platform/audio/sound_format.h"

#include <cstdint>
#include <vector>

namespace contentkit {

std::vector<uint8_t> BuildAcf(float masterGain, const std::vector<plat::audio::AcfPoolGain>& poolGains);

}  // namespace contentkit
