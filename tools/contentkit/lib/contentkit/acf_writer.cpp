/*
 * Serialises the audio gains in one pass: tag, version, pair count, master gain, then an
 * identifier and gain per pool in the order given.
 */
#include "contentkit/acf_writer.h"

#include "contentkit/sound_bytes.h"

namespace contentkit {

std::vector<uint8_t> BuildAcf(float masterGain, const std::vector<plat::audio::AcfPoolGain>& poolGains) {
    using namespace plat::audio;
    std::vector<uint8_t> out;
    PutSoundTag(out, kAcfMagic);
    PutSoundU16(out, kSoundFormatVersion);
    // The count has 16 bits, so the list must not exceed 65535 pools.
    PutSoundU16(out, static_cast<uint16_t>(poolGains.size()));
    PutSoundF32(out, masterGain);
    for (const AcfPoolGain& entry : poolGains) {
        PutSoundU32(out, static_cast<uint32_t>(entry.identifier));
        PutSoundF32(out, entry.gain);
    }
    return out;
}

}  // namespace contentkit
