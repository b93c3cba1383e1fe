/*
 * Assembles a cue sheet in memory: header, fixed-size cue records, then the optional wave bank.
 */
#include "contentkit/cue_sheet_writer.h"

#include "contentkit/sound_bytes.h"
#include "contentkit/wave_bank_writer.h"

namespace contentkit {

std::vector<uint8_t> BuildCueSheet(const std::vector<CueEntry>& cues,
                                   const std::vector<std::vector<uint8_t>>& embeddedWaves) {
    using namespace plat::audio;
    // Built before anything is written, because the header ahead of it states its size.
    const std::vector<uint8_t> bank = embeddedWaves.empty() ? std::vector<uint8_t>{} : BuildWaveBank(embeddedWaves);
    const auto bankOffset = static_cast<uint32_t>(kCueSheetHeaderSize + cues.size() * kCueEntrySize);
    std::vector<uint8_t> out;
    PutSoundTag(out, kCueSheetMagic);
    PutSoundU16(out, kSoundFormatVersion);
    PutSoundU16(out, static_cast<uint16_t>(cues.size()));
    // Without embedded waves both offset and size are 0; otherwise the bank starts right after the
    // last cue record, so each record written below must take exactly kCueEntrySize bytes.
    PutSoundU32(out, bank.empty() ? 0 : bankOffset);
    PutSoundU32(out, static_cast<uint32_t>(bank.size()));
    for (const CueEntry& cue : cues) {
        PutSoundU32(out, static_cast<uint32_t>(cue.id));
        PutSoundU16(out, cue.wave);
        PutSoundU8(out, cue.storage);
        PutSoundU8(out, cue.flags);
    }
    PutSoundBytes(out, bank);
    return out;
}

}  // namespace contentkit
