// The BGM player over the real audio kit: cues with their fader, and the user's music files.
#include "app/sound/bgm_player.h"
#include "base/exe_paths.h"
#include "contentkit/cue_sheet_writer.h"
#include "contentkit/wave_bank_writer.h"
#include "contentkit/wave_writer.h"
#include "platform/audio/sound_format.h"
#include "platform/os/clock.h"
#include "support/audio_signal.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace plat::audio;
namespace ck = contentkit;
using testsupport::ChannelFrequency;
using testsupport::ChannelPeak;
using testsupport::ChannelRms;
using testsupport::PullAudio;
using Bytes = std::vector<uint8_t>;

// The level of a sine with amplitude 0.5, which is 0.5 / sqrt(2) or about 0.354.
constexpr double kToneRms = testsupport::kHalfSineRms;


// The kit with the BGM pools (1: cues, 4: user music), a BGM player set up as the sound manager sets it up, and a
// data folder in which "DUNMUSIC" holds the user's files.
class BgmPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kit_.Ok());
        data_ = std::make_unique<testsupport::ScopedEnv>("DUN_DATA_DIR", dir_.Path().c_str());
        // The result is not used; the call is made for its effect once DUN_DATA_DIR has changed.
        // TearDown repeats it after releasing the variable.
        GetExeDirectory();
        ASSERT_NE(ExVoicePool_AllocateStandardVoicePool({1, 2, 2, 96000, true}), nullptr);
        ASSERT_NE(ExVoicePool_AllocateRawPcmVoicePool({4, 1, 2, 48000}), nullptr);
        bgm_ = BgmPlayer::Create();
        ASSERT_TRUE(bgm_->IsFileDecodingAvailable());
        // The identifiers must be those of the pools allocated above, so each of the two players
        // draws its voices from its own pool.
        ExPlayer_SetVoicePoolIdentifier(bgm_->CuePlayer(), 1);
        ExPlayer_SetVoicePoolIdentifier(bgm_->FilePlayer(), 4);
        ExPlayer_AttachFader(bgm_->CuePlayer());
        bgm_->SetFadeOutTime(-1);
    }

    void TearDown() override {
        // The player goes first, while the audio kit and the data folder still exist. The kit is
        // the first member declared and so is destroyed last.
        bgm_.reset();
        data_.reset();
        GetExeDirectory();
    }

    void WriteUserFile(const std::string& name, const Bytes& bytes) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(dir_.WriteFile(std::string(kUserMusicFolder) + "/" + name, testsupport::BytesAsString(bytes)));
    }

    // Plays a user file from the start and returns `frames` frames of its output.
    std::vector<float> PlayUserFile(const std::string& name, std::size_t frames) {
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(bgm_->PlayFile(name.c_str()), 0);
        EXPECT_EQ(bgm_->Source(), 1);
        bgm_->Start();
        // A user file counts as playing right after Start. A cue is still in preparation at that
        // point, until Ex_ExecuteMain has run.
        EXPECT_EQ(bgm_->GetStatus(), kPlayerStatusPlaying);
        return PullAudio(frames);
    }

    testsupport::ScopedAudioKit kit_;
    testsupport::TempDir dir_;
    std::unique_ptr<testsupport::ScopedEnv> data_;
    std::unique_ptr<BgmPlayer> bgm_;
};

// The output is compared frame by frame with the source, wrapped at the clip's length. A frame
// lost or added at the loop point shifts everything after it and fails the test. The tolerance
// follows the encoding: nearly exact for float, two 16-bit steps for the plain WAV, and wide for
// lossy Ogg.
TEST_F(BgmPlayerTest, UserFilesLoopWithoutAGap) {
    struct Case {
        const char* name;
        std::size_t frames;  // of one pass; whole periods of a 1 kHz tone
        Bytes (*encode)(const ck::PcmClip&);
        double tolerance;
    };
    const Case cases[] = {
        {"float.wav", 4800, [](const ck::PcmClip& c) { return ck::EncodeWav(c, ck::WavSampleFormat::Float32); }, 1e-6},
        // Shorter than one 16 KB block (2048 frames).
        {"short.wav", 480, [](const ck::PcmClip& c) { return ck::EncodeWav(c); }, 2.0 / 32767},
        {"tone.ogg", 4800, [](const ck::PcmClip& c) { return ck::EncodeOgg(c); }, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One period is 48 frames, so 4800 frames hold 100 periods and 480 hold 10. The end of the
        // clip therefore joins its start smoothly.
        const ck::PcmClip tone = ck::MakeSine(1000, 0.5, c.frames, 48000, 2);
        const Bytes file = c.encode(tone);
        ASSERT_FALSE(file.empty()) << "this machine's FFmpeg cannot write it";
        WriteUserFile(c.name, file);
        // That is 25 passes of the 480-frame clip and two and a half of the longer ones.
        const std::size_t total = 12000;  // several passes and several blocks
        const auto out = PlayUserFile(c.name, total);
        for (std::size_t i = 0; i < total; ++i) {
            // Samples are interleaved, left at 2 * i and right at 2 * i + 1. With 4800 frames,
            // output frame 4800 is compared with source frame 0 again.
            const float expected = tone.samples[2 * (i % c.frames)];
            ASSERT_NEAR(out[2 * i], expected, c.tolerance) << "frame " << i;
            ASSERT_NEAR(out[2 * i + 1], expected, c.tolerance) << "frame " << i;
        }
        Ex_ExecuteMain();
        EXPECT_EQ(bgm_->GetStatus(), kPlayerStatusPlaying);  // a looping file plays until it is stopped
        bgm_->Stop();
    }
}

TEST_F(BgmPlayerTest, UserFileIsConvertedTo48kHzStereo) {
    // Mono at 44.1 kHz: 0.5 s, 500 whole periods.
    WriteUserFile("mono.wav", ck::EncodeWav(ck::MakeSine(1000, 0.5, 22050, 44100, 1)));
    // 72000 frames are 1.5 s at 48 kHz, three passes of the file.
    const auto out = PlayUserFile("mono.wav", 72000);
    // Without resampling the tone would come out at 1000 * 48000 / 44100, about 1088 Hz, far
    // outside the 3 Hz allowed.
    EXPECT_NEAR(ChannelFrequency(out, 0, 0, 72000), 1000.0, 3.0);
    EXPECT_NEAR(ChannelFrequency(out, 1, 0, 72000), 1000.0, 3.0);
    EXPECT_NEAR(ChannelRms(out, 1, 1000, 72000), kToneRms, kToneRms * 0.01);
    // Each window is 5 ms long and holds five periods, so its peak stays near 0.5 unless the sound
    // drops out for almost the whole window. The first 10 ms are left out.
    for (std::size_t at = 480; at < 72000; at += 240) {
        ASSERT_GT(ChannelPeak(out, 0, at, at + 240), 0.45) << "gap at frame " << at;
    }
}

// A four-channel tracker module: one 64-byte square-wave sample, one pattern that strikes it on its first row.
Bytes SquareWaveModule() {
    Bytes mod(20, 0);  // title
    // The module format stores its 16-bit numbers with the high byte first.
    auto be16 = [&](uint16_t v) {
        mod.push_back(static_cast<uint8_t>(v >> 8));
        mod.push_back(static_cast<uint8_t>(v));
    };
    // The format has a fixed table of 31 sample headers, so the 30 unused ones must be written
    // too. Lengths count 16-bit words: 32 words are the 64 sample bytes added at the end.
    for (int i = 0; i < 31; ++i) {
        mod.insert(mod.end(), 22, 0);  // sample name
        be16(i == 0 ? 32 : 0);         // length in words
        mod.push_back(0);              // finetune
        mod.push_back(i == 0 ? 64 : 0);  // volume
        be16(0);                       // loop start
        be16(i == 0 ? 32 : 1);         // loop length: the whole sample repeats
    }
    mod.push_back(1);  // song length
    mod.push_back(0);
    mod.insert(mod.end(), 128, 0);  // order list: pattern 0
    for (char c : {'M', '.', 'K', '.'}) mod.push_back(static_cast<uint8_t>(c));
    // 64 rows of 4 channels with 4 bytes per note, 1024 bytes in all.
    Bytes pattern(64 * 4 * 4, 0);
    const uint16_t period = 214;
    // A note spreads its sample number over two bytes: the high nibble sits in byte 0 above the
    // period's top bits, the low nibble at the top of byte 2, where 0x10 means sample 1 without an
    // effect. The period 214 is 0x0D6, so byte 0 is 0 and byte 1 is 0xD6.
    pattern[0] = static_cast<uint8_t>(period >> 8);  // sample 1, high nibble 0
    pattern[1] = static_cast<uint8_t>(period);
    pattern[2] = 0x10;
    mod.insert(mod.end(), pattern.begin(), pattern.end());
    // Sample bytes are signed, so 156 stands for -100 and the wave swings evenly around zero.
    for (int i = 0; i < 64; ++i) mod.push_back(i < 32 ? 100 : 156);
    return mod;
}

TEST_F(BgmPlayerTest, ModuleMusicPlaysThroughTheSamePath) {
    WriteUserFile("tune.mod", SquareWaveModule());
    const auto out = PlayUserFile("tune.mod", 24000);
    // The low limit asks only whether each side sounds at all, not for a particular wave shape or
    // level.
    EXPECT_GT(ChannelPeak(out, 0, 4800, 24000), 0.05);
    EXPECT_GT(ChannelPeak(out, 1, 4800, 24000), 0.05);
    Ex_ExecuteMain();
    EXPECT_EQ(bgm_->GetStatus(), kPlayerStatusPlaying);
}

// Each failing call returns -1 and must not disturb the stream: a missing file, a file that is not
// music, and a name that is too long.
TEST_F(BgmPlayerTest, FileThatCannotBeOpenedLeavesThePreviousFilePlaying) {
    const ck::PcmClip tone = ck::MakeSine(1000, 0.5, 4800, 48000, 2);
    WriteUserFile("a.wav", ck::EncodeWav(tone, ck::WavSampleFormat::Float32));
    WriteUserFile("notes.txt", Bytes(5000, 'x'));
    PlayUserFile("a.wav", 1000);

    EXPECT_EQ(bgm_->PlayFile("missing.ogg"), -1);
    EXPECT_EQ(bgm_->PlayFile("notes.txt"), -1);
    EXPECT_EQ(bgm_->PlayFile(std::string(1200, 'n').c_str()), -1);  // too long for the path buffer
    EXPECT_EQ(bgm_->Source(), 1);
    EXPECT_EQ(bgm_->GetStatus(), kPlayerStatusPlaying);
    const auto out = PullAudio(4800);
    for (std::size_t i = 0; i < 4800; ++i) {
        // 1000 frames were pulled before the failed calls, so output frame 0 continues at source
        // frame 1000 and frame 3800 wraps to source frame 0. A restart or a skipped block would
        // break the match.
        ASSERT_NEAR(out[2 * i], tone.samples[2 * ((i + 1000) % 4800)], 1e-6) << "frame " << i;
    }
}

TEST_F(BgmPlayerTest, FileStopsAtOnceWhileTheCueFadesOut) {
    ASSERT_TRUE(dir_.WriteFile("bgm.acb", testsupport::BytesAsString(ck::BuildCueSheet({{3, 0, kCueStorageStream, kCueFlagLoop}}, {}))));
    ASSERT_TRUE(dir_.WriteFile(
        "bgm.awb", testsupport::BytesAsString(ck::BuildWaveBank({ck::EncodeWav(ck::MakeSine(500, 0.5, 9600, 48000, 2))}))));
    CueSheet* sheet = ExAcb_LoadAcbFile("bgm.acb", "bgm.awb");  // relative to the data folder
    ASSERT_NE(sheet, nullptr);
    WriteUserFile("a.wav", ck::EncodeWav(ck::MakeSine(1000, 0.5, 4800, 48000, 2)));
    // 500 ms are 24000 frames at 48 kHz, the length that the frame counts below are built on.
    bgm_->SetFadeOutTime(500);

    PlayUserFile("a.wav", 2000);
    bgm_->Stop();
    // The fade time applies to the cue player only, so the file is stopped and exactly silent
    // without any fade.
    EXPECT_EQ(bgm_->GetStatus(), kPlayerStatusStop);
    EXPECT_EQ(ChannelPeak(PullAudio(480), 0, 0, 480), 0.0);

    bgm_->SetCue(sheet, 3, 0);
    EXPECT_EQ(bgm_->Source(), 0);
    bgm_->Start();
    EXPECT_EQ(bgm_->GetStatus(), kPlayerStatusPrep);
    // The cue leaves the preparing state only when Ex_ExecuteMain runs.
    Ex_ExecuteMain();
    EXPECT_EQ(bgm_->GetStatus(), kPlayerStatusPlaying);
    PullAudio(4800);
    bgm_->Stop();
    // Stopping a cue only begins its fade; the status stays at playing until the fade is over.
    EXPECT_EQ(bgm_->GetStatus(), kPlayerStatusPlaying);
    const auto fading = PullAudio(12000);
    EXPECT_EQ(bgm_->GetStatus(), kPlayerStatusPlaying);
    // The fade is nearly half done here, so an even fade from 0.5 has come down to a little over
    // 0.25.
    EXPECT_GT(ChannelPeak(fading, 0, 11000, 12000), 0.2);
    // With the 12000 frames before, this makes 26400, more than the fade's 24000. The fade ends at
    // frame 12000 of this block, and the 2400 frames after it must be silent.
    const auto rest = PullAudio(14400);
    Ex_ExecuteMain();
    EXPECT_EQ(bgm_->GetStatus(), kPlayerStatusStop);
    EXPECT_EQ(ChannelPeak(rest, 0, 12000, 14400), 0.0);

    bgm_->SetCue(sheet, 4, 0);  // no such cue
    bgm_->Start();
    // The error shows right after Start, without a call to Ex_ExecuteMain.
    EXPECT_EQ(bgm_->GetStatus(), kPlayerStatusError);
}

// SetGains alone leaves the sound as it is: the level is still full in the first check and halves
// only after ApplyParameters. The halved gain must also outlast a pause.
TEST_F(BgmPlayerTest, GainsReachPlayingMusicThroughApplyParameters) {
    WriteUserFile("a.wav", ck::EncodeWav(ck::MakeSine(1000, 0.5, 4800, 48000, 2)));
    PlayUserFile("a.wav", 480);
    bgm_->SetGains(1.0f, 0.5f);
    EXPECT_NEAR(ChannelRms(PullAudio(4800), 0, 0, 4800), kToneRms, kToneRms * 0.01);
    bgm_->ApplyParameters();
    EXPECT_NEAR(ChannelRms(PullAudio(4800), 0, 0, 4800), kToneRms * 0.5, kToneRms * 0.01);
    bgm_->Pause(1);
    EXPECT_EQ(ChannelPeak(PullAudio(4800), 0, 0, 4800), 0.0);
    bgm_->Pause(0);
    EXPECT_NEAR(ChannelRms(PullAudio(4800), 0, 0, 4800), kToneRms * 0.5, kToneRms * 0.01);
}

}  // namespace

namespace {

TEST(BgmPlayerDevice, UserMusicPlaysOnTheDeviceAndIsReplacedWhilePlaying) {
    // The real arrangement: the device's audio thread calls the data-request callback while the kit's decoding
    // thread fills the stream.
    testsupport::ScopedAudioKit kit(/*openDevice=*/true, /*decodeThread=*/true);
    ASSERT_TRUE(kit.Ok());
    testsupport::TempDir dir;
    auto data = std::make_unique<testsupport::ScopedEnv>("DUN_DATA_DIR", dir.Path().c_str());
    GetExeDirectory();
    ASSERT_NE(plat::audio::ExVoicePool_AllocateRawPcmVoicePool({4, 1, 2, 48000}), nullptr);
    // The two files differ in sample rate, channel count and length, so each replacement also
    // changes the format being decoded.
    ASSERT_TRUE(dir.WriteFile("DUNMUSIC/a.wav", testsupport::BytesAsString(ck::EncodeWav(ck::MakeSine(440, 0.3, 1000, 48000, 2)))));
    ASSERT_TRUE(dir.WriteFile("DUNMUSIC/b.wav", testsupport::BytesAsString(ck::EncodeWav(ck::MakeSine(880, 0.3, 3000, 22050, 1)))));
    auto bgm = BgmPlayer::Create();
    plat::audio::ExPlayer_SetVoicePoolIdentifier(bgm->FilePlayer(), 4);
    // There is no Stop between the files, so the second and third PlayFile calls replace music
    // that is still playing.
    for (const char* name : {"a.wav", "b.wav", "a.wav"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(bgm->PlayFile(name), 0);
        bgm->Start();
        // At least 100 ms per file. a.wav lasts about 21 ms, so it has to loop several times while
        // the status stays at playing.
        for (int i = 0; i < 20; ++i) {
            plat::audio::Ex_ExecuteMain();
            plat::os::SleepMs(5);
            ASSERT_EQ(bgm->GetStatus(), plat::audio::kPlayerStatusPlaying);
        }
    }
    bgm->Stop();
    EXPECT_EQ(bgm->GetStatus(), plat::audio::kPlayerStatusStop);
    // The same order as in the fixture's TearDown: the player is released before the data folder
    // setting, and the kit, declared first, goes last.
    bgm.reset();
    data.reset();
    GetExeDirectory();
}

}  // namespace
