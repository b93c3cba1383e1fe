// The audio kit's data formats: the configuration file, cue sheets and wave banks. All numbers are little-endian.
//
// Wave bank (".awb"): a table of waves followed by their bytes.
//   0   char[4]  "DAWB"
//   4   u16      version (1)
//   6   u16      reserved (0)
//   8   u32      wave count
//   12  count x { u32 offset; u32 size; }   offset from the start of the bank; every wave lies inside the bank
//   ..  the waves: each one complete WAV file (PCM 8/16/24/32-bit or float) or Ogg Vorbis file
//
// Cue sheet (".acb"): the cues, and the waves of its in-memory cues as an embedded wave bank.
//   0   char[4]  "DACB"
//   4   u16      version (1)
//   6   u16      cue count
//   8   u32      embedded bank offset (0 when none)
//   12  u32      embedded bank size (0 when none)
//   16  count x { i32 cue id; u16 wave index; u8 storage; u8 flags; }
//         storage 0: the wave is in the embedded bank, decoded whole when the sheet loads (effects);
//         storage 1: the wave is in the sheet's external wave bank file, streamed while it plays (music).
//         flags bit 0: the cue loops over its whole wave until stopped.
//   ..  the embedded wave bank (a complete wave bank, as above)
// Cues are addressed either by index (0..count-1) or by cue id (the first cue with that id).
//
// Configuration file (".acf"): the mixer's gains.
//   0   char[4]  "DACF"
//   4   u16      version (1)
//   6   u16      pool gain count
//   8   f32      master gain (0..1)
//   12  count x { i32 voice pool identifier; f32 gain (0..1); }
//
// Memory data played by a player (ExPlayer_SetData) is either an encoded clip (format code 3: one complete WAV or
// Ogg Vorbis file, as a wave bank holds them) or raw interleaved 32-bit float samples (format code 6).
#pragma once
#include <cstdint>
#include <span>

namespace plat::audio {

inline constexpr char kWaveBankMagic[4] = {'D', 'A', 'W', 'B'};
inline constexpr char kCueSheetMagic[4] = {'D', 'A', 'C', 'B'};
inline constexpr char kAcfMagic[4] = {'D', 'A', 'C', 'F'};
inline constexpr uint16_t kSoundFormatVersion = 1;

inline constexpr uint32_t kWaveBankHeaderSize = 12;
inline constexpr uint32_t kWaveBankEntrySize = 8;
inline constexpr uint32_t kCueSheetHeaderSize = 16;
inline constexpr uint32_t kCueEntrySize = 8;
inline constexpr uint32_t kAcfHeaderSize = 12;
inline constexpr uint32_t kAcfEntrySize = 8;

inline constexpr uint8_t kCueStorageMemory = 0;
inline constexpr uint8_t kCueStorageStream = 1;
inline constexpr uint8_t kCueFlagLoop = 0x01;

// Format codes of memory data.
inline constexpr int32_t kFormatEncodedClip = 3;
inline constexpr int32_t kFormatRawFloat = 6;

struct WaveRange {
    uint32_t offset = 0;
    uint32_t size = 0;
};

struct CueRecord {
    int32_t id = 0;
    uint16_t wave = 0;
    uint8_t storage = kCueStorageMemory;
    uint8_t flags = 0;
};

// Checks a wave bank's header and table against `bank` (which may be just the header and table, when the bank's
// total size is given separately) and returns its wave count, or -1 when anything is out of bounds.
int64_t ReadWaveBankCount(std::span<const uint8_t> bank, uint64_t totalSize);
// The range of wave `index` of a bank already checked by ReadWaveBankCount.
WaveRange ReadWaveRange(std::span<const uint8_t> bank, uint32_t index);

// Checks a cue sheet: header, cue table and embedded bank all inside `sheet`, storage codes known, every in-memory
// cue naming a wave of the embedded bank. Returns the cue count, or -1.
int32_t ReadCueSheetCount(std::span<const uint8_t> sheet);
CueRecord ReadCueRecord(std::span<const uint8_t> sheet, uint32_t index);
// The embedded wave bank of a checked sheet (empty when it has none).
std::span<const uint8_t> EmbeddedWaveBank(std::span<const uint8_t> sheet);

struct AcfPoolGain {
    int32_t identifier = 0;
    float gain = 1.0f;
};
inline constexpr int kMaxAcfPoolGains = 16;

struct AcfSettings {
    float masterGain = 1.0f;
    int poolGainCount = 0;
    AcfPoolGain poolGains[kMaxAcfPoolGains];
};

// Reads a configuration file; false (settings unchanged) when it is malformed, has more than kMaxAcfPoolGains
// entries or a gain outside 0..1.
bool ReadAcf(std::span<const uint8_t> bytes, AcfSettings& settings);

}  // namespace plat::audio
