/*
 * Checks and decodes three little-endian formats: wave banks, cue sheets and the gain
 * configuration. For banks and sheets, a Count function checks the whole table once and returns
 * the number of entries; ReadWaveRange, ReadCueRecord and EmbeddedWaveBank then compute positions
 * with no checks of their own, so they need that check to have succeeded and an index below the
 * count. ReadCueSheetCount applies the bank check to an embedded bank too. ReadAcf checks and
 * decodes in one pass.
 */
#include "platform/audio/sound_format.h"

#include "base/byte_reader.h"

#include <cmath>
#include <cstring>

namespace plat::audio {

namespace {

bool HasMagic(std::span<const uint8_t> bytes, const char (&magic)[4]) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), magic, 4) == 0;
}

bool IsUnitGain(float gain) { return std::isfinite(gain) && gain >= 0.0f && gain <= 1.0f; }

}  // namespace

int64_t ReadWaveBankCount(std::span<const uint8_t> bank, uint64_t totalSize) {
    ByteReader in(bank, "wave bank");
    if (bank.size() < kWaveBankHeaderSize || !HasMagic(bank, kWaveBankMagic)) return -1;
    if (in.U16At(4) != kSoundFormatVersion) return -1;
    const uint64_t count = in.U32At(8);
    // In 64 bits even the largest 32-bit count cannot wrap the product. Three waves give 12 + 3 *
    // 8 = 36.
    const uint64_t tableEnd = kWaveBankHeaderSize + count * kWaveBankEntrySize;
    if (tableEnd > bank.size() || tableEnd > totalSize) return -1;
    for (uint64_t i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(kWaveBankHeaderSize + i * kWaveBankEntrySize);
        const uint64_t offset = in.U32At(at);
        const uint64_t size = in.U32At(at + 4);
        // A wave may not reach into the table but may end exactly at the total. With one entry the
        // table ends at 20, so for a total of 120, offset 20 with size 100 passes and size 101
        // fails.
        if (offset < tableEnd || offset + size > totalSize) return -1;
    }
    return static_cast<int64_t>(count);
}

WaveRange ReadWaveRange(std::span<const uint8_t> bank, uint32_t index) {
    ByteReader in(bank, "wave bank");
    const std::size_t at = kWaveBankHeaderSize + static_cast<std::size_t>(index) * kWaveBankEntrySize;
    return {in.U32At(at), in.U32At(at + 4)};
}

int32_t ReadCueSheetCount(std::span<const uint8_t> sheet) {
    ByteReader in(sheet, "cue sheet");
    if (sheet.size() < kCueSheetHeaderSize || !HasMagic(sheet, kCueSheetMagic)) return -1;
    if (in.U16At(4) != kSoundFormatVersion) return -1;
    const uint32_t count = in.U16At(6);
    const uint64_t tableEnd = kCueSheetHeaderSize + static_cast<uint64_t>(count) * kCueEntrySize;
    if (tableEnd > sheet.size()) return -1;
    const uint64_t bankOffset = in.U32At(8);
    const uint64_t bankSize = in.U32At(12);
    int64_t embeddedWaves = 0;
    // Without a bank embeddedWaves stays 0, so the loop below refuses every in-memory cue.
    if (bankSize != 0) {
        if (bankOffset < tableEnd || bankOffset + bankSize > sheet.size()) return -1;
        // Wave offsets count from the bank's own start, hence the subspan.
        embeddedWaves = ReadWaveBankCount(sheet.subspan(static_cast<std::size_t>(bankOffset),
                                                        static_cast<std::size_t>(bankSize)),
                                          bankSize);
        if (embeddedWaves < 0) return -1;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const CueRecord cue = ReadCueRecord(sheet, i);
        // Only an in-memory cue has its wave index checked; a streamed cue's wave lies in the
        // external bank, which is not at hand here.
        if (cue.storage == kCueStorageMemory) {
            if (cue.wave >= embeddedWaves) return -1;
        } else if (cue.storage != kCueStorageStream) {
            return -1;
        }
    }
    return static_cast<int32_t>(count);
}

CueRecord ReadCueRecord(std::span<const uint8_t> sheet, uint32_t index) {
    ByteReader in(sheet, "cue sheet");
    const std::size_t at = kCueSheetHeaderSize + static_cast<std::size_t>(index) * kCueEntrySize;
    CueRecord cue;
    cue.id = static_cast<int32_t>(in.U32At(at));
    cue.wave = in.U16At(at + 4);
    cue.storage = in.U8At(at + 6);
    cue.flags = in.U8At(at + 7);
    return cue;
}

std::span<const uint8_t> EmbeddedWaveBank(std::span<const uint8_t> sheet) {
    ByteReader in(sheet, "cue sheet");
    const uint32_t size = in.U32At(12);
    if (size == 0) return {};
    // A view into `sheet`, not a copy: it is valid only as long as the sheet's bytes are.
    return sheet.subspan(in.U32At(8), size);
}

bool ReadAcf(std::span<const uint8_t> bytes, AcfSettings& settings) {
    ByteReader in(bytes, "ACF settings");
    if (bytes.size() < kAcfHeaderSize || !HasMagic(bytes, kAcfMagic)) return false;
    if (in.U16At(4) != kSoundFormatVersion) return false;
    const uint32_t count = in.U16At(6);
    if (count > kMaxAcfPoolGains) return false;
    if (kAcfHeaderSize + static_cast<std::size_t>(count) * kAcfEntrySize > bytes.size()) return false;
    AcfSettings read;
    read.masterGain = in.F32At(8);
    if (!IsUnitGain(read.masterGain)) return false;
    read.poolGainCount = static_cast<int>(count);
    for (uint32_t i = 0; i < count; ++i) {
        const std::size_t at = kAcfHeaderSize + static_cast<std::size_t>(i) * kAcfEntrySize;
        read.poolGains[i].identifier = static_cast<int32_t>(in.U32At(at));
        read.poolGains[i].gain = in.F32At(at + 4);
        if (!IsUnitGain(read.poolGains[i].gain)) return false;
    }
    // Assigned only once every gain has passed, so a failure cannot leave a half-read result.
    // Entries past poolGainCount are reset to their defaults.
    settings = read;
    return true;
}

}  // namespace plat::audio
