// The game's generated sound content, read back through the kit as the sound manager will read it.
#include "contentkit/sound_content.h"
#include "platform/audio/audio_kit.h"
#include "platform/audio/sound_format.h"
#include "support/audio_signal.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace plat::audio;
namespace ck = contentkit;

class SoundContentTest : public ::testing::Test {
protected:
    // The pool identifiers come from the content kit, so players and generated content agree on
    // them. The music pool is the one allocated for streaming, and the voice pool is mono, which
    // matches the voice clips.
    void SetUp() override {
        ASSERT_TRUE(kit_.Ok());
        ASSERT_NE(ExVoicePool_AllocateStandardVoicePool({ck::kBgmPoolId, 2, 2, 96000, true}), nullptr);
        ASSERT_NE(ExVoicePool_AllocateStandardVoicePool({ck::kSePoolId, 8, 2, 96000, false}), nullptr);
        ASSERT_NE(ExVoicePool_AllocateStandardVoicePool({ck::kVoicePoolId, 2, 1, 96000, false}), nullptr);
    }
    testsupport::ScopedAudioKit kit_;
};

TEST_F(SoundContentTest, SeBankEntriesHoldTheirCuesAndEveryCuePlays) {
    Player* player = ExPlayer_Create();
    ExPlayer_SetVoicePoolIdentifier(player, ck::kSePoolId);
    for (const ck::SeBankParams& settings : ck::kDemoSeBanks) {
        SCOPED_TRACE(settings.entry);
        // The entry must stay alive as long as the sheet made from it is in use; here both last
        // for one round of the loop.
        const auto entry = ck::BuildSeBankEntry(settings.cues, static_cast<uint32_t>(settings.entry));
        CueSheet* sheet = ExAcb_LoadAcbData(entry.data(), static_cast<uint32_t>(entry.size()), nullptr);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(ExAcb_GetNumCues(sheet), settings.cues);
        // One player is reused for all cues, each start replacing the cue before. No audio is
        // pulled: a cue in memory either plays as soon as Start returns or reports an error, so
        // the status alone shows whether its wave decoded.
        for (int cue = 0; cue < settings.cues; ++cue) {
            ExPlayer_SetCueIndex(player, sheet, cue);
            ExPlayer_Start(player);
            ASSERT_EQ(ExPlayer_GetStatus(player), kPlayerStatusPlaying) << "cue " << cue;
        }
        // The player is stopped before its sheet is released, so the next round starts with
        // nothing sounding.
        ExPlayer_Stop(player);
        ExAcb_Release(sheet);
    }
    // The default bank fits the first bank of group 0 (2,679,808 bytes).
    EXPECT_LE(ck::BuildSeBankEntry(74, 600).size(), 2679808u);
}

TEST_F(SoundContentTest, VoiceEntriesPlayFromMemoryAsMono48kHzClips) {
    // Entry 0 is a header and the voices follow it, so three voices give four entries.
    const auto entries = ck::BuildVoiceEntries(3);
    ASSERT_EQ(entries.size(), 4u);
    ASSERT_GE(entries[0].size(), 2u);
    // The header starts with the number of voices as a 16-bit value, low byte first. The size
    // check above keeps these two reads inside the entry.
    EXPECT_EQ(entries[0][0] | (entries[0][1] << 8), 3);
    Player* player = ExPlayer_Create();
    ExPlayer_SetVoicePoolIdentifier(player, ck::kVoicePoolId);
    for (std::size_t i = 1; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(entries[i].size(), ck::kMaxVoiceBytes);
        ExPlayer_SetData(player, entries[i].data(), static_cast<uint32_t>(entries[i].size()));
        ExPlayer_SetFormat(player, kFormatEncodedClip);
        ExPlayer_SetNumChannels(player, 1);
        ExPlayer_SetSamplingRate(player, 48000);
        ExPlayer_Start(player);
        // An encoded clip is still being prepared after Start; this step brings it to playing.
        Ex_ExecuteMain();
        EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusPlaying);
        // One second is pulled, and the player must have ended by then, so a clip has to be
        // shorter than that.
        const auto out = testsupport::PullAudio(48000);
        Ex_ExecuteMain();
        EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusPlayEnd);
        EXPECT_GT(testsupport::ChannelPeak(out, 0, 0, 24000), 0.1);
    }
}

// The demo archive's voices: the first eight and the effect-voice cues of the event scripts speak, the voices between
// them are silent, so every cue a script names is a voice of its own.
TEST_F(SoundContentTest, TheEffectVoiceCuesSpeakAndTheVoicesBetweenThemAreSilent) {
    const auto entries = ck::BuildVoiceEntries(6218);
    ASSERT_EQ(entries.size(), 6219u);
    // 6218 takes both bytes: 0x4A + 0x18 * 256 = 74 + 6144.
    EXPECT_EQ(entries[0][0] | (entries[0][1] << 8), 6218);
    Player* player = ExPlayer_Create();
    ExPlayer_SetVoicePoolIdentifier(player, ck::kVoicePoolId);
    struct Case {
        int voice;
        bool speaks;
    };
    constexpr int kLastSpoken = ck::kDemoSpokenVoices - 1;
    // The cases sit on both sides of the borders: the last of the opening voices and the one after
    // it, 3356 and 3357, 6215 and 6216. 6217 is the last voice there is.
    for (const Case c : {Case{kLastSpoken, true}, Case{3357, true}, Case{6216, true}, Case{6217, true},
                         Case{kLastSpoken + 1, false}, Case{3356, false}, Case{6215, false}}) {
        SCOPED_TRACE(c.voice);
        // Voice n is stored in entry n + 1, because entry 0 is the header.
        const std::vector<uint8_t>& entry = entries[static_cast<std::size_t>(c.voice) + 1];
        ExPlayer_SetData(player, entry.data(), static_cast<uint32_t>(entry.size()));
        ExPlayer_SetFormat(player, kFormatEncodedClip);
        ExPlayer_SetNumChannels(player, 1);
        ExPlayer_SetSamplingRate(player, 48000);
        ExPlayer_Start(player);
        Ex_ExecuteMain();
        const auto out = testsupport::PullAudio(48000);
        Ex_ExecuteMain();
        // Silent voices must reach the end too: they are real clips that decode and play, not
        // empty entries, which would end in an error.
        EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusPlayEnd);
        if (c.speaks) {
            EXPECT_GT(testsupport::ChannelPeak(out, 0, 0, 24000), 0.1);
        } else {
            // Silence means exact zeros here, not merely a low level.
            EXPECT_EQ(testsupport::ChannelPeak(out, 0, 0, 24000), 0.0);
        }
    }
}

TEST_F(SoundContentTest, DemoSoundFilesLoadFromTheDataFolder) {
    testsupport::TempDir dir;
    std::string error;
    ASSERT_TRUE(ck::WriteDemoSound(dir.Path(), error)) << error;
    // The variable must be set before the first load, because the DATA paths below are looked up
    // under this folder. It stays set until the end of the test.
    testsupport::ScopedEnv data("DUN_DATA_DIR", dir.Path().c_str());
    EXPECT_TRUE(Ex_RegisterAcfFile("DATA\\SOUND\\SoundAcfRaskelWin.acf"));
    // The paths use backslashes and a DATA prefix, so these loads also cover turning such a path
    // into a real file in the data folder.
    CueSheet* bgm = ExAcb_LoadAcbFile("DATA\\SOUND\\BGM_002.acb", "DATA\\SOUND\\BGM_002.awb");
    ASSERT_NE(bgm, nullptr);
    EXPECT_EQ(ExAcb_GetNumCues(bgm), 131);  // a cue for every BGM table row
    Player* player = ExPlayer_Create();
    ExPlayer_SetVoicePoolIdentifier(player, ck::kBgmPoolId);
    ExPlayer_SetCueId(player, bgm, 7);
    ExPlayer_Start(player);
    // 240000 frames are 5 s at 48 kHz, one second more than the piece lasts.
    const auto out = testsupport::PullAudio(4800 * 50);  // past the end of the 4 s piece
    Ex_ExecuteMain();
    EXPECT_EQ(ExPlayer_GetStatus(player), kPlayerStatusPlaying);  // BGM cues loop
    // The measured stretch runs from 4.5 s to 5 s, wholly after the first pass ended at 4 s, so
    // sound there must come from the second pass.
    EXPECT_GT(testsupport::ChannelRms(out, 0, 4800 * 45, 4800 * 50), 0.05);
}

}  // namespace
