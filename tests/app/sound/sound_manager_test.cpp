// The sound manager over the real audio kit, started without a device: each test frame runs the file layer's pump
// step (which runs UpdateSound) and then mixes one frame (800 samples at 48 kHz) with MixInto.
//
// The fixture's sounds are constant levels, so the mixed output tells exactly what plays: effect cue i of SE entry
// 0 is 2^i / 1024, so any set of effects sums to a distinct level; the length of a constant clip shows its pitch.
#include "base/exe_paths.h"
#include "app/files/file_loader.h"
#include "app/progress/game_progress.h"
#include "base/memory.h"
#include "app/sound/se_cue_counts.h"
#include "app/sound/sound_manager.h"
#include "contentkit/archive_writer.h"
#include "contentkit/cue_sheet_writer.h"
#include "contentkit/sound_bytes.h"
#include "contentkit/wave_bank_writer.h"
#include "contentkit/wave_writer.h"
#include "ui/providers/bgm_requests.h"
#include "platform/audio/sound_format.h"
#include "platform/os/clock.h"
#include "support/audio_signal.h"
#include "support/data_folder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace ck = contentkit;
using Bytes = std::vector<uint8_t>;

constexpr const char* kFatal = "Error loading files! Please reinstall the game!";
constexpr std::size_t kFrameSamples = 800;  // one frame at 60 Hz
constexpr int kFirstSoundSlot = 257;        // class-2 load slots are 257..259
constexpr uint32_t kEffectFrames = 4800;     // 0.1 s
constexpr float kRampStart = 0.1f;
constexpr float kRampRise = 0.4f;           // over one second
constexpr float kBgmLevel = 0.5f;           // BGM cue 1
constexpr float kUserFileLevel = 0.5f;
constexpr float kVoiceLevels[3] = {0.5f, 0.25f, 0.125f};
constexpr int kBrokenCue = 2;

void Twice(void (*request)()) {
    request();
    request();
}

float EffectLevel(int cue) { return static_cast<float>(1 << cue) / 1024.0f; }
float GroupOneEffectLevel(int cue) { return static_cast<float>(cue + 1) / 64.0f; }

Bytes ConstantWav(float level, std::size_t frames, int channels) {
    ck::PcmClip clip;
    clip.rate = 48000;
    clip.channels = channels;
    clip.samples.assign(frames * static_cast<std::size_t>(channels), level);
    return ck::EncodeWav(clip, ck::WavSampleFormat::Float32);
}

Bytes RampWav() {
    ck::PcmClip clip;
    clip.rate = 48000;
    clip.channels = 1;
    for (int i = 0; i < 48000; ++i) clip.samples.push_back(kRampStart + kRampRise * static_cast<float>(i) / 48000.0f);
    return ck::EncodeWav(clip, ck::WavSampleFormat::Float32);
}

Bytes SeEntry(int cues, const std::function<float(int)>& level, std::size_t frames) {
    std::vector<ck::CueEntry> records;
    std::vector<Bytes> waves;
    for (int i = 0; i < cues; ++i) {
        records.push_back({i, static_cast<uint16_t>(i), plat::audio::kCueStorageMemory, 0});
        waves.push_back(ConstantWav(level(i), frames, 1));
    }
    return ck::BuildCueSheet(records, waves);
}

void WriteFile(const testsupport::TempDir& dir, const std::string& relative, const Bytes& bytes) {
    ASSERT_TRUE(dir.WriteFile(relative, testsupport::BytesAsString(bytes))) << relative;
}

void WriteArchive(const testsupport::TempDir& dir, const std::string& relative, const ck::ArchiveWriter& archive) {
    std::string error;
    ASSERT_TRUE(archive.WriteFile(dir / relative, error)) << error;
}

// The fixture's data folder, written once for the whole suite.
void WriteSoundData(const testsupport::TempDir& dir) {
    // BGM: cue 0 rises slowly (so that a restart shows), cues 1 and 3 are constant, cue 2 cannot be decoded.
    std::vector<ck::CueEntry> cues;
    for (int i = 0; i < 4; ++i) {
        cues.push_back({i, static_cast<uint16_t>(i), plat::audio::kCueStorageStream, plat::audio::kCueFlagLoop});
    }
    const Bytes garbage(4000, 0x5A);
    WriteFile(dir, "DATA/SOUND/BGM_002.acb", ck::BuildCueSheet(cues, {}));
    WriteFile(dir, "DATA/SOUND/BGM_002.awb",
              ck::BuildWaveBank({RampWav(), ConstantWav(kBgmLevel, 4800, 2), garbage, ConstantWav(0.25f, 4800, 2)}));

    ASSERT_EQ(kSeCueCounts[0], 9);
    ASSERT_EQ(kSeCueCounts[100], 18);
    ck::ArchiveWriter se;
    se.AddWithIndex(0, "se000.acb", SeEntry(9, EffectLevel, kEffectFrames));  // 173 KB
    se.AddWithIndex(100, "se100.acb", SeEntry(18, GroupOneEffectLevel, kEffectFrames));
    se.AddWithIndex(kDefaultSeBankEntry, "se600.acb", SeEntry(74, [](int) { return 1.0f / 512; }, 480));
    WriteArchive(dir, "DATA/SOUND/SePackNox001Win.cpk", se);

    ck::ArchiveWriter voices;
    Bytes head;
    ck::PutSoundU16(head, 4);
    voices.Add("count.bin", head);
    // One second each, so that a voice outlasts the frames in which another one starts.
    for (float level : kVoiceLevels) voices.Add("v" + std::to_string(voices.Count()), ConstantWav(level, 48000, 1));
    // Voice 3 is one sample frame too large for a voice buffer.
    const Bytes oversized = ConstantWav(0.5f, kVoiceBufferSize / 4 + 1, 1);
    ASSERT_GT(oversized.size(), kVoiceBufferSize);
    voices.Add("v4", oversized);
    WriteArchive(dir, "DATA/SOUND/TalkRaskelWin.cpk", voices);

    WriteFile(dir, "DUNMUSIC/tone.wav", ConstantWav(kUserFileLevel, 4800, 2));
}

class SoundManagerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDir();
        WriteSoundData(*dir_);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    void SetUp() override {
        data_.emplace(dir_->Path());
        plat::audio::InitConfig config;
        config.openDevice = false;
        config.decodeThread = false;
        InitSound(config);
        ASSERT_TRUE(sound().IsInitialized());
        LoadVoiceBank();
        LoadBgmBank();
        sound().LoadDefaultSeBankAndWait();
        sound().LoadSeBankAndWait(0, 0);  // group 0: bank 0 holds entry 0
        savedOptions_ = GetSystemProgress();
        std::memset(GetSystemProgress().bgmUnlocks, 0, sizeof GetSystemProgress().bgmUnlocks);
    }

    void TearDown() override {
        GetSystemProgress() = savedOptions_;
        ShutdownSound();
        data_.reset();
    }

    static SoundManager& sound() { return GetSoundManager(); }

    // One game frame: the sound update and the file layer's pump, as the main sequence runs them, then one frame
    // of output. While a bank or voice load is in flight the test's clock stands still (the step runs, nothing is
    // mixed), so that the file system's reading time on a busy machine does not change what the test hears.
    void Frame() {
        UpdateSound();
        PumpFileLoads();
        while (CountFreeSoundSlots() != kLoadSlotCount - kFirstSoundSlot) {
            plat::os::SleepMs(1);
            PumpFileLoads();
        }
        out_.assign(kFrameSamples * 2, 0.0f);
        plat::audio::MixInto(out_);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames until `done` holds; false when it did not within `limit` frames.
    bool RunUntil(const std::function<bool()>& done, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // The left channel in the middle of the last frame.
    float Level() const { return out_[kFrameSamples]; }
    // Frames of output, over `frames` game frames, whose level is above `threshold`.
    std::size_t SoundingFrames(int frames, float threshold) {
        std::size_t sounding = 0;
        for (int f = 0; f < frames; ++f) {
            Frame();
            for (std::size_t i = 0; i < kFrameSamples; ++i) sounding += out_[2 * i] > threshold ? 1 : 0;
        }
        return sounding;
    }

    void PlayBgmAndSettle(int cue) {
        ASSERT_EQ(sound().PlayBgm(cue, 0, 0), 0);
        ASSERT_TRUE(RunUntil([] { return sound().IsBgmPlayIdle() != 0 && sound().IsBgmPlaying() != 0; }));
    }
    void PlayVoiceAndSettle(int voice, int channel, int startPaused = 0) {
        ASSERT_EQ(sound().PlayVoice(voice, channel, startPaused), 0);
        ASSERT_TRUE(RunUntil([&] { return sound().IsVoicePlayPending(channel) == 0; }));
        Frame();
    }

    static testsupport::TempDir* dir_;
    std::optional<testsupport::DataFolder> data_;
    SystemProgress savedOptions_{};
    std::vector<float> out_ = std::vector<float>(kFrameSamples * 2, 0.0f);
};

testsupport::TempDir* SoundManagerTest::dir_ = nullptr;

TEST_F(SoundManagerTest, StartUpLoadsTheBanks) {
    EXPECT_EQ(sound().VoiceCount(), 4);
    EXPECT_EQ(sound().BgmCueCount(), 4);
    EXPECT_EQ(sound().Se().group, 0);
    EXPECT_EQ(sound().Se().banks[0][0].entry, 0);
    EXPECT_EQ(sound().Se().banks[0][0].cueCount, 9);
    EXPECT_EQ(sound().Se().banks[0][0].loaded, 1);
    EXPECT_EQ(sound().IsSoundIdle(), 1);
}

TEST_F(SoundManagerTest, EachRingHoldsAtMost24Commands) {
    for (int i = 0; i < 24; ++i) ASSERT_EQ(sound().StopBgm(0), 0) << i;
    EXPECT_EQ(sound().StopBgm(0), -1);
    EXPECT_EQ(sound().ResumeBgm(), -1);
    EXPECT_EQ(sound().PlayBgm(1, 0, 0), -1);
    EXPECT_EQ(sound().CountPendingCommands(kSoundStopBgm), 24);
    // The other rings are separate.
    EXPECT_EQ(sound().StopAllSe(), 0);
    EXPECT_EQ(sound().StopVoice(0), 0);

    // One frame takes one command off the ring: room for exactly one more.
    Frame();
    EXPECT_EQ(sound().CountPendingInRing(kSoundRingBgm), 24);  // 23 queued and 1 running
    EXPECT_EQ(sound().ResumeBgm(), 0);
    EXPECT_EQ(sound().ResumeBgm(), -1);
    EXPECT_TRUE(RunUntil([] { return sound().CountPendingInRing(kSoundRingBgm) == 0; }, 100));

    // The SE ring refuses a new batch when full; effects joining the open batch still go in.
    for (int i = 0; i < 24; ++i) ASSERT_EQ(sound().StopAllSe(), 0) << i;
    EXPECT_EQ(sound().PlaySe(0, 0), -1);
    EXPECT_EQ(sound().SetSeVolumeLevel(3), -1);
    EXPECT_EQ(sound().PostCommand(99, SoundPayload{}), -1);
    EXPECT_EQ(sound().StopBgm(4), -1);
    EXPECT_EQ(sound().StopBgm(-1), -1);
}

TEST_F(SoundManagerTest, ParameterCommandsChainWithinAFrame) {
    // Three commands of one ring: a chaining command completes and lets the next one start in the same frame.
    struct Case {
        const char* name;
        std::function<int()> post;
        int ring;
        int frames;  // until the ring is empty and idle
    };
    const Case cases[] = {
        {"resume BGM (chains)", [] { return sound().ResumeBgm(); }, kSoundRingBgm, 4},
        {"set SE gain (chains)", [] { return sound().SetSeVolumeLevel(10); }, kSoundRingSe, 4},
        {"resume voice (chains)", [] { return sound().ResumeVoice(1); }, kSoundRingVoice, 4},
        {"stop BGM (waits)", [] { return sound().StopBgm(0); }, kSoundRingBgm, 6},
        {"stop voice (waits)", [] { return sound().StopVoice(0); }, kSoundRingVoice, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(c.post(), 0);
        int frames = 0;
        while (sound().CountPendingInRing(c.ring) != 0 && frames < 20) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(SoundManagerTest, EffectsOfOneFrameStartTogetherInOneBatchOfEight) {
    for (int cue = 0; cue < 9; ++cue) EXPECT_EQ(sound().PlaySe(cue, 0), 0) << cue;  // the ninth is dropped
    EXPECT_EQ(sound().CountPendingCommands(kSoundPlaySeBatch), 1);
    Frame();
    float eight = 0.0f;
    for (int cue = 0; cue < 8; ++cue) eight += EffectLevel(cue);
    EXPECT_FLOAT_EQ(Level(), eight);
    EXPECT_EQ(sound().CountPendingCommands(kSoundPlaySeBatch), 1);  // runs until the ring sees the channel idle
    Frame();
    EXPECT_EQ(sound().CountPendingInRing(kSoundRingSe), 0);
    for (int b = 0; b < kSeBatchCount; ++b) EXPECT_EQ(sound().Batch(b).state, SeBatch::kFree) << b;
}

TEST_F(SoundManagerTest, DuplicatesInAFrameAreMergedUnlessRepeatable) {
    struct Case {
        const char* name;
        std::function<void()> request;
        float level;
    };
    const Case cases[] = {
        {"same cue and pitch", [] { Twice([] { sound().PlaySe(3, 0); }); }, EffectLevel(3)},
        {"repeatable", [] { Twice([] { sound().PlaySeRepeatable(0, 3, 0); }); }, 2 * EffectLevel(3)},
        {"other pitch",
         [] {
             sound().PlaySe(3, 0);
             sound().PlaySe(3, 1);
         },
         2 * EffectLevel(3)},
        {"other cue",
         [] {
             sound().PlaySe(3, 0);
             sound().PlaySeInBank(0, 4, 0);
         },
         EffectLevel(3) + EffectLevel(4)},
        {"no such cue",
         [] {
             sound().PlaySe(9, 0);
             sound().PlaySe(-1, 0);
         },
         0.0f},
        {"empty bank",
         [] {
             sound().PlaySeInBank(1, 0, 0);
             sound().PlaySeInBank(7, 0, 0);
         },
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.request();
        Frame();
        EXPECT_NEAR(Level(), c.level, 1e-6);
        Frames(10);  // the effects end
        EXPECT_EQ(Level(), 0.0f);
    }
}

TEST_F(SoundManagerTest, PitchIsClampedAndGivenInCents) {
    struct Case {
        int pitch;
        double frames;  // how long the 4800-frame effect sounds
    };
    const Case cases[] = {{0, 4800}, {20, 2400}, {12, 2400}, {-30, 19200}, {-12, 9600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        ASSERT_EQ(sound().PlaySe(8, c.pitch), 0);
        EXPECT_NEAR(static_cast<double>(SoundingFrames(30, EffectLevel(8) / 2)), c.frames, 3.0);
    }
}

TEST_F(SoundManagerTest, BankAndVolumeCommandsCloseTheOpenBatch) {
    EXPECT_EQ(sound().PlaySe(0, 0), 0);
    EXPECT_EQ(sound().SetSeVolumeLevel(5), 0);
    EXPECT_EQ(sound().PlaySe(1, 0), 0);  // a new batch, after the volume change
    EXPECT_EQ(sound().PlaySe(2, 0), 0);  // joins it
    EXPECT_EQ(sound().CountPendingCommands(kSoundPlaySeBatch), 2);
    Frame();  // the first batch plays at the old gain
    EXPECT_FLOAT_EQ(Level(), EffectLevel(0));
    Frame();  // the gain changes
    Frame();  // the second batch plays at half gain
    EXPECT_FLOAT_EQ(Level(), EffectLevel(0) + 0.5f * (EffectLevel(1) + EffectLevel(2)));
}

TEST_F(SoundManagerTest, LoadingABankOfTheOtherGroupEmptiesTheCurrentGroup) {
    // Another bank of the current group leaves bank 0 in place.
    EXPECT_EQ(sound().LoadSeBankAndWait(1, kDefaultSeBankEntry), 0);
    EXPECT_EQ(sound().Se().banks[0][0].entry, 0);
    EXPECT_EQ(sound().Se().banks[0][1].entry, kDefaultSeBankEntry);

    ASSERT_EQ(sound().LoadSeBank(1, 3, 100), 0);
    ASSERT_TRUE(RunUntil([] { return sound().IsSeBankLoadIdle() != 0; }));
    EXPECT_EQ(sound().Se().group, 1);
    EXPECT_EQ(sound().Se().banks[0][0].entry, -1);
    EXPECT_EQ(sound().Se().banks[0][1].entry, -1);
    EXPECT_EQ(sound().Se().banks[1][3].entry, 100);
    EXPECT_EQ(sound().Se().banks[1][3].cueCount, 18);

    sound().PlaySe(0, 0);  // bank 0 of group 1 is empty: skipped
    sound().PlaySeInBank(3, 17, 0);
    Frame();
    EXPECT_FLOAT_EQ(Level(), GroupOneEffectLevel(17));

    // Requests that name no bank or no cue sheet are dropped when they run, changing nothing.
    const SeBankPayload invalid[] = {{2, 0, 0},    {-1, 0, 0}, {0, 2, 0}, {1, 7, 100},
                                     {1, 0, 1000}, {1, 0, -1}, {1, 0, 50}};
    for (const SeBankPayload& request : invalid) {
        SCOPED_TRACE(testing::Message() << request.group << " " << request.bank << " " << request.entry);
        ASSERT_EQ(sound().LoadSeBank(request.group, request.bank, request.entry), 0);
        ASSERT_TRUE(RunUntil([] { return sound().IsSeBankLoadIdle() != 0; }));
        EXPECT_EQ(sound().Se().group, 1);
        EXPECT_EQ(sound().Se().banks[1][3].entry, 100);
    }
}

TEST_F(SoundManagerTest, EntriesLargerThanTheirBankOrBufferAreRefused) {
    // Entry 0 (173 KB) fits bank 0 of group 0 but not bank 1 of group 1 (64 KB), which the next bank follows.
    ASSERT_GT(kSeCueCounts[0], 0);
    // A load that is not refused ends the child with status 0 instead.
    EXPECT_EXIT(
        {
            sound().LoadSeBank(1, 1, 0);
            Frames(600);
            std::exit(0);
        },
        testing::ExitedWithCode(1), kFatal);
    // Voice 3 is larger than a voice buffer.
    EXPECT_EXIT(
        {
            sound().PlayVoice(3, 0, 0);
            Frames(600);
            std::exit(0);
        },
        testing::ExitedWithCode(1), kFatal);
}

TEST_F(SoundManagerTest, VolumeLevelsBecomeGains) {
    PlayBgmAndSettle(1);
    struct BgmCase {
        const char* name;
        std::function<int()> set;
        float cueGain;
        int level;
    };
    const BgmCase bgm[] = {
        {"level 0 silences and records 1", [] { return sound().SetBgmVolumeLevel(0); }, 0.0f, 1},
        {"level 7", [] { return sound().SetBgmVolumeLevel(7); }, 0.7f, 7},
        {"level 12 clamps to 10", [] { return sound().SetBgmVolumeLevel(12); }, 1.0f, 10},
        {"sub-level keeps the level", [] { return sound().SetBgmSubLevel(3); }, 1.0f, 10},
    };
    for (const BgmCase& c : bgm) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.set(), 0);
        Frames(2);
        EXPECT_NEAR(Level(), kBgmLevel * c.cueGain, 1e-6);
        EXPECT_EQ(sound().BgmLevel(), c.level);
    }

    // The file player's gain follows the sub-level table.
    const struct {
        int subLevel;
        float gain;
    } file[] = {{1, 0.068f}, {6, 0.48f}, {9, 0.855f}, {0, 0.068f}, {11, 1.0f}};
    ASSERT_EQ(sound().PlayBgmFile("tone.wav", 1, 0, 0), 0);
    ASSERT_TRUE(RunUntil([] { return sound().IsBgmPlayIdle() != 0; }));
    for (const auto& c : file) {
        SCOPED_TRACE(c.subLevel);
        ASSERT_EQ(sound().SetBgmSubLevel(c.subLevel), 0);
        Frames(2);
        EXPECT_NEAR(Level(), kUserFileLevel * c.gain, 1e-6);
    }

    const struct {
        int level;
        float gain;
    } se[] = {{0, 0.0f}, {1, 0.1f}, {4, 0.4f}, {10, 1.0f}, {15, 1.0f}};
    for (const auto& c : se) {
        SCOPED_TRACE(c.level);
        EXPECT_FLOAT_EQ(GetSeVolumeForLevel(c.level), c.gain);
    }

    sound().StopBgm(0);
    ASSERT_TRUE(RunUntil([] { return sound().IsBgmStopped() != 0; }));
    const struct {
        int level;
        float gain;
    } voice[] = {{1, 0.0f}, {0, 0.0f}, {2, 0.17f}, {10, 0.85f}};
    for (const auto& c : voice) {
        SCOPED_TRACE(c.level);
        ASSERT_EQ(sound().SetVoiceVolumeLevel(c.level), 0);
        PlayVoiceAndSettle(0, 0);
        PlayVoiceAndSettle(0, 1);
        EXPECT_NEAR(Level(), 2 * kVoiceLevels[0] * c.gain, 1e-6) << "both voice channels";
    }
}

TEST_F(SoundManagerTest, ARequestForTheBgmThatPlaysDoesNotRestartIt) {
    PlayBgmAndSettle(0);
    Frames(30);
    const float risen = Level();
    EXPECT_GT(risen, kRampStart + 0.15f);

    // The same cue while it plays: completes without effect.
    ASSERT_EQ(sound().PlayBgm(0, 0, 0), 0);
    ASSERT_TRUE(RunUntil([] { return sound().IsBgmPlayIdle() != 0; }));
    EXPECT_GT(Level(), risen);

    // Paused, the same request starts it again from the beginning.
    const auto restarts = [&](std::function<void()> before) {
        before();
        Frames(2);
        EXPECT_EQ(sound().PlayBgm(0, 0, 0), 0);
        EXPECT_TRUE(RunUntil([] { return sound().IsBgmPlayIdle() != 0; }));
        Frame();
        return Level() < kRampStart + 0.05f && Level() > 0.0f;
    };
    SoundPayload none{};
    EXPECT_TRUE(restarts([&] { sound().PostCommand(kSoundPauseBgm, none); })) << "paused";
    Frames(30);
    EXPECT_TRUE(restarts([] { sound().StopBgm(0); })) << "stopped";
    // Another cue, and a start time.
    ASSERT_EQ(sound().PlayBgm(3, 0, 0), 0);
    ASSERT_TRUE(RunUntil([] { return sound().IsBgmPlayIdle() != 0; }));
    Frame();
    EXPECT_FLOAT_EQ(Level(), 0.25f);
    ASSERT_EQ(sound().PlayBgm(0, 0, 500), 0);
    ASSERT_TRUE(RunUntil([] { return sound().IsBgmPlayIdle() != 0; }));
    Frame();
    EXPECT_NEAR(Level(), kRampStart + kRampRise * 0.55f, 0.03f);  // a few frames past 500 ms

    EXPECT_EQ(sound().PlayBgm(4, 0, 0), -1);
    EXPECT_EQ(sound().PlayBgm(-1, 0, 0), -1);
    EXPECT_EQ(sound().PlayBgmFile("tone.wav", 4, 0, 0), -1);
    EXPECT_EQ(sound().PlayBgmFile(std::string(kSoundPathCapacity, 'a').c_str(), 1, 0, 0), -1);
}

// A request by id plays the cue of that id (no BGM table is loaded here, so every id plays as itself) until
// stopped; an id the sheet has no cue for is refused.
TEST_F(SoundManagerTest, ABgmRequestByIdPlaysTheCueOfThatId) {
    EXPECT_EQ(sound().IsBgmStopped(), 1);
    ASSERT_EQ(PlayBgmById(3, 0, 0), 0);
    EXPECT_EQ(sound().IsBgmStopped(), 0);  // pending counts as playing from the request on
    ASSERT_TRUE(RunUntil([] { return sound().IsBgmPlayIdle() != 0; }));
    Frame();
    EXPECT_FLOAT_EQ(Level(), 0.25f);
    Frames(120);
    EXPECT_EQ(sound().IsBgmStopped(), 0);
    // Held, it starts paused.
    ASSERT_EQ(PlayBgmById(1, 1, 0), 0);
    ASSERT_TRUE(RunUntil([] { return sound().IsBgmPlayIdle() != 0; }));
    Frame();
    EXPECT_EQ(Level(), 0.0f);
    ASSERT_EQ(sound().ResumeBgm(), 0);
    Frames(2);
    EXPECT_FLOAT_EQ(Level(), kBgmLevel);
    ASSERT_EQ(PlayBgmByIdAt(3, 0, 0), 0);  // returns once the command has been taken
    ASSERT_TRUE(RunUntil([] { return sound().IsBgmPlayIdle() != 0; }));
    Frame();
    EXPECT_FLOAT_EQ(Level(), 0.25f);
    EXPECT_EQ(PlayBgmById(127, 0, 0), -1) << "the sheet has four cues";
    EXPECT_EQ(PlayBgmById(-1, 0, 0), -1);
}

TEST_F(SoundManagerTest, StopBgmFadesOutOverTheFadeTime) {
    PlayBgmAndSettle(1);
    ASSERT_EQ(sound().StopBgm(0), 0);  // 500 ms: 30 frames
    Frames(15);
    EXPECT_NEAR(Level(), kBgmLevel / 2, 0.03f);
    EXPECT_EQ(sound().IsBgmStopped(), 0);
    Frames(16);
    EXPECT_EQ(Level(), 0.0f);
    EXPECT_TRUE(RunUntil([] { return sound().CountPendingInRing(kSoundRingBgm) == 0; }, 4));
    EXPECT_EQ(sound().IsBgmStopped(), 1);

    // A paused start stays silent until resumed.
    ASSERT_EQ(sound().PlayBgmAndWait(1, 1, 0), 0);
    Frame();
    EXPECT_EQ(Level(), 0.0f);
    EXPECT_EQ(sound().IsBgmPlaying(), 1);
    ASSERT_EQ(sound().ResumeBgm(), 0);
    Frames(2);
    EXPECT_FLOAT_EQ(Level(), kBgmLevel);
}

TEST_F(SoundManagerTest, UserFilesPlayAndMissingOnesFallBackToTheirCue) {
    // Cues that start are entered in the BGM unlock set; a user file is not.
    ASSERT_EQ(sound().PlayBgmFileAndWait("tone.wav", 3, 0, 0), 0);
    Frame();
    EXPECT_FLOAT_EQ(Level(), kUserFileLevel);
    EXPECT_EQ(IsBgmUnlocked(3), 0);

    ASSERT_EQ(sound().PlayBgmFileAndWait("missing.wav", 3, 0, 0), 0);
    Frame();
    EXPECT_FLOAT_EQ(Level(), 0.25f);
    EXPECT_EQ(IsBgmUnlocked(3), 1);

    // The same file again while its fallback plays: nothing restarts.
    ASSERT_EQ(sound().PlayBgmFile("missing.wav", 1, 0, 0), 0);
    ASSERT_TRUE(RunUntil([] { return sound().IsBgmPlayIdle() != 0; }));
    Frame();
    EXPECT_FLOAT_EQ(Level(), 0.25f);

    ASSERT_EQ(sound().PlayBgmAndWait(1, 0, 0), 0);
    EXPECT_EQ(IsBgmUnlocked(1), 1);

    // A name that leads out of the music folder is not opened, even where it would reach an existing file: its
    // fallback cue plays.
    for (const char* name : {"../DUNMUSIC/tone.wav", "./tone.wav", "sub\\..\\tone.wav"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(sound().PlayBgmFileAndWait(name, 3, 0, 0), 0);
        Frame();
        EXPECT_FLOAT_EQ(Level(), 0.25f);
    }
}

TEST_F(SoundManagerTest, AFailedBgmIsRequestedAgainWithItsOwnCopyOfThePath) {
    // The caller's path lives only until the command has started.
    auto path = std::make_unique<char[]>(32);
    std::strcpy(path.get(), "later.wav");
    ASSERT_EQ(sound().PlayBgmFile(path.get(), kBrokenCue, 0, 0), 0);
    ASSERT_TRUE(RunUntil([] { return sound().Bgm().code == kSoundPlayBgm; }));
    path.reset();

    // The file is missing and its fallback cue cannot be decoded: the player reports the error, and the request
    // is made again and again.
    int retries = 0;
    for (int f = 0; f < 60; ++f) {
        Frame();
        if (sound().Bgm().pending == 0 && sound().Bgm().code == kSoundPlayBgm && sound().Bgm().subState == 1) ++retries;
    }
    EXPECT_GE(retries, 3);
    EXPECT_STREQ(sound().Bgm().path, "later.wav");
    EXPECT_EQ(sound().IsBgmPlaying(), 0);

    // Once the file is there, the next request plays it.
    ASSERT_TRUE(dir_->WriteFile("DUNMUSIC/later.wav", testsupport::BytesAsString(ConstantWav(0.3f, 4800, 2))));
    ASSERT_TRUE(RunUntil([] { return sound().IsBgmPlaying() != 0; }));
    Frame();
    EXPECT_FLOAT_EQ(Level(), 0.3f);
    std::remove((*dir_ / "DUNMUSIC/later.wav").c_str());
}

TEST_F(SoundManagerTest, VoicesPlayOnTwoChannels) {
    EXPECT_EQ(sound().PlayVoice(0, 2, 0), -1);
    EXPECT_EQ(sound().PlayVoice(0, -1, 0), -1);
    EXPECT_EQ(sound().StopVoice(2), -1);

    ASSERT_EQ(sound().PlayVoice(1, 0, 0), 0);
    ASSERT_EQ(sound().PlayVoice(2, 1, 0), 0);
    EXPECT_EQ(sound().IsVoicePlaying(0), 1);  // pending counts as playing
    EXPECT_EQ(sound().IsVoicePlayPending(1), 1);
    EXPECT_EQ(sound().IsSoundIdle(), 0);
    EXPECT_EQ(sound().CountPendingVoiceCommands(kSoundPlayVoice, 1), 1);
    ASSERT_TRUE(RunUntil([] { return sound().IsVoicePlayPending(0) == 0 && sound().IsVoicePlayPending(1) == 0; }));
    Frame();
    EXPECT_FLOAT_EQ(Level(), kVoiceLevels[1] + kVoiceLevels[2]);
    EXPECT_EQ(sound().IsAnyVoicePlaying(), 1);

    ASSERT_EQ(sound().StopVoice(0), 0);
    ASSERT_TRUE(RunUntil([] { return sound().IsVoicePlaying(0) == 0; }));
    Frame();
    EXPECT_FLOAT_EQ(Level(), kVoiceLevels[2]);
    ASSERT_TRUE(RunUntil([] { return sound().IsAnyVoicePlaying() == 0; }));  // voice 2 ends (1 s)
    EXPECT_EQ(sound().IsSoundIdle(), 1);

    // A voice number outside the archive's voices plays voice 0; a paused start waits for ResumeVoice.
    PlayVoiceAndSettle(sound().VoiceCount(), 1, 1);
    EXPECT_EQ(sound().Voice(1).lastVoice, 0);
    EXPECT_EQ(Level(), 0.0f);
    ASSERT_EQ(sound().ResumeVoice(1), 0);
    Frames(2);
    EXPECT_FLOAT_EQ(Level(), kVoiceLevels[0]);
    PlayVoiceAndSettle(-5, 1);
    EXPECT_EQ(sound().Voice(1).lastVoice, 0);
}

TEST_F(SoundManagerTest, VoiceQueriesCountPerChannel) {
    sound().StopVoice(0);
    sound().StopVoice(0);
    sound().StopVoice(1);
    sound().SetVoiceVolumeLevel(3);
    EXPECT_EQ(sound().CountPendingVoiceCommands(kSoundStopVoice, 0), 2);
    EXPECT_EQ(sound().CountPendingVoiceCommands(kSoundStopVoice, 1), 1);
    EXPECT_EQ(sound().CountPendingVoiceCommands(kSoundSetVoiceGain, 0), 1);  // names no channel
    EXPECT_EQ(sound().CountPendingVoiceCommands(kSoundSetVoiceGain, 1), 1);
    EXPECT_EQ(sound().CountPendingVoiceCommands(kSoundStopBgm, 0), 0);
    EXPECT_EQ(sound().CountPendingCommands(kSoundStopVoice), 3);
    EXPECT_EQ(sound().CountPendingInRing(kSoundRingVoice), 4);
}

TEST_F(SoundManagerTest, ResetDiscardsQueuedCommandsAndFreesEveryBatch) {
    PlayVoiceAndSettle(0, 0);
    sound().LoadSeBank(1, 3, 100);
    for (int cue = 0; cue < 3; ++cue) sound().PlaySe(cue, 0);  // a batch, requested in the reset's frame
    for (int i = 0; i < 5; ++i) sound().ResumeBgm();
    ResetSound();

    EXPECT_EQ(sound().IsVoicePlaying(0), 0);
    for (int ring = 0; ring < kSoundRingCount; ++ring) EXPECT_EQ(sound().CountPendingInRing(ring), 0) << ring;
    for (int b = 0; b < kSeBatchCount; ++b) EXPECT_EQ(sound().Batch(b).state, SeBatch::kFree) << b;
    EXPECT_EQ(sound().VoiceLoadingMask(), 0u);
    // The reset ends by loading the default bank into bank 0 of group 0.
    EXPECT_EQ(sound().Se().group, 0);
    EXPECT_EQ(sound().Se().banks[0][0].entry, kDefaultSeBankEntry);
    EXPECT_EQ(sound().Se().banks[0][0].loaded, 1);

    // Eight effects batch together again.
    for (int cue = 0; cue < 9; ++cue) ASSERT_EQ(sound().PlaySe(cue, 0), 0);
    Frame();
    EXPECT_FLOAT_EQ(Level(), 8.0f / 512);
}

TEST_F(SoundManagerTest, MutingSilencesEverythingAndUnmutingRestoresTheOptions) {
    PlayBgmAndSettle(1);
    PlayVoiceAndSettle(2, 0);
    sound().PlaySe(5, -24);  // sounds for 0.4 s
    Frame();
    EXPECT_FLOAT_EQ(Level(), kBgmLevel + kVoiceLevels[2] + EffectLevel(5));

    SetSoundMuted(1);
    const int queued = sound().CountPendingInRing(kSoundRingVoice);
    SetSoundMuted(1);  // no change: nothing is posted
    EXPECT_EQ(sound().CountPendingInRing(kSoundRingVoice), queued);
    ASSERT_TRUE(RunUntil([] {
        return sound().CountPendingInRing(0) + sound().CountPendingInRing(1) + sound().CountPendingInRing(2) == 0;
    }));
    Frame();
    EXPECT_EQ(Level(), 0.0f);
    EXPECT_EQ(sound().IsBgmPlaying(), 1);  // silently
    EXPECT_EQ(sound().IsAnyVoicePlaying(), 0);
    PlayVoiceAndSettle(1, 0);
    sound().PlaySe(8, 0);
    Frame();
    EXPECT_EQ(Level(), 0.0f);

    SystemProgress& options = GetSystemProgress();
    options.bgmLevel = 6;
    options.seLevel = 1;
    options.voiceLevel = 9;
    SetSoundMuted(0);
    EXPECT_EQ(sound().BgmLevel(), 7);
    PlayVoiceAndSettle(1, 1);
    sound().PlaySe(8, 0);
    Frame();
    EXPECT_NEAR(Level(), kBgmLevel * 0.7f + kVoiceLevels[1] * 0.85f + EffectLevel(8) * 0.2f, 1e-6);
}

TEST_F(SoundManagerTest, StartUpProgressSendsTheSoundLevels) {
    PlayBgmAndSettle(1);
    InitSystemProgress();
    EXPECT_EQ(sound().CountPendingCommands(kSoundSetVoiceGain), 1);
    EXPECT_EQ(sound().CountPendingCommands(kSoundSetSeGain), 1);
    EXPECT_EQ(sound().CountPendingCommands(kSoundSetBgmGains), 1);
    EXPECT_EQ(sound().BgmLevel(), 5);
    Frames(2);
    EXPECT_FLOAT_EQ(Level(), kBgmLevel * 0.5f);
}

}  // namespace
