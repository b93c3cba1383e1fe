/*
 * Lays out a wave bank as header, table of offsets and sizes, then the waves end to end without
 * padding.
 */
#include "contentkit/wave_bank_writer.h"

#include "contentkit/sound_bytes.h"
#include "platform/audio/sound_format.h"

namespace contentkit {

std::vector<uint8_t> BuildWaveBank(const std::vector<std::vector<uint8_t>>& waves) {
    using namespace plat::audio;
    std::vector<uint8_t> out;
    PutSoundTag(out, kWaveBankMagic);
    PutSoundU16(out, kSoundFormatVersion);
    PutSoundU16(out, 0);
    PutSoundU32(out, static_cast<uint32_t>(waves.size()));
    // The first wave starts behind the whole table. With waves of 100 and 50 bytes the second
    // offset is the first plus 100.
    auto offset = static_cast<uint32_t>(kWaveBankHeaderSize + waves.size() * kWaveBankEntrySize);
    for (const auto& wave : waves) {
        PutSoundU32(out, offset);
        PutSoundU32(out, static_cast<uint32_t>(wave.size()));
        offset += static_cast<uint32_t>(wave.size());
    }
    // The bytes must follow in table order, or the offsets point at the wrong waves.
    for (const auto& wave : waves) PutSoundBytes(out, wave);
    return out;
}

}  // namespace contentkit
