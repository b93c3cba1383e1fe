// The title's music after a boot from the window: the BGM data file of the storage root, read and applied by the
// boot's save check, decides whether the title plays its built-in BGM or a file of the user-music folder put in its
// place. The sound manager runs without a device; what the title asked of it is read from its BGM ring.
#include "app/flow/main_sequence.h"
#include "base/soft_reset.h"
#include "app/sound/sound_manager.h"
#include "contentkit/save_file_writer.h"
#include "contentkit/user_music_files.h"
#include "ui/providers/bgm_requests.h"
#include "music/slots/bgm_slots.h"
#include "data/providers/bgm_table.h"
#include "ui/providers/save_operations.h"
#include "support/bgm_sound_fixture.h"
#include "support/bgm_table_fixture.h"
#include "support/data_folder.h"
#include "support/effect_data.h"
#include "support/save_slots.h"
#include "support/scripted_services.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int32_t kTitleMusic = 127;

class TitleBgmTest : public testing::Test {
protected:
    void SetUp() override {
        // A data folder of the demo start-up content (the title's effects), BGM cues up to 169 and a music folder
        // with one short file.
        std::filesystem::copy(testsupport::DemoEffectDataFolder(), dataDir_.Path(),
                              std::filesystem::copy_options::recursive);
        testsupport::WriteBgmSoundData(dataDir_.Path(), kBgmRowCount);
        const contentkit::UserMusicFileSource music[] = {
            {"title song.wav", contentkit::UserMusicEntryKind::kMusic, plat::audio::MusicFileKind::Wav, {}}};
        std::string error;
        ASSERT_TRUE(contentkit::WriteUserMusicFolder(dataDir_ / "DUNMUSIC", music, error)) << error;
        data_.emplace(dataDir_.Path());
        testsupport::StartSoundWithoutDevice();
        ASSERT_TRUE(testsupport::UseDemoBgmTable());
        testsupport::ResetMainSequenceWorld();  // keeps the data folder above
        ResetBgmSettings();
    }

    void TearDown() override {
        testsupport::ResetMainSequenceWorld();
        ResetBgmSettings();
        ClearBgmTable();
        ShutdownSound();
        data_.reset();
    }

    // Writes the storage root's files from the live BGM settings, then empties those, so that only the file can
    // bring them back; then boots from the window to the title and opens its menu.
    static void SaveBgmDataAndBootToTheTitleMenu() {
        ASSERT_TRUE(testsupport::PrepareSaveSlot(3, 1));
        std::string error;
        ASSERT_TRUE(contentkit::WriteSaveRoot(testsupport::SaveSlotFolder(""), error)) << error;
        ResetBgmSettings();
        InitSaveSlotTable();
        SelectSlot10();
        ResetSoftResetForStart();
        ASSERT_TRUE(testsupport::RunUntilState(kSeqTitle, 1'000'000));
        testsupport::ReachTitleMenu();
    }

    testsupport::TempDir dataDir_;
    std::optional<testsupport::DataFolder> data_;
};

TEST_F(TitleBgmTest, WithoutAReplacementTheTitlePlaysItsOwnBgm) {
    SaveBgmDataAndBootToTheTitleMenu();
    EXPECT_EQ(testsupport::BgmOnCues::QueuedCues(), std::vector<int32_t>{kTitleMusic});
    for (const testsupport::QueuedBgmPlay& play : testsupport::QueuedBgmPlays()) {
        EXPECT_EQ(play.path, "") << "no user file plays";
    }
}

TEST_F(TitleBgmTest, AReplacementInTheSavedBgmDataPlaysTheUserFileInstead) {
    // The player's edit, made the way the BGM windows make it: the title BGM's replacement slot names the file.
    ASSERT_TRUE(CopySlotFile(kSlotKindNumber, "title song.wav", nullptr, kFirstReplacementSlot + kTitleMusic));
    SaveBgmDataAndBootToTheTitleMenu();
    ASSERT_STREQ(GetReplacementFile(kTitleMusic), "title song.wav") << "the boot applied the saved BGM data";

    const std::vector<testsupport::QueuedBgmPlay> plays = testsupport::QueuedBgmPlays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].path, "title song.wav");
    EXPECT_EQ(plays[0].sourceKind, 1) << "a user file";
    EXPECT_EQ(plays[0].cue, kTitleMusic) << "the cue to fall back on";
    EXPECT_TRUE(std::filesystem::is_regular_file(dataDir_ / ("DUNMUSIC/" + plays[0].path)));
}

TEST_F(TitleBgmTest, ASavedReplacementThatReachesOutsideTheMusicFolderPlaysTheBuiltInBgm) {
    ASSERT_TRUE(CopySlotFile(kSlotKindNumber, "../title song.wav", nullptr, kFirstReplacementSlot + kTitleMusic));
    SaveBgmDataAndBootToTheTitleMenu();
    ASSERT_STREQ(GetReplacementFile(kTitleMusic), "../title song.wav");
    EXPECT_EQ(testsupport::BgmOnCues::QueuedCues(), std::vector<int32_t>{kTitleMusic});
    for (const testsupport::QueuedBgmPlay& play : testsupport::QueuedBgmPlays()) EXPECT_EQ(play.path, "");
}

}  // namespace
