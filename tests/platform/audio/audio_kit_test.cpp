// The audio kit through its real mixer, pulled without a sound card.
#include "contentkit/acf_writer.h"
#include "contentkit/cue_sheet_writer.h"
#include "contentkit/wave_bank_writer.h"
#include "contentkit/wave_writer.h"
#include "platform/audio/audio_kit.h"
#include "platform/audio/sound_format.h"
#include "platform/os/clock.h"
#include "support/audio_signal.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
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

// The tones whose level is checked below have amplitude 0.5, and a sine's RMS over whole periods
// is amplitude / sqrt(2), here about 0.354. Tolerances are written as fractions of this value.
constexpr double kToneRms = testsupport::kHalfSineRms;

// The length in seconds is frames / rate: 24000 frames at the default 48 kHz last 0.5 s, and 2400
// frames at 24 kHz last 0.1 s. Float samples keep the amplitude free of integer rounding.
Bytes ToneWav(double frequency, double amplitude, std::size_t frames, int32_t rate = 48000, int32_t channels = 1) {
    return ck::EncodeWav(ck::MakeSine(frequency, amplitude, frames, rate, channels), ck::WavSampleFormat::Float32);
}

// 400 equal bytes hold no RIFF or Ogg signature, so a decoder finds nothing to start on.
Bytes Garbage() { return Bytes(400, 0x5A); }


// Pools as the game sets them up, plus a one-voice pool (5) for voice-stealing; an effect bank in memory:
// cue 0 a 0.5 s tone (1 kHz, amplitude 0.5), cue 1 the same looping, cue 2 a wave that does not decode.
class AudioKitTest : public ::testing::Test {
protected:
    // A fatal assertion in SetUp keeps the test body from running, so the tests can use the pools
    // and sheet_ without checking them again. The first number of each pool is the identifier that
    // EffectPlayer passes on; the streamed cues below all play through pool 1, the one allocated
    // with a final true.
    void SetUp() override {
        ASSERT_TRUE(kit_.Ok());
        ASSERT_NE(ExVoicePool_AllocateStandardVoicePool({1, 2, 2, 96000, true}), nullptr);
        ASSERT_NE(ExVoicePool_AllocateStandardVoicePool({2, 8, 2, 96000, false}), nullptr);
        ASSERT_NE(ExVoicePool_AllocateStandardVoicePool({3, 2, 1, 96000, false}), nullptr);
        ASSERT_NE(ExVoicePool_AllocateRawPcmVoicePool({4, 1, 2, 48000}), nullptr);
        ASSERT_NE(ExVoicePool_AllocateStandardVoicePool({5, 1, 2, 48000, false}), nullptr);
        // A cue entry is id, wave index, storage and flags. Cues 0 and 1 share wave 0 and differ
        // in the loop flag alone, while cue 2 points at the undecodable wave 1.
        bank_ = ck::BuildCueSheet({{0, 0, kCueStorageMemory, 0}, {1, 0, kCueStorageMemory, kCueFlagLoop},
                                   {2, 1, kCueStorageMemory, 0}},
                                  {ToneWav(1000, 0.5, 24000), Garbage()});
        // The load has to succeed although wave 1 is broken: a bad wave costs its own cue, which
        // reports an error when started, and not the whole sheet. No wave bank path is given,
        // since these cues are all stored in memory.
        sheet_ = ExAcb_LoadAcbData(bank_.data(), static_cast<uint32_t>(bank_.size()), nullptr);
        ASSERT_NE(sheet_, nullptr);
        ASSERT_EQ(ExAcb_GetNumCues(sheet_), 3);
        std::fill(bank_.begin(), bank_.end(), 0);  // the kit keeps nothing of the caller's memory
    }

    // Pool 2 suits the in-memory cues; tests that stream, play raw PCM or need the one-voice pool
    // pass another identifier.
    Player* EffectPlayer(int32_t pool = 2) {
        Player* p = ExPlayer_Create();
        ExPlayer_SetVoicePoolIdentifier(p, pool);
        return p;
    }

    // Writes a sheet whose cues stream from a wave bank file; returns it loaded.
    CueSheet* LoadStreamedSheet(const std::vector<ck::CueEntry>& cues, const std::vector<Bytes>& waves) {
        // Checks here are EXPECT because the ASSERT macros return without a value and do not
        // compile in a function that returns a pointer. Callers therefore assert that the result
        // is not null. The sheet gets no waves of its own, so the cues' wave indexes count into
        // the bank file. File names are fixed, so a second call in the same test would overwrite
        // the first pair.
        EXPECT_TRUE(dir_.WriteFile("bgm.acb", testsupport::BytesAsString(ck::BuildCueSheet(cues, {}))));
        EXPECT_TRUE(dir_.WriteFile("bgm.awb", testsupport::BytesAsString(ck::BuildWaveBank(waves))));
        return ExAcb_LoadAcbFile((dir_ / "bgm.acb").c_str(), (dir_ / "bgm.awb").c_str());
    }

    // Members are destroyed in reverse order, so the kit, declared first, outlives the temporary
    // folder and the buffer below it. Each test has a fixture of its own and thus starts with a
    // fresh kit.
    testsupport::ScopedAudioKit kit_;
    testsupport::TempDir dir_;
    Bytes bank_;
    CueSheet* sheet_ = nullptr;
};

TEST_F(AudioKitTest, ToneLevelFollowsThePlayerGain) {
    // Volume is set before the start, so no update call is needed. 4800 frames are 100 whole
    // periods of 1 kHz, which keeps the RMS free of a partial period; at gain 0.1 the expected
    // level is about 0.0354, within 1 percent.
    for (float gain : {1.0f, 0.5f, 0.1f}) {
        SCOPED_TRACE(gain);
        Player* player = EffectPlayer();
        ExPlayer_SetCueIndex(player, sheet_, 0);
        ExPlayer_SetVolume(player, gain);
        ExPlayer_Start(player);
        EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusPlaying);  // a wave in memory plays at once
        const auto out = PullAudio(4800);
        EXPECT_NEAR(ChannelRms(out, 0, 0, 4800), kToneRms * gain, kToneRms * gain * 0.01);
        // The wave is mono, yet the right channel must carry the same full level as the left: the
        // signal is copied to both sides, not split between them.
        EXPECT_NEAR(ChannelRms(out, 1, 0, 4800), kToneRms * gain, kToneRms * gain * 0.01);
        // Only 0.1 s of the 0.5 s tone has been pulled. Without the destroy, the rest would be
        // mixed into the measurement for the next gain.
        ExPlayer_Destroy(player);
    }
}

TEST_F(AudioKitTest, ConfigurationFileScalesMasterAndPoolGains) {
    ASSERT_TRUE(dir_.WriteFile("good.acf", testsupport::BytesAsString(ck::BuildAcf(0.5f, {{2, 0.5f}, {3, 1.0f}}))));
    // A pool gain of 2.0 makes this file invalid. If it were applied anyway, pool 2 would play at
    // 0.5 * 2.0 = 1.0 and the level check at the end would fail.
    ASSERT_TRUE(dir_.WriteFile("bad.acf", testsupport::BytesAsString(ck::BuildAcf(0.5f, {{2, 2.0f}}))));
    ASSERT_TRUE(Ex_RegisterAcfFile((dir_ / "good.acf").c_str()));
    EXPECT_FALSE(Ex_RegisterAcfFile((dir_ / "bad.acf").c_str()));  // refused; the good gains stay
    EXPECT_FALSE(Ex_RegisterAcfFile((dir_ / "missing.acf").c_str()));
    Player* player = EffectPlayer();
    ExPlayer_SetCueIndex(player, sheet_, 0);
    ExPlayer_Start(player);
    const auto out = PullAudio(4800);
    // Master and pool gain multiply: 0.5 * 0.5 = 0.25 of the tone's level, again within 1 percent.
    EXPECT_NEAR(ChannelRms(out, 0, 0, 4800), kToneRms * 0.25, kToneRms * 0.0025);
}

TEST_F(AudioKitTest, PitchInCentsScalesTheFrequency) {
    // 1200 cents are one octave, so the factor is 2^(cents / 1200): 1200 gives 2000 Hz, 700 about
    // 1498 Hz and -2400 gives 250 Hz. The fixed 5 Hz in the tolerance matters most for the low
    // tones, where 1 percent is just 2.5 Hz.
    for (float cents : {0.0f, 1200.0f, -1200.0f, 700.0f, -2400.0f}) {
        SCOPED_TRACE(cents);
        Player* player = EffectPlayer();
        ExPlayer_SetCueIndex(player, sheet_, 1);
        ExPlayer_SetPitch(player, cents);
        ExPlayer_Start(player);
        const auto out = PullAudio(9600);
        const double expected = 1000.0 * std::exp2(cents / 1200.0);
        EXPECT_NEAR(ChannelFrequency(out, 0, 0, 9600), expected, expected * 0.01 + 5.0);
        ExPlayer_Destroy(player);
    }
    // A pitch change reaches a playing sound only through UpdateAll.
    Player* player = EffectPlayer();
    // The looping cue is needed here: 9600 frames at normal speed and 9600 at double speed use up
    // 28800 frames of a wave that has 24000.
    ExPlayer_SetCueIndex(player, sheet_, 1);
    ExPlayer_Start(player);
    ExPlayer_SetPitch(player, 1200.0f);
    // The new pitch is stored in the player, but the sound keeps the value it was started with, so
    // 1 kHz is still heard.
    EXPECT_NEAR(ChannelFrequency(PullAudio(9600), 0, 0, 9600), 1000.0, 15.0);
    ExPlayer_UpdateAll(player);
    EXPECT_NEAR(ChannelFrequency(PullAudio(9600), 0, 0, 9600), 2000.0, 25.0);
}

TEST_F(AudioKitTest, FaderFadesOutToSilenceInTheGivenTime) {
    struct Case {
        bool fader;
        int32_t fadeMs;
        bool fades;
    };
    // A fade needs both an attached fader and a time above zero. With -1, with 0, or with a time
    // but no fader, the stop takes effect at once.
    for (const Case& c : {Case{true, 100, true}, Case{true, -1, false}, Case{true, 0, false}, Case{false, 100, false}}) {
        SCOPED_TRACE(::testing::Message() << "fader " << c.fader << " ms " << c.fadeMs);
        Player* player = EffectPlayer();
        if (c.fader) ExPlayer_AttachFader(player);
        ExPlayer_SetFadeOutTime(player, c.fadeMs);
        ExPlayer_SetCueIndex(player, sheet_, 1);
        ExPlayer_Start(player);
        // Some audio has to be mixed before the stop, so that the fade starts from a sound already
        // at full level.
        PullAudio(1000);
        ExPlayer_Stop(player);
        if (!c.fades) {
            // An immediate stop shows in the status without a server step, and the very next
            // frames are exact zeros.
            EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusStop);
            EXPECT_EQ(ChannelPeak(PullAudio(480), 0, 0, 480), 0.0);
            ExPlayer_Destroy(player);
            continue;
        }
        EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusPlaying);  // still sounding while it fades
        // Interleaved stereo for 5280 frames: the 100 ms fade takes 4800 at 48 kHz, and 480 more
        // show the silence after it.
        std::vector<float> out(2 * 5280);
        MixInto(out);  // no server step in between: the fade runs on the mixer's own clock
        // The gain falls in a straight line from 1 to 0 over 4800 frames. Across frames 0 to 480
        // it drops from 1.0 to 0.9, on average 0.95; frames 2160 to 2640 lie around the midpoint
        // 2400, on average 0.5.
        EXPECT_NEAR(ChannelRms(out, 0, 0, 480), kToneRms * 0.95, kToneRms * 0.02);
        EXPECT_NEAR(ChannelRms(out, 0, 2160, 2640), kToneRms * 0.5, kToneRms * 0.02);
        // With 100 frames left the gain is at most 100 / 4800, so a tone of amplitude 0.5 peaks at
        // about 0.0104. The small addend allows for float rounding.
        EXPECT_LT(ChannelPeak(out, 0, 4700, 4800), 0.5 * 100.0 / 4800.0 + 1e-6);
        EXPECT_EQ(ChannelPeak(out, 0, 4800, 5280), 0.0);  // silent once 100 ms have passed
        // The mixer has finished the fade by itself; the server step is what turns that into the
        // stopped status.
        Ex_ExecuteMain();
        EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusStop);
        ExPlayer_Destroy(player);
    }
}

// Callers wait after a stop for status 0 (or 4); a sound that ends on its own around the stop must not leave 3.
TEST_F(AudioKitTest, StopEndsInStoppedEvenWhenTheSoundEndsOnItsOwn) {
    Player* player = EffectPlayer();
    ExPlayer_AttachFader(player);
    ExPlayer_SetFadeOutTime(player, 1000);
    ExPlayer_SetCueIndex(player, sheet_, 0);  // 0.5 s
    ExPlayer_Start(player);
    // 0.25 s are played, leaving 12000 frames. The fade would need 48000, so the wave runs out
    // first, within the 14400 frames pulled next. The player must then report a stop and not a
    // natural end.
    PullAudio(12000);
    ExPlayer_Stop(player);  // the fade would outlast the sound
    PullAudio(14400);
    Ex_ExecuteMain();
    EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusStop);

    ExPlayer_Start(player);
    // 25000 frames go past the end of the 24000-frame wave. The stop arrives after the sound has
    // ended but before a server step has reported it, and the stop must win.
    std::vector<float> out(2 * 25000);
    MixInto(out);  // played to its end, not yet reported
    ExPlayer_Stop(player);
    Ex_ExecuteMain();
    EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusStop);
}

TEST_F(AudioKitTest, StatusesOfCuesFromMemoryAndFromAStreamedBank) {
    // The cue ids 10 and 11 differ from their positions 0 and 1, so a lookup by position in place
    // of id would miss them.
    CueSheet* bgm = LoadStreamedSheet({{10, 0, kCueStorageStream, 0}, {11, 1, kCueStorageStream, 0}},
                                      {ToneWav(1000, 0.5, 4800), Garbage()});
    ASSERT_NE(bgm, nullptr);
    Player* player = EffectPlayer(1);

    ExPlayer_SetCueId(player, bgm, 10);  // 0.1 s
    ExPlayer_Start(player);
    // Unlike a cue in memory, a streamed cue is still being prepared when Start returns; the
    // server step moves it on to playing.
    EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusPrep);
    Ex_ExecuteMain();
    EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusPlaying);
    const auto out = PullAudio(6400);
    Ex_ExecuteMain();
    EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusPlayEnd);
    EXPECT_NEAR(ChannelRms(out, 0, 0, 4800), kToneRms, kToneRms * 0.01);
    // The wave fills frames 0 to 4799. Starting at 4801 leaves one frame of slack at the end.
    EXPECT_EQ(ChannelPeak(out, 0, 4801, 6400), 0.0);

    ExPlayer_SetCueId(player, bgm, 11);  // a wave that does not decode
    ExPlayer_Start(player);
    EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusPrep);
    // The broken streamed wave is found out when the server step prepares it, so the error comes
    // one step after Start. The cases below fail inside Start itself.
    Ex_ExecuteMain();
    EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusError);

    ExPlayer_SetCueId(player, bgm, 99);  // no such cue
    ExPlayer_Start(player);
    EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusError);

    Player* effects = EffectPlayer();
    ExPlayer_SetCueIndex(effects, sheet_, 2);  // an in-memory wave that did not decode
    ExPlayer_Start(effects);
    EXPECT_EQ(ExPlayer_GetStatus(effects), kPlayerStatusError);
    // The sheet has three cues, so 2 is the last valid index.
    ExPlayer_SetCueIndex(effects, sheet_, 3);  // index past the sheet
    ExPlayer_Start(effects);
    EXPECT_EQ(ExPlayer_GetStatus(effects), kPlayerStatusError);

    Player* empty = EffectPlayer();
    ExPlayer_Start(empty);  // nothing set
    EXPECT_EQ(ExPlayer_GetStatus(empty), kPlayerStatusError);
}

TEST_F(AudioKitTest, StartTimeSkipsIntoTheWave) {
    // Both start times leave exactly 2400 frames: 150 ms skips 7200 of 9600, and 450 ms skips
    // 21600 of 24000. The two sounds therefore end on the same frame and can be checked together.
    CueSheet* bgm = LoadStreamedSheet({{0, 0, kCueStorageStream, 0}}, {ToneWav(1000, 0.5, 9600)});
    ASSERT_NE(bgm, nullptr);
    Player* streamed = EffectPlayer(1);
    ExPlayer_SetCueId(streamed, bgm, 0);
    ExPlayer_SetStartTime(streamed, 150);  // 0.2 s wave: 0.05 s left
    ExPlayer_Start(streamed);
    Player* memory = EffectPlayer();
    ExPlayer_SetCueIndex(memory, sheet_, 0);
    ExPlayer_SetStartTime(memory, 450);  // 0.5 s wave: 0.05 s left
    ExPlayer_Start(memory);
    const auto out = PullAudio(4000);
    Ex_ExecuteMain();
    EXPECT_EQ(ExPlayer_GetStatus(streamed), kPlayerStatusPlayEnd);
    EXPECT_EQ(ExPlayer_GetStatus(memory), kPlayerStatusPlayEnd);
    // One tone alone peaks at 0.5. Both skips are whole numbers of periods, so the tones are in
    // phase and add up; a peak above 0.5 can come only from both sounding.
    EXPECT_GT(ChannelPeak(out, 0, 2300, 2390), 0.5);  // both still sound just before 2400 frames
    EXPECT_EQ(ChannelPeak(out, 0, 2402, 4000), 0.0);
}

TEST_F(AudioKitTest, LoopingStreamedCuePlaysOnWithoutGaps) {
    // A 0.1 s wave of whole periods, compressed when this machine can write Ogg Vorbis.
    const ck::PcmClip tone = ck::MakeSine(1000, 0.5, 4800, 48000, 2);
    const Bytes wave = ck::CanWriteOgg() ? ck::EncodeOgg(tone) : ck::EncodeWav(tone);
    CueSheet* bgm = LoadStreamedSheet({{7, 0, kCueStorageStream, kCueFlagLoop}}, {wave});
    ASSERT_NE(bgm, nullptr);
    Player* player = EffectPlayer(1);
    ExPlayer_SetCueId(player, bgm, 7);
    ExPlayer_Start(player);
    // One second is ten passes through the wave, so the seam is crossed nine times inside the
    // measured stretch.
    const auto out = PullAudio(48000);
    Ex_ExecuteMain();
    EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusPlaying);
    // Each window is 5 ms, or five periods, so an unbroken tone reaches its peak of about 0.5 in
    // every one. The limit 0.45 leaves room for lossy compression.
    for (std::size_t at = 0; at < 48000; at += 240) {
        ASSERT_GT(ChannelPeak(out, 0, at, at + 240), 0.45) << "gap at frame " << at;
    }
    EXPECT_NEAR(ChannelFrequency(out, 0, 0, 48000), 1000.0, 5.0);
}

TEST_F(AudioKitTest, EncodedMemoryClipPlaysFromMemoryAtItsOwnRate) {
    // At 48 kHz output the clip must be stretched to 4800 frames. Played without rate conversion,
    // it would last 2400 frames and sound at 2000 Hz, and both the frequency and the level check
    // would fail.
    const Bytes voice = ToneWav(1000, 0.5, 2400, 24000, 1);  // 0.1 s, mono, 24 kHz
    Player* player = EffectPlayer(3);
    ExPlayer_SetData(player, voice.data(), static_cast<uint32_t>(voice.size()));
    ExPlayer_SetFormat(player, kFormatEncodedClip);
    ExPlayer_Start(player);
    // An encoded clip handed over through SetData is prepared in a server step, like a streamed
    // cue, although its bytes are in memory.
    EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusPrep);
    Ex_ExecuteMain();
    EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusPlaying);
    const auto out = PullAudio(7200);
    Ex_ExecuteMain();
    EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusPlayEnd);
    EXPECT_NEAR(ChannelFrequency(out, 0, 0, 4800), 1000.0, 15.0);
    EXPECT_NEAR(ChannelRms(out, 1, 0, 4700), kToneRms, kToneRms * 0.02);  // mono on both channels
    // One source frame at 24 kHz covers two output frames, hence the slack of two after frame
    // 4800.
    EXPECT_EQ(ChannelPeak(out, 0, 4802, 7200), 0.0);
}

// Hands out five blocks of 1000 frames (left i / 10000, right -i / 10000 for frame i), then nothing.
struct BlockFeeder {
    // Each frame has a value of its own, so a lost, repeated or shifted block shows up as a
    // mismatch at a known frame. The opposite sign on the right reveals swapped channels, and the
    // largest value, 0.4999, stays well inside full scale.
    std::vector<float> samples = std::vector<float>(2 * 5000);
    int next = 1;  // block 0 is set before the start
    BlockFeeder() {
        for (int i = 0; i < 5000; ++i) {
            samples[2 * i] = static_cast<float>(i) / 10000.0f;
            samples[2 * i + 1] = -static_cast<float>(i) / 10000.0f;
        }
    }
    // The kit calls a plain function, so the feeder comes back through the object pointer
    // registered with the callback.
    static void Request(void* object, Player*, DataRequest* request) {
        auto* self = static_cast<BlockFeeder*>(object);
        // Returning without setting data tells the player that the stream is over; it then plays
        // out what it has and ends.
        if (self->next >= 5) return;
        // The offset counts floats and the size counts bytes: block 1 starts at float 2000, which
        // is frame 1000, and is 8000 bytes long.
        ExDataRequest_SetData(request, self->samples.data() + 2000 * self->next++, 1000 * 2 * sizeof(float));
    }
};

TEST_F(AudioKitTest, RawPcmPlayerPlaysTheBlocksItsCallbackHandsOver) {
    BlockFeeder feeder;
    Player* player = EffectPlayer(4);
    ExPlayer_SetFormat(player, kFormatRawFloat);
    ExPlayer_SetNumChannels(player, 2);
    ExPlayer_SetSamplingRate(player, 48000);
    // The feeder's address is handed to each request, so the feeder has to outlive the playback.
    ExPlayer_SetDataRequestCallback(player, &BlockFeeder::Request, &feeder);
    ExPlayer_SetData(player, feeder.samples.data(), 1000 * 2 * sizeof(float));
    ExPlayer_Start(player);
    // Raw samples need no decoding, so the player is playing as soon as Start returns.
    EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusPlaying);
    const auto out = PullAudio(6000);
    for (int i = 0; i < 5000; ++i) {
        // The comparison is exact: at unity gain and with equal input and output rates, samples
        // must pass through the mixer unchanged, and the joins between blocks must neither drop
        // nor repeat a frame.
        ASSERT_EQ(out[2 * i], feeder.samples[2 * i]) << "frame " << i;
        ASSERT_EQ(out[2 * i + 1], feeder.samples[2 * i + 1]) << "frame " << i;
    }
    EXPECT_EQ(ChannelPeak(out, 0, 5000, 6000), 0.0);
    Ex_ExecuteMain();
    EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusPlayEnd);  // the callback had no more data
}

TEST_F(AudioKitTest, FullPoolGivesUpItsOldestPlaybackAndReleasedSheetsStopTheirCues) {
    Player* first = EffectPlayer(5);
    Player* second = EffectPlayer(5);
    ExPlayer_SetCueIndex(first, sheet_, 1);
    ExPlayer_SetCueIndex(second, sheet_, 1);
    ExPlayer_Start(first);
    PullAudio(100);
    ExPlayer_Start(second);
    // Taking the voice away stops the older player at once, without a server step, and the newer
    // one plays on the freed voice.
    EXPECT_EQ(ExPlayer_GetStatus(first), kPlayerStatusStop);
    EXPECT_EQ(ExPlayer_GetStatus(second), kPlayerStatusPlaying);
    EXPECT_NEAR(ChannelRms(PullAudio(4800), 0, 0, 4800), kToneRms, kToneRms * 0.01);  // one voice only

    // Releasing a sheet stops the cues playing from it before the call returns. The player still
    // has the cue set, but a later start must fail cleanly instead of reading the released sheet.
    ExAcb_Release(sheet_);
    EXPECT_EQ(ExPlayer_GetStatus(second), kPlayerStatusStop);
    EXPECT_EQ(ChannelPeak(PullAudio(480), 0, 0, 480), 0.0);
    ExPlayer_Start(second);  // its sheet is gone
    EXPECT_EQ(ExPlayer_GetStatus(second), kPlayerStatusError);
}

TEST_F(AudioKitTest, PauseHoldsThePlaybackWhereItIs) {
    Player* player = EffectPlayer();
    ExPlayer_SetCueIndex(player, sheet_, 0);
    ExPlayer_Pause(player, true);
    ExPlayer_Start(player);  // starts paused
    // 24000 frames are the whole length of the tone. If the position moved on while paused,
    // nothing would be left to hear after the resume.
    EXPECT_EQ(ChannelPeak(PullAudio(24000), 0, 0, 24000), 0.0);
    ExPlayer_Pause(player, false);
    const auto out = PullAudio(26000);
    Ex_ExecuteMain();
    EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusPlayEnd);
    EXPECT_NEAR(ChannelRms(out, 0, 0, 23900), kToneRms, kToneRms * 0.01);  // all 0.5 s still came
}

TEST(AudioKitDevice, HeadlessDeviceOpensPlaysAndStopsCues) {
    // SDL's dummy driver (set for every test program) pulls the mixer at the real rate and plays nowhere.
    testsupport::ScopedAudioKit kit(/*openDevice=*/true, /*decodeThread=*/true);
    ASSERT_TRUE(kit.Ok());
    EXPECT_TRUE(Ex_IsDeviceOpen());
    // Two voices, one for the music and one for the jingle, so neither start takes the other's
    // voice.
    ASSERT_NE(ExVoicePool_AllocateStandardVoicePool({1, 2, 2, 48000, true}), nullptr);
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.WriteFile("m.acb", testsupport::BytesAsString(ck::BuildCueSheet({{0, 0, kCueStorageStream, kCueFlagLoop},
                                                                     {1, 1, kCueStorageStream, 0}},
                                                                    {}))));
    ASSERT_TRUE(dir.WriteFile("m.awb", testsupport::BytesAsString(ck::BuildWaveBank({ToneWav(440, 0.3, 9600), ToneWav(880, 0.3, 2400)}))));
    CueSheet* sheet = ExAcb_LoadAcbFile((dir / "m.acb").c_str(), (dir / "m.awb").c_str());
    ASSERT_NE(sheet, nullptr);
    Player* music = ExPlayer_Create();
    Player* jingle = ExPlayer_Create();
    ExPlayer_SetCueId(music, sheet, 0);
    ExPlayer_SetCueId(jingle, sheet, 1);
    ExPlayer_Start(music);
    ExPlayer_Start(jingle);  // 50 ms

    // Runs server steps until the status appears, for at most 400 rounds of 5 ms, about 2 s. It
    // returns the last status seen, so a timeout fails the caller's comparison and shows where the
    // player got stuck. A brief status can slip by between rounds, so wait for one that lasts.
    auto waitFor = [](Player* p, int32_t status) {
        for (int i = 0; i < 400 && ExPlayer_GetStatus(p) != status; ++i) {
            Ex_ExecuteMain();
            plat::os::SleepMs(5);
        }
        return ExPlayer_GetStatus(p);
    };
    EXPECT_EQ(waitFor(music, kPlayerStatusPlaying), kPlayerStatusPlaying);
    EXPECT_EQ(waitFor(jingle, kPlayerStatusPlayEnd), kPlayerStatusPlayEnd);
    EXPECT_EQ(ExPlayer_GetStatus(music), kPlayerStatusPlaying);  // the looping cue plays on
    ExPlayer_AttachFader(music);
    ExPlayer_SetFadeOutTime(music, 30);
    ExPlayer_Stop(music);
    EXPECT_EQ(waitFor(music, kPlayerStatusStop), kPlayerStatusStop);
}

}  // namespace
