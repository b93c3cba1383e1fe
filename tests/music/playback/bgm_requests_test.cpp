// Play requests against the sound manager (started without a device): what they queue in its BGM ring, and, for the
// waiting forms, that the command has been taken when they return.
#include "ui/providers/bgm_requests.h"
#include "music/slots/bgm_settings.h"
#include "music/slots/bgm_slots.h"
#include "data/providers/bgm_table.h"
#include "music/library/user_music_library.h"

#include "app/flow/game_language.h"
#include "app/sound/sound_manager.h"
#include "contentkit/bgm_table_writer.h"
#include "support/bgm_sound_fixture.h"
#include "support/bgm_table_fixture.h"
#include "support/data_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace ck = contentkit;

// What the last request queued: its play command, and whether it set the user-file volume.
struct Played {
    int32_t sourceKind = -1;
    int32_t cue = -1;
    int32_t startPaused = -1;
    int32_t startMs = -1;
    std::string path;
    bool setVolume = false;
};

Played LastRequest() {
    int gains = 0;
    const std::vector<testsupport::QueuedBgmPlay> plays = testsupport::QueuedBgmPlays(&gains);
    if (plays.empty()) return {};
    const testsupport::QueuedBgmPlay& q = plays.back();
    return {q.sourceKind, q.cue, q.startPaused, q.startMs, q.path, gains > 0};
}

BgmSettingsRecord LibraryRecord(const char* file, const char* title, uint32_t volume) {
    BgmSettingsRecord record{};
    std::strncpy(record.path, file, sizeof record.path - 1);
    std::strncpy(record.tag, title, sizeof record.tag - 1);
    SetUserMusicVolume(record, static_cast<int32_t>(volume));
    return record;
}

class BgmRequestsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDir();
        testsupport::WriteBgmSoundData(dir_->Path(), kBgmRowCount);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    void SetUp() override {
        data_.emplace(dir_->Path());
        testsupport::StartSoundWithoutDevice();
        ASSERT_EQ(GetSoundManager().BgmCueCount(), kBgmRowCount);
        ASSERT_TRUE(testsupport::UseDemoBgmTable());
        GetPlatformInfo().contentVariant = 0;
        ResetBgmSettings();
        // The library: two files, as the saved BGM block restores them.
        BgmSettings& library = GetBgmSettings();
        library.records[0] = LibraryRecord("song.ogg", "Song", 8);
        library.records[1] = LibraryRecord("quiet.mp3", "Quiet", 2);
        library.values[kUserMusicRecordCountValue] = 2;
    }
    void TearDown() override {
        ResetBgmSettings();
        SetBgmResumeOption(1);
        GetPlatformInfo().contentVariant = 0;
        ClearBgmTable();
        ShutdownSound();
        data_.reset();
    }

    static void Discard() { GetSoundManager().Reset(); }

    static testsupport::TempDir* dir_;
    std::optional<testsupport::DataFolder> data_;
};

testsupport::TempDir* BgmRequestsTest::dir_ = nullptr;

// The demo table: row 69 is the alternate of row 1, row 88 that of row 6.
TEST_F(BgmRequestsTest, AlternatesAndReplacementsDecideTheCue) {
    const struct {
        const char* name;
        uint8_t variant;
        int32_t replaced;  // the replacement slot given a BGM id, -1 none
        int32_t replacement;
        int32_t id;
        int32_t cue;
    } cases[] = {
        {"plain", 0, -1, 0, 5, 5},
        {"alternate, variant 0", 0, -1, 0, 69, 1},
        {"alternate, variant 1", 1, -1, 0, 69, 69},
        {"alternate, variant 2", 2, -1, 0, 88, 6},
        {"replaced", 0, 5, 30, 5, 30},
        {"replaced by an alternate, variant 0", 0, 5, 88, 5, 6},
        {"replaced by an alternate, variant 1", 1, 5, 88, 5, 88},
        // The replacement is looked up for the playable id: with variant 0 that of row 1.
        {"alternate's base replaced", 0, 1, 40, 69, 40},
        {"alternate's own slot is not read with variant 0", 0, 69, 40, 69, 1},
        {"alternate's own slot, variant 1", 1, 69, 40, 69, 40},
        {"the reset state", 0, -1, 0, 40, 40},
        {"replacement outside the table", 0, 9, 500, 9, 9},
        {"negative replacement", 0, 9, -7, 9, 9},
        {"random value as replacement", 0, 9, 131, 9, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetBgmSettings();
        GetPlatformInfo().contentVariant = c.variant;
        if (c.replaced >= 0) ClearBgmReplacement(c.replaced, c.replacement);
        Discard();
        EXPECT_EQ(PlayBgmById(c.id, 0, 0), 0);
        const Played played = LastRequest();
        EXPECT_EQ(played.sourceKind, 0);
        EXPECT_EQ(played.cue, c.cue);
        EXPECT_FALSE(played.setVolume);
    }
}

TEST_F(BgmRequestsTest, IdsWithoutACueAreRefusedBySoundManager) {
    for (int id : {131, 169, 170, 255, -1, -300}) {
        SCOPED_TRACE(id);
        Discard();
        EXPECT_EQ(PlayBgmById(id, 0, 0), -1);
        EXPECT_EQ(PlayBuiltInBgm(id, 0, 0), -1);
        EXPECT_TRUE(testsupport::QueuedBgmPlays().empty());
    }
    // A replacement slot beyond the table (892 + 150) names a playable id: that id plays.
    ClearBgmReplacement(150, 12);
    EXPECT_EQ(PlayBgmById(150, 0, 0), 0);
    EXPECT_EQ(LastRequest().cue, 12);
}

TEST_F(BgmRequestsTest, AReplacementFilePlaysAtItsLibraryVolumeUnderTheReplacementsPlayableId) {
    const BgmSettingsRecord* song = &GetBgmSettings().records[0];
    ClearBgmReplacement(7, 88);  // an alternate: with variant 0 row 6 is the fallback cue
    ASSERT_TRUE(SetReplacementFromRecord(7, song));
    EXPECT_EQ(PlayBgmById(7, 1, 0), 0);
    Played played = LastRequest();
    EXPECT_EQ(played.sourceKind, 1);
    EXPECT_EQ(played.path, "song.ogg");
    EXPECT_EQ(played.cue, 6);
    EXPECT_EQ(played.startPaused, 1);
    EXPECT_TRUE(played.setVolume);
    EXPECT_EQ(GetSoundManager().BgmSubLevel(), 8);

    // A file the library does not know plays at volume 5; so does one that differs only in letter case.
    BgmSettingsRecord unknown = LibraryRecord("Song.ogg", "", 9);
    ASSERT_TRUE(SetReplacementFromRecord(7, &unknown));
    Discard();
    EXPECT_EQ(PlayBgmById(7, 0, 0), 0);
    EXPECT_EQ(LastRequest().path, "Song.ogg");
    EXPECT_EQ(GetSoundManager().BgmSubLevel(), 5);
    EXPECT_EQ(GetUserMusicVolume("Song.ogg"), 5);
    EXPECT_EQ(GetUserMusicVolume("quiet.mp3"), 2);
    EXPECT_EQ(GetUserMusicVolume(nullptr), 5);
}

// File names come back from saved data: only a plain name of the music folder is played; anything else plays the
// cue, as a file that cannot be opened does.
TEST_F(BgmRequestsTest, AFileNameThatLeavesTheMusicFolderPlaysTheCue) {
    for (const std::string& name : {std::string("../save.bin"), std::string("sub/a.ogg"), std::string("a\\b.ogg"),
                                    std::string(".."), std::string(".")}) {
        SCOPED_TRACE(name);
        ResetBgmSettings();
        std::memcpy(GetBgmAssignmentSlots().files[kFirstReplacementSlot + 4], name.c_str(), name.size() + 1);
        Discard();
        EXPECT_EQ(PlayBgmById(4, 0, 0), 0);
        const Played played = LastRequest();
        EXPECT_EQ(played.sourceKind, 0);
        EXPECT_EQ(played.cue, 4);
        Discard();
        EXPECT_EQ(PlayUserMusicAsBgm(name.c_str(), 69, 0, 0), 0);
        EXPECT_EQ(LastRequest().sourceKind, 0);
        EXPECT_EQ(LastRequest().cue, 1);
    }
    // An unterminated name (all 260 bytes used) is no name either.
    std::memset(GetBgmAssignmentSlots().files[kFirstReplacementSlot + 4], 'a', kSlotFileSize);
    Discard();
    EXPECT_EQ(PlayBgmById(4, 0, 0), 0);
    EXPECT_EQ(LastRequest().sourceKind, 0);
    EXPECT_FALSE(IsPlainUserMusicName(std::string(260, 'a').c_str()));
    EXPECT_TRUE(IsPlainUserMusicName(std::string(259, 'a').c_str()));
}

TEST_F(BgmRequestsTest, BuiltInAndUserFileRequestsSkipTheReplacement) {
    ClearBgmReplacement(5, 30);
    ASSERT_TRUE(SetReplacementFromRecord(1, &GetBgmSettings().records[1]));
    EXPECT_EQ(PlayBuiltInBgm(5, 0, 0), 0);
    EXPECT_EQ(LastRequest().cue, 5);
    Discard();
    EXPECT_EQ(PlayBuiltInBgm(69, 0, 0), 0);
    EXPECT_EQ(LastRequest().cue, 1) << "the alternate rule still holds";
    EXPECT_EQ(LastRequest().sourceKind, 0) << "row 1's replacement file is not played";

    Discard();
    EXPECT_EQ(PlayUserMusicAsBgm("song.ogg", 5, 0, 0), 0);
    Played played = LastRequest();
    EXPECT_EQ(played.sourceKind, 1);
    EXPECT_EQ(played.path, "song.ogg");
    EXPECT_EQ(played.cue, 5) << "not the replacement's 30";
    EXPECT_EQ(GetSoundManager().BgmSubLevel(), 8);
}

// Row 10 resumes at 1500 ms, row 11 at 0.
TEST_F(BgmRequestsTest, StartPositionsByModeAndResumeOption) {
    std::vector<ck::BgmTableSourceRow> rows = ck::DemoBgmTable();
    rows[10].resumePosition = 1500;
    ASSERT_TRUE(testsupport::UseBgmTable(rows));
    const struct {
        int mode;
        int32_t option;
        int32_t id;
        int32_t startMs;
    } cases[] = {
        {0, 1, 10, 0},    {0, 2, 10, 0},  {2, 1, 10, 1500}, {2, 2, 11, 0}, {1, 1, 10, 0},
        {1, 2, 10, 1500}, {7, 1, 10, 0},  {7, 2, 10, 1500}, {-1, 2, 10, 1500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " option " << c.option << " id " << c.id);
        SetBgmResumeOption(c.option);
        Discard();
        EXPECT_EQ(PlayBgmById(c.id, 0, c.mode), 0);
        EXPECT_EQ(LastRequest().startMs, c.startMs);
        Discard();
        EXPECT_EQ(PlayBuiltInBgm(c.id, 0, c.mode), 0);
        EXPECT_EQ(LastRequest().startMs, c.startMs);
    }
    // The position is that of the row that plays: 11 replaced by 10 starts at 10's position.
    ClearBgmReplacement(11, 10);
    Discard();
    EXPECT_EQ(PlayBgmById(11, 0, 2), 0);
    EXPECT_EQ(LastRequest().cue, 10);
    EXPECT_EQ(LastRequest().startMs, 1500);
    EXPECT_EQ(PlayUserMusicAsBgm("song.ogg", 10, 0, 2), 0);
    EXPECT_EQ(LastRequest().startMs, 1500);
}

TEST_F(BgmRequestsTest, ThePausedStartFlagPassesThrough) {
    for (int flag : {0, 1}) {
        Discard();
        EXPECT_EQ(PlayBgmById(3, flag, 0), 0);
        EXPECT_EQ(LastRequest().startPaused, flag);
    }
}

TEST_F(BgmRequestsTest, TheWaitingFormsReturnOnceTheCommandIsTaken) {
    const BgmChannel& channel = GetSoundManager().Bgm();
    EXPECT_EQ(PlayBgmByIdAt(69, 0, 0), 0);
    EXPECT_TRUE(testsupport::QueuedBgmPlays().empty());
    EXPECT_EQ(GetSoundManager().CountPendingInRing(kSoundRingBgm), 0);
    EXPECT_EQ(channel.cueId, 1);

    ClearBgmReplacement(3, 88);
    EXPECT_EQ(PlayBuiltInBgmAndWait(3, 0, 0), 0);
    EXPECT_EQ(GetSoundManager().CountPendingInRing(kSoundRingBgm), 0);
    EXPECT_EQ(channel.cueId, 3);
    EXPECT_EQ(PlayBgmByIdAt(3, 0, 0), 0);
    EXPECT_EQ(channel.cueId, 6);

    // A replacement file goes to the sound manager with the replacement's cue to fall back on.
    ASSERT_TRUE(SetReplacementFromRecord(3, &GetBgmSettings().records[0]));
    EXPECT_EQ(PlayBgmByIdAt(3, 0, 0), 0);
    EXPECT_EQ(GetSoundManager().CountPendingInRing(kSoundRingBgm), 0);
    EXPECT_EQ(channel.isCue, 0);
    EXPECT_STREQ(channel.lastPlayPath, "song.ogg");
    EXPECT_EQ(channel.cueId, 6);

    EXPECT_EQ(PlayBgmByIdAt(200, 0, 0), -1);
    // The plain request only queues.
    EXPECT_EQ(PlayBgmById(9, 0, 0), 0);
    EXPECT_EQ(testsupport::QueuedBgmPlays().size(), 1u);
}

}  // namespace
