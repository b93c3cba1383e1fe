// The cue-sheet, wave-bank and configuration readers against damaged files.
#include "contentkit/acf_writer.h"
#include "contentkit/cue_sheet_writer.h"
#include "contentkit/wave_bank_writer.h"
#include "contentkit/wave_writer.h"
#include "platform/audio/audio_decoder.h"
#include "platform/audio/audio_kit.h"
#include "platform/audio/sound_format.h"
#include "support/audio_signal.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace plat::audio;
namespace ck = contentkit;
using Bytes = std::vector<uint8_t>;

// Writes v lowest byte first whatever the byte order of the host, matching the little-endian
// fields of the formats. PokeU32(b, 8, 20) leaves 14 00 00 00 at bytes 8 to 11. Four bytes must
// exist from `at` on, as the index is not checked.
void PokeU32(Bytes& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void PokeU16(Bytes& b, std::size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Two in-memory cues over a two-wave embedded bank. The bank starts after the 2-cue table, at 32.
Bytes ValidSheet() {
    // One short mono wave serves for both entries of the bank, so the cues differ in id, wave
    // index and flags but not in sound.
    const Bytes wave = ck::EncodeWav(ck::MakeSine(500, 0.5, 64, 48000, 1));
    // A cue is given as id, wave index, storage, flags. The second one has values that differ from
    // the first in three fields, so a reader that mixes up records or fields shows in
    // ValidSheetReadsBack.
    return ck::BuildCueSheet({{5, 0, kCueStorageMemory, 0}, {6, 1, kCueStorageMemory, kCueFlagLoop}}, {wave, wave});
}

TEST(SoundFormat, ValidSheetReadsBack) {
    const Bytes sheet = ValidSheet();
    // Fatal on purpose: the next line reads record 1, which exists only when the count is at least
    // two.
    ASSERT_EQ(ReadCueSheetCount(sheet), 2);
    const CueRecord cue = ReadCueRecord(sheet, 1);
    EXPECT_EQ(cue.id, 6);
    EXPECT_EQ(cue.wave, 1);
    EXPECT_EQ(cue.flags, kCueFlagLoop);
    EXPECT_EQ(ReadWaveBankCount(EmbeddedWaveBank(sheet), EmbeddedWaveBank(sheet).size()), 2);
}

TEST(SoundFormat, DamagedSheetsAreRefused) {
    const std::size_t bank = 32;  // header 16 + 2 cues x 8
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
    };
    // Each case makes one change to a valid sheet, so a refusal points at one rule. The sheet
    // header holds the cue count at 6, the bank offset at 8 and the bank size at 12; the bank
    // holds its wave count at +8 and the first wave's offset and size at +12 and +16. Offset
    // 0xFFFFFFF0 plus the bank size passes 2^32, so a check that adds in 32 bits would see a small
    // end. Cue 1 has its wave index at 16 + 8 + 4 = 28, and 2 is one past the last wave.
    const Case cases[] = {
        {"magic", [](Bytes& b) { b[0] = 'X'; }},
        {"version", [](Bytes& b) { PokeU16(b, 4, 2); }},
        {"cue count past the end", [](Bytes& b) { PokeU16(b, 6, 0xFFFF); }},
        {"bank offset inside the cue table", [&](Bytes& b) { PokeU32(b, 8, 20); }},
        {"bank past the end", [&](Bytes& b) { PokeU32(b, 12, static_cast<uint32_t>(b.size())); }},
        {"bank offset wraps", [&](Bytes& b) { PokeU32(b, 8, 0xFFFFFFF0u); }},
        {"wave count past the bank", [&](Bytes& b) { PokeU32(b, bank + 8, 1000000); }},
        {"wave offset past the bank", [&](Bytes& b) { PokeU32(b, bank + 12, 0xFFFFFF00u); }},
        {"wave size past the bank", [&](Bytes& b) { PokeU32(b, bank + 16, 0x7FFFFFFFu); }},
        {"wave inside the table", [&](Bytes& b) { PokeU32(b, bank + 12, 4); }},
        {"cue names a missing wave", [](Bytes& b) { PokeU16(b, 16 + 8 + 4, 2); }},
        {"unknown storage", [](Bytes& b) { b[16 + 6] = 7; }},
        {"truncated", [](Bytes& b) { b.resize(b.size() - 1); }},
        {"header only", [](Bytes& b) { b.resize(15); }},
    };
    // The kit is started and checked first, so that a null from the loader below speaks of the
    // sheet and not of a kit that failed to start.
    testsupport::ScopedAudioKit kit;
    ASSERT_TRUE(kit.Ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sheet for each case keeps the damage from adding up.
        Bytes sheet = ValidSheet();
        c.damage(sheet);
        // The bare reader and the loader built for the game's calls must agree: -1 from the one,
        // null from the other.
        EXPECT_EQ(ReadCueSheetCount(sheet), -1);
        EXPECT_EQ(ExAcb_LoadAcbData(sheet.data(), static_cast<uint32_t>(sheet.size()), nullptr), nullptr);
    }
}

TEST(SoundFormat, WaveBankFileMustHoldEveryWave) {
    testsupport::ScopedAudioKit kit;
    ASSERT_TRUE(kit.Ok());
    testsupport::TempDir dir;
    // The cue is streamed and the sheet carries no waves of its own, so wave 0 has to come from
    // the separate bank file.
    const Bytes sheet = ck::BuildCueSheet({{0, 0, kCueStorageStream, 0}}, {});
    Bytes bank = ck::BuildWaveBank({ck::EncodeWav(ck::MakeSine(500, 0.5, 64, 48000, 1))});
    ASSERT_TRUE(dir.WriteFile("s.acb", std::string(sheet.begin(), sheet.end())));
    ASSERT_TRUE(dir.WriteFile("good.awb", std::string(bank.begin(), bank.end())));
    // Cutting ten bytes off the end leaves the bank's header and table whole; what no longer fits
    // is the wave data the table points to.
    bank.resize(bank.size() - 10);
    ASSERT_TRUE(dir.WriteFile("short.awb", std::string(bank.begin(), bank.end())));
    // The length is passed because the text contains zero bytes; without it the string would end
    // after the fifth character. The last four bytes set the wave count to 0xFFFFFFFF with no
    // table behind it.
    ASSERT_TRUE(dir.WriteFile("huge.awb", std::string("DAWB\x01\x00\x00\x00\xFF\xFF\xFF\xFF", 12)));
    const std::string acb = dir / "s.acb";
    // The good pair comes first: it shows that the sheet loads, so the nulls that follow are due
    // to the bank.
    EXPECT_NE(ExAcb_LoadAcbFile(acb.c_str(), (dir / "good.awb").c_str()), nullptr);
    EXPECT_EQ(ExAcb_LoadAcbFile(acb.c_str(), (dir / "short.awb").c_str()), nullptr);
    EXPECT_EQ(ExAcb_LoadAcbFile(acb.c_str(), (dir / "huge.awb").c_str()), nullptr);
    EXPECT_EQ(ExAcb_LoadAcbFile(acb.c_str(), (dir / "missing.awb").c_str()), nullptr);
    EXPECT_EQ(ExAcb_LoadAcbFile((dir / "missing.acb").c_str(), nullptr), nullptr);
    EXPECT_EQ(ExAcb_LoadAcbFile(std::string(2000, 'a').c_str(), nullptr), nullptr);  // path too long
}

TEST(SoundFormat, ConfigurationFileChecksItsGains) {
    AcfSettings settings;
    ASSERT_TRUE(ReadAcf(ck::BuildAcf(0.8f, {{1, 0.5f}, {4, 0.25f}}), settings));
    EXPECT_FLOAT_EQ(settings.masterGain, 0.8f);
    ASSERT_EQ(settings.poolGainCount, 2);
    EXPECT_EQ(settings.poolGains[1].identifier, 4);
    EXPECT_FLOAT_EQ(settings.poolGains[1].gain, 0.25f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    Bytes truncated = ck::BuildAcf(1.0f, {{1, 0.5f}});
    // The last byte belongs to the final pool gain, so the file announces one entry and ends
    // inside it.
    truncated.pop_back();
    // The gains tried are above 1, not a number and below 0. NaN needs its own case because
    // comparisons with it are false, so a test for "less than 0 or greater than 1" would accept
    // it. The fourth file has one pool more than the settings can hold.
    const std::vector<Bytes> bad = {
        ck::BuildAcf(1.5f, {}),
        ck::BuildAcf(nan, {}),
        ck::BuildAcf(1.0f, {{1, -0.1f}}),
        ck::BuildAcf(1.0f, std::vector<AcfPoolGain>(kMaxAcfPoolGains + 1)),
        truncated,
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        // Starts from the values read above, so a reader that stores the master gain before it
        // finds the fault would leave 1.0 or 1.5 here instead of 0.8.
        AcfSettings kept = settings;
        EXPECT_FALSE(ReadAcf(bad[i], kept));
        EXPECT_FLOAT_EQ(kept.masterGain, 0.8f);  // unchanged
    }
}

}  // namespace

namespace {

// A clip's header is outside input: a WAV claiming 2 GHz made the resampler ask for gigabytes and a minute.
TEST(ClipDecodeTest, AStreamBeyondAnySoundOfTheGameIsRefused) {
    const Bytes good = ck::EncodeWav(ck::MakeSine(440.0f, 0.5f, 480, 48000, 2));
    std::vector<float> samples;
    int32_t rate = 0;
    int32_t channels = 0;
    ASSERT_TRUE(DecodeWholeClip(good, 2, samples, rate, channels));
    EXPECT_EQ(rate, 48000);
    struct Case {
        uint16_t channels;
        uint32_t rate;
        bool ok;
    };
    // The limits are tried from both sides: 192000 passes and 192001 does not, 8 channels pass and
    // 9 do not. 0x7700BB80 is 1,996,536,704, which is 48000 (0xBB80) with the upper half of the
    // field overwritten.
    const Case cases[] = {{2, 192000, true}, {2, 192001, false}, {2, 0x7700BB80u, false}, {8, 48000, true},
                          {9, 48000, false}};
    for (const Case& c : cases) {
        Bytes wave = good;
        // "fmt " chunk at 12: channels at 22, rate at 24, byte rate at 28, block align at 32.
        const uint32_t blockAlign = c.channels * 2u;
        // Byte rate and block align are derived from the patched values so that the header agrees
        // with itself: 2 channels at 192000 give 4 and 768000. The huge rate wraps here, which is
        // defined for unsigned numbers.
        const uint32_t byteRate = c.rate * blockAlign;
        auto put = [&](std::size_t at, uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i) wave[at + i] = static_cast<uint8_t>(value >> (8 * i));
        };
        put(22, c.channels, 2);
        put(24, c.rate, 4);
        put(28, byteRate, 4);
        put(32, blockAlign, 2);
        // Sixteen bits and the PCM tag are written as well, since the block align above counts two
        // bytes a sample.
        put(34, 16, 2);
        put(20, 1, 2);  // PCM
        EXPECT_EQ(DecodeWholeClip(wave, 2, samples, rate, channels), c.ok) << c.channels << " " << c.rate;
    }
}

}  // namespace
