// The sound manager on the demo content set: the SE and voice archives the content kit writes, and a headless run
// on SDL's dummy audio driver, where the mixer runs at the real rate and plays nowhere.
#include "app/files/blowfish.h"
#include "base/exe_paths.h"
#include "app/files/file_loader.h"
#include "base/memory.h"
#include "app/sound/se_cue_counts.h"
#include "app/sound/sound_manager.h"
#include "contentkit/sound_archives.h"
#include "contentkit/sound_content.h"
#include "platform/audio/sound_format.h"
#include "platform/fs/archive_format.h"
#include "support/data_folder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace ck = contentkit;
using Bytes = std::vector<uint8_t>;

// The deciphered bytes of every entry of an archive image, by entry index (empty when there is no such entry).
class ArchiveImage {
public:
    explicit ArchiveImage(const ck::ArchiveWriter& archive) {
        std::string error;
        EXPECT_TRUE(archive.Build(image_, error)) << error;
        EXPECT_TRUE(plat::fs::ParseArchiveImage(image_, table_));
    }
    bool Has(int32_t index) const { return table_.FindByIndex(index) != nullptr; }
    Bytes Entry(int32_t index) const {
        const plat::fs::EntryInfo* info = table_.FindByIndex(index);
        if (info == nullptr) return {};
        Bytes bytes(image_.begin() + static_cast<std::ptrdiff_t>(info->offset),
                    image_.begin() + static_cast<std::ptrdiff_t>(info->offset + info->size));
        DecipherBlowfish(bytes);
        return bytes;
    }
    std::size_t Count() const { return table_.Count(); }

private:
    Bytes image_;
    plat::fs::ArchiveTable table_;
};

TEST(SoundArchives, TheSeArchiveHoldsACueSheetForEveryRowOfTheCueCountTable) {
    const ArchiveImage se(ck::BuildSeArchive());
    EXPECT_EQ(se.Count(), std::size(kSeCueCountRows));
    for (int entry = 0; entry < kSeArchiveEntryCount; ++entry) {
        SCOPED_TRACE(entry);
        const int cues = kSeCueCounts[static_cast<std::size_t>(entry)];
        if (cues == 0) {
            EXPECT_FALSE(se.Has(entry));
            continue;
        }
        const Bytes sheet = se.Entry(entry);
        EXPECT_EQ(plat::audio::ReadCueSheetCount(sheet), cues);
        // Every entry fits the largest bank; the default bank fits bank 0 of group 0, where it is loaded.
        EXPECT_LE(sheet.size(), kSeBankCapacities[0][0]);
    }
    EXPECT_FALSE(se.Has(kSeArchiveEntryCount));
    // The entries the kit builds with a distinct effect per cue are rows of the same table.
    for (const ck::SeBankParams& bank : ck::kDemoSeBanks) {
        EXPECT_EQ(kSeCueCounts[static_cast<std::size_t>(bank.entry)], bank.cues) << bank.entry;
    }
    EXPECT_EQ(ck::kDefaultSeBankEntry, kDefaultSeBankEntry);
    // The small entries fit even the smallest bank.
    EXPECT_LE(ck::BuildCompactSeBankEntry(20, 1).size(), kSeBankCapacities[1][1]);

    const ArchiveImage voices(ck::BuildVoiceArchive(ck::kDemoVoiceCount));
    const Bytes head = voices.Entry(0);
    ASSERT_GE(head.size(), 2u);
    EXPECT_EQ(head[0] | (head[1] << 8), ck::kDemoVoiceCount);
    for (int voice = 0; voice < ck::kDemoVoiceCount; ++voice) {
        EXPECT_TRUE(voices.Has(voice + 1)) << voice;
        EXPECT_LE(voices.Entry(voice + 1).size(), kVoiceBufferSize) << voice;
    }
}

class SoundDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(ck::WriteDemoSound(data_.Path(), error)) << error;
        ASSERT_TRUE(ck::WriteDemoSoundArchives({"", data_.Path()}, error)) << error;
    }
    void TearDown() override { ShutdownSound(); }

    // Runs the blocking waits' step (1 ms, the sound update, the file pump) until `done`; false after ~3 s.
    static bool PumpUntil(const std::function<bool()>& done) {
        for (int step = 0; step < 3000; ++step) {
            if (done()) return true;
            PumpFileLoadOnce();
        }
        return done();
    }

    testsupport::DataFolder data_;
    testsupport::ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(SoundDeviceTest, PlaysAndStopsCuesHeadless) {
    InitSound();
    ASSERT_TRUE(plat::audio::Ex_IsDeviceOpen());
    SoundManager& sound = GetSoundManager();
    LoadVoiceBank();
    LoadBgmBank();
    sound.LoadDefaultSeBankAndWait();
    EXPECT_EQ(sound.VoiceCount(), ck::kDemoVoiceCount);
    EXPECT_EQ(sound.BgmCueCount(), 131);  // a cue for every BGM table row
    ASSERT_EQ(sound.Se().banks[0][0].loaded, 1);
    EXPECT_EQ(sound.Se().banks[0][0].cueCount, 74);

    ASSERT_EQ(sound.PlayBgmAndWait(2, 0, 0), 0);
    EXPECT_EQ(sound.IsBgmPlaying(), 1);
    for (int cue = 0; cue < 4; ++cue) ASSERT_EQ(sound.PlaySe(cue, cue - 2), 0);
    ASSERT_EQ(sound.PlayVoice(3, 1, 0), 0);
    bool effectsPlayed = false;
    bool voicePlayed = false;
    ASSERT_TRUE(PumpUntil([&] {
        effectsPlayed = effectsPlayed || sound.Se().status == kSoundStatusPlaying;
        voicePlayed = voicePlayed || sound.Voice(1).status == kSoundStatusPlaying;
        return effectsPlayed && voicePlayed;
    }));
    EXPECT_EQ(sound.Voice(1).lastVoice, 3);

    // A faded stop takes its time on the running device.
    ASSERT_EQ(sound.StopBgm(0), 0);
    ASSERT_TRUE(PumpUntil([&] { return sound.Bgm().code == kSoundStopBgm; }));
    EXPECT_EQ(sound.IsBgmStopped(), 0);
    ASSERT_TRUE(PumpUntil([&] { return sound.IsBgmStopped() != 0; }));
    ASSERT_TRUE(PumpUntil([&] { return sound.IsAnyVoicePlaying() == 0; }));  // the voice plays to its end

    // The soft reset stops whatever plays and reloads the default bank.
    ASSERT_EQ(sound.PlayBgmAndWait(5, 0, 0), 0);
    ASSERT_EQ(sound.PlayVoice(0, 0, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return sound.IsVoicePlayPending(0) == 0; }));
    sound.PlaySe(10, 0);
    ResetSound();
    PumpFileLoadOnce();
    EXPECT_EQ(sound.IsBgmStopped(), 1);
    EXPECT_EQ(sound.IsAnyVoicePlaying(), 0);
    EXPECT_EQ(sound.Se().status, kSoundStatusStopped);
    EXPECT_EQ(sound.IsSoundIdle(), 1);
    EXPECT_EQ(sound.Se().banks[0][0].entry, kDefaultSeBankEntry);
}

}  // namespace
