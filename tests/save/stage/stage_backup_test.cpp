/*
 * Checks, on a demo world, that the state saved before a bonus scenario comes back afterwards, and
 * that resetting the game layers rebuilds only what the caller asks for. The live progress record
 * and the backup area are globals, so the fixture zeroes both around each test. The round-trip
 * test goes through take and restore; the second test drives the partial copy directly on raw
 * bytes, choosing its direction and optional blocks by flags. The last one watches the unit count
 * and the refresh bits.
 */
#include "save/stage/stage_backup.h"

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/director/director_of_coordinator.h"
#include "data/game_manager.h"
#include "data/records/data_model_state.h"
#include "data/squads/tag_registry.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

class StageBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetGameProgress() = GameProgress{};
        std::memset(&GetStageBackupArea(), 0, sizeof(StageBackupArea));
    }
    void TearDown() override {
        // The world goes before the globals are cleared, so whatever its destruction might still
        // write to them does not reach the next test.
        world.reset();
        GetGameProgress() = GameProgress{};
        std::memset(&GetStageBackupArea(), 0, sizeof(StageBackupArea));
    }

    std::unique_ptr<testsupport::World> world = std::make_unique<testsupport::World>();
};

TEST_F(StageBackupTest, ABonusScenarioRoundTripKeepsTheStateAndOnly128BytesOfExtraData) {
    GetGameProgress().money = 4000;
    RobotData* fixedRobot = FindRobotRecord(contentkit::kDemoFixedRobotId);
    PilotData* fixedPilot = FindPilotRecord(contentkit::kDemoFixedPilotId);
    ASSERT_NE(fixedRobot, nullptr);
    ASSERT_NE(fixedPilot, nullptr);
    fixedRobot->parts[0].kind = 12;
    fixedPilot->experience = 2500;
    uint8_t extra[200];
    // The bytes run from 1 to 200 and none is zero, so a copy one byte too long would put 129
    // behind the 128 bytes, where zeros are expected.
    for (int i = 0; i < 200; ++i) extra[i] = static_cast<uint8_t>(i + 1);
    TakeStageBackup(extra, sizeof extra);
    const StageBackupArea& area = GetStageBackupArea();
    EXPECT_EQ(std::memcmp(area.extra, extra, 128), 0);
    EXPECT_EQ(std::memcmp(area.zero, "\0\0\0\0", 4), 0) << "extra data stops at 128 bytes";
    int32_t money = 0;
    std::memcpy(&money, area.progress, 4);
    EXPECT_EQ(money, 4000);

    // The bonus scenario changes everything.
    GetGameProgress().money = 1;
    fixedRobot->parts[0].kind = 0;
    fixedPilot->experience = 0;
    GetDataModelState().unitListRefresh = 0;
    uint8_t out[200];
    // 0xEE is 238, above the highest value in the extra data, so an overrun cannot look like an
    // untouched byte.
    std::memset(out, 0xEE, sizeof out);
    RestoreStageBackup(out, sizeof out);
    EXPECT_EQ(std::memcmp(out, extra, 128), 0);
    EXPECT_EQ(out[128], 0xEE) << "only 128 bytes are copied out";
    EXPECT_EQ(out[199], 0xEE);
    EXPECT_EQ(GetGameProgress().money, 4000);
    // Both records are looked up again by id, so the checks do not depend on the earlier pointers
    // surviving the restore.
    EXPECT_EQ(FindRobotRecord(contentkit::kDemoFixedRobotId)->parts[0].kind, 12);
    EXPECT_EQ(FindPilotRecord(contentkit::kDemoFixedPilotId)->experience, 2500);
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0xFF);
    EXPECT_EQ(rask::mt::PlayerTagList().Count(), 115) << "the roster is made when none exists";
}

TEST_F(StageBackupTest, CopyGameStateBackupCopiesItsFieldsOneWay) {
    auto* live = reinterpret_cast<uint8_t*>(&GetGameProgress());
    uint8_t* backup = GetStageBackupArea().progress;
    // Probes: the first and last byte of each copied run, and neighbours that are never copied.
    const int always[] = {624, 656, 659, 662, 672, 5296, 5297, 5360, 6381, 6383, 6384, 6385, 6386, 6387, 7454, 7995};
    const int never[] = {0, 623, 657, 660, 661, 673, 5295, 5361, 6380, 6388, 7996};
    const int flagWords[] = {56, 217};
    const int eventBlock[] = {6420, 7219};
    const struct {
        uint32_t flags;
        bool intoLive;
        bool intoBackup;
        bool words;
        bool block;
    } cases[] = {
        {0, false, false, false, false},
        {kBackupToLive, true, false, false, false},
        {kLiveToBackup, false, true, false, false},
        {kBackupToLive | kLiveToBackup, true, false, false, false},
        {kBackupToLive | kBackupFlagWords, true, false, true, false},
        {kLiveToBackup | kBackupEventBlock, false, true, false, true},
        {kBackupFlagWords | kBackupEventBlock, false, false, false, false},
    };
    for (const auto& c : cases) {
        // The two sides get different fills, so one byte tells the direction: with both direction
        // flags set, live[624] becomes 0x22 while backup[624] stays 0x22, because the copy into
        // the live record wins.
        std::memset(live, 0x11, sizeof(GameProgress));
        std::memset(backup, 0x22, sizeof(GameProgress));
        CopyGameStateBackup(c.flags);
        // Both sides are checked at each offset, so a copy that also wrote to its source would
        // fail. In the last case, without a direction flag, even the optional words and block must
        // stay as filled.
        const auto check = [&](int at, bool copied) {
            const uint8_t liveWant = copied && c.intoLive ? 0x22 : 0x11;
            const uint8_t backupWant = copied && c.intoBackup ? 0x11 : 0x22;
            EXPECT_EQ(live[at], liveWant) << "flags " << c.flags << " at " << at;
            EXPECT_EQ(backup[at], backupWant) << "flags " << c.flags << " at " << at;
        };
        for (const int at : always) check(at, true);
        for (const int at : never) check(at, false);
        for (const int at : flagWords) check(at, c.words);
        for (const int at : eventBlock) check(at, c.block);
    }
}

TEST_F(StageBackupTest, ResetGameLayersRebuildsTheModelOnlyWhenAsked) {
    vela::mt::Coordinator* unit = world->MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(unit, nullptr);
    // Zeroed so that only the bits set by the reset remain: 1 + 4 + 8 = 0x0D.
    GetDataModelState().unitListRefresh = 0;
    ResetGameLayers(false, true);
    EXPECT_EQ(GameManager::Instance().GetDirector()->GetCoordinatorList().GetCount(), 1);
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0x0D) << "bits 0, 2 and 3";
    EXPECT_EQ(rask::mt::PlayerTagList().Count(), 115);

    // The first argument asks for the new unit model; the earlier call passed false and kept the
    // one unit.
    ResetGameLayers(true, false);
    ASSERT_TRUE(GameManager::Exists());
    EXPECT_EQ(GameManager::Instance().GetDirector()->GetCoordinatorList().GetCount(), 0) << "a new unit model";
}

}  // namespace
