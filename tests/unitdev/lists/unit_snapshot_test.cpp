// Unit snapshots over demo units built in code.
#include <gtest/gtest.h>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/records/unit_objects.h"
#include "support/world_fixture.h"
#include "unitdev/lists/bonus_pack_record.h"
#include "unitdev/lists/unit_snapshot.h"

namespace {

// Copies live units into plain UnitStatSnapshot records and compares the fields with values
// written into the robot and pilot data beforehand. Each unit comes from the fixture's world, and
// the last two arguments of TakeUnitSnapshot decide whether the unit's own robot and pilot are
// read or the given ones. The exchange test changes the units between snapshots, so a snapshot
// shows the pairing at the moment it was taken. The bonus pack test at the end needs no world and
// looks only at one shared record.
class UnitSnapshotTest : public ::testing::Test {
protected:
    testsupport::World world;
};

TEST_F(UnitSnapshotTest, TakesTheUnitsPilotRobotAndValues) {
    vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->HasRobotAndPilot());
    unit->robot->data->maxHp = 4200;
    unit->robot->data->hp = 3100;
    unit->pilot->data->level = 12;
    unit->pilot->data->will = 115;
    unit->pilot->data->sp = 40;
    UnitStatSnapshot snapshot;
    // With both the robot and the pilot argument null, the unit's own pair is used.
    TakeUnitSnapshot(snapshot, unit, nullptr, nullptr);
    EXPECT_EQ(snapshot.pilot, unit->pilot);
    EXPECT_EQ(snapshot.robot, unit->robot);
    EXPECT_EQ(snapshot.maxHp, 4200);
    EXPECT_EQ(snapshot.hp, 3100);
    EXPECT_EQ(snapshot.level, 12);
    EXPECT_EQ(snapshot.will, 115);
    EXPECT_EQ(snapshot.sp, 40);
    for (int i = 0; i < 4; ++i) {
        EXPECT_LE(snapshot.pilotRanks[i], 5);
        EXPECT_LE(snapshot.robotRanks[i], 5);
        // The combined rank lies between the two, rounded towards the worse one.
        EXPECT_EQ(snapshot.mixedRanks[i], (snapshot.pilotRanks[i] + snapshot.robotRanks[i] + 1) / 2);
    }
}

TEST_F(UnitSnapshotTest, AGivenRobotTakesTheGivenPilotAndNoKillFieldsWithoutOne) {
    vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(unit, nullptr);
    UnitStatSnapshot snapshot;
    snapshot.killCount = -7;  // left alone without a pilot
    // Once a robot is given, a null pilot means no pilot: the unit's own pilot is not used in its
    // place.
    TakeUnitSnapshot(snapshot, unit, unit->robot, nullptr);
    EXPECT_EQ(snapshot.robot, unit->robot);
    EXPECT_EQ(snapshot.pilot, nullptr);
    EXPECT_EQ(snapshot.killCount, -7);
    for (uint8_t rank : snapshot.pilotRanks) EXPECT_EQ(rank, kNoTerrainRank);

    vela::mt::Coordinator* robotless = world.MakeUnit(-1, contentkit::kDemoPairPilotId);
    if (robotless != nullptr && robotless->robot == nullptr) {
        UnitStatSnapshot pilotOnly;
        TakeUnitSnapshot(pilotOnly, robotless, nullptr, nullptr);
        for (uint8_t rank : pilotOnly.robotRanks) EXPECT_EQ(rank, kNoTerrainRank);
        for (uint8_t flag : pilotOnly.abilities) EXPECT_EQ(flag, 0);
    }

    UnitStatSnapshot untouched;
    untouched.hp = 5;
    // With no unit and no robot to read, the call returns without touching the snapshot.
    TakeUnitSnapshot(untouched, nullptr, nullptr, nullptr);
    EXPECT_EQ(untouched.hp, 5);
}

TEST_F(UnitSnapshotTest, SnapshotsBeforeAPreviewExchangeAndAfterItsUndoAreEqual) {
    vela::mt::Coordinator* first = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    vela::mt::Coordinator* second = world.MakeUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoPairPilotId);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->pilot->data->level = 12;
    second->pilot->data->level = 30;
    UnitStatSnapshot before;
    TakeUnitSnapshot(before, first, nullptr, nullptr);

    // The exchange acts on the live units, so the level 30 written to the second unit's pilot
    // moves over with that pilot.
    first->SwapPilots(*second);
    UnitStatSnapshot preview;
    TakeUnitSnapshot(preview, first, nullptr, nullptr);
    EXPECT_EQ(preview.pilot, first->pilot);
    EXPECT_NE(preview.pilot, before.pilot);
    EXPECT_EQ(preview.level, 30);  // the exchanged pilot's values

    // Exchanging the same two units again is the undo. Comparing whole snapshots then shows that
    // no recorded value was left behind by the preview.
    first->SwapPilots(*second);
    UnitStatSnapshot undone;
    TakeUnitSnapshot(undone, first, nullptr, nullptr);
    EXPECT_EQ(undone, before);
}

TEST(BonusPackRecordTest, IsOneRecordZeroedOnFirstUse) {
    BonusPackQuestion* record = GetBonusPackRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record, GetBonusPackRecord());
    // These hold only while nothing earlier in the program has filled the shared record.
    EXPECT_EQ(record->title, nullptr);
    EXPECT_EQ(record->options[1], nullptr);
}

}  // namespace
