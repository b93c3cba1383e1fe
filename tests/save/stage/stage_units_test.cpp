/*
 * Tests the two ways unit records are packed into stage saves: a block holding only fixed units,
 * matched by position, and a larger snapshot that also carries weapon gauges and group records.
 * Each slot is filled with a byte pattern seeded by its number, so comparing whole records shows
 * whether the right slot was read. The tests save, wipe or alter live records, load again and
 * compare; the section tests also pin byte offsets, which saving and loading must share.
 */
#include "save/stage/stage_units.h"

#include "data/director/group_records.h"
#include "data/records/data_model_state.h"
#include "save/stage/fake_unit_slots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using savetest::FillPattern;

class StageUnitBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every robot and pilot slot fixed but each third one: 565 robots and 659 pilots, more than the block holds.
        for (int i = 0; i < kRobotSlotCount; ++i) {
            if (i % 3 != 2) slots.RobotDef(i).flags = kRobotFixed;
            // Seeds wrap at 256, so neighbouring slots differ but slots 256 apart share a pattern.
            FillPattern(&slots.Robot(i), sizeof(RobotData), static_cast<uint8_t>(i));
        }
        for (int i = 0; i < kPilotSlotCount; ++i) {
            if (i % 3 != 2) slots.PilotDef(i).flags = kPilotFixed;
            FillPattern(&slots.Pilot(i), sizeof(PilotData), static_cast<uint8_t>(i + 1));
            // The pattern also ran over this pointer and left a meaningless address, so it is set
            // to null before anything can follow it.
            slots.Pilot(i).nameRecord = nullptr;
        }
    }

    savetest::FakeUnitSlots slots;
    std::unique_ptr<StageUnitBlock> block = std::make_unique<StageUnitBlock>();
};

// The k-th fixed slot (from 0) when each third slot is not fixed.
int FixedSlot(int k) { return k / 2 * 3 + k % 2; }

TEST_F(StageUnitBlockTest, AtMost320RobotsAnd256PilotsAreKeptByPosition) {
    std::memset(block.get(), 0xCC, sizeof *block);
    BackupFlaggedCoordinators(*block);
    EXPECT_EQ(std::memcmp(block->robots[2], &slots.Robot(3), sizeof(RobotData)), 0) << "slot 2 is not fixed";
    // FixedSlot(319) is 159 * 3 + 1 = 478, the last robot the block has room for.
    EXPECT_EQ(std::memcmp(block->robots[319], &slots.Robot(FixedSlot(319)), sizeof(RobotData)), 0);
    PilotData stored{};
    std::memcpy(&stored, block->pilots[255], sizeof stored);
    EXPECT_TRUE(savetest::FakeUnitSlots::SamePilotBytes(stored, slots.Pilot(FixedSlot(255))));
    EXPECT_EQ(stored.nameRecord, nullptr) << "no pointer is stored";

    // By position: the n-th fixed slot takes the n-th record, whatever the slot held.
    for (int i = 0; i < kRobotSlotCount; ++i) std::memset(&slots.Robot(i), 0, sizeof(RobotData));
    for (int i = 0; i < kPilotSlotCount; ++i) slots.Pilot(i) = PilotData{};
    // Record 0 now holds slot 1's bytes; slot 0 must receive them all the same, since matching
    // goes by position alone.
    std::memcpy(block->robots[0], block->robots[1], sizeof(RobotData));
    RestoreFlaggedCoordinators(*block);
    RobotData expected{};
    std::memcpy(&expected, block->robots[1], sizeof expected);
    EXPECT_EQ(std::memcmp(&slots.Robot(0), &expected, sizeof expected), 0);
    EXPECT_EQ(std::memcmp(&slots.Robot(FixedSlot(319)), block->robots[319], sizeof(RobotData)), 0);
    EXPECT_EQ(slots.Robot(FixedSlot(320)).hp, 0) << "the 321st fixed robot has no place";
    EXPECT_EQ(slots.Robot(2).hp, 0) << "not fixed";
    EXPECT_TRUE(savetest::FakeUnitSlots::SamePilotBytes(slots.Pilot(FixedSlot(255)), stored));
    EXPECT_EQ(slots.Pilot(FixedSlot(256)).experience, 0) << "the 257th fixed pilot has no place";
}

TEST_F(StageUnitBlockTest, TheSectionFormGoesThroughTheCopier) {
    std::vector<uint8_t> section(kStageUnitBlockSize, 0xCC);
    SaveStageUnitBlock(std::span<uint8_t, kStageUnitBlockSize>(section.data(), kStageUnitBlockSize));
    // A robot record takes 136 bytes and slot 1 is the second fixed slot; 320 * 136 = 43,520 is
    // where the pilots begin.
    EXPECT_EQ(std::memcmp(section.data() + 136, &slots.Robot(1), sizeof(RobotData)), 0);
    EXPECT_EQ(section[43'520 + 100], slots.Pilot(0).level) << "the pilots from 43,520";
    const RobotData before = slots.Robot(1);
    slots.Robot(1).hp = -5;
    LoadStageUnitBlock(std::span<const uint8_t, kStageUnitBlockSize>(section.data(), kStageUnitBlockSize));
    EXPECT_EQ(std::memcmp(&slots.Robot(1), &before, sizeof before), 0);
}

TEST_F(StageUnitBlockTest, TheUnitSnapshotPacksEverySlotWithARecord) {
    // Slot 3 has no robot record: slot 4's record is the fourth of the snapshot.
    RobotObject* robots = nullptr;
    RobotObject* robotsEnd = nullptr;
    GetRobotSlots(robots, robotsEnd);
    // Records are packed without gaps, so the slots after this one move up one place and 846 of
    // 847 places are filled. Loading must skip the same slot, or the later robots would get their
    // neighbours' records.
    robots[3].data = nullptr;
    // Two weapon tables with gauges, at table positions 0 and 5.
    uint16_t gauges[2][kWeaponSlotCount] = {};
    WeaponTable* tables = nullptr;
    WeaponTable* tablesEnd = nullptr;
    GetWeaponTables(tables, tablesEnd);
    for (int k = 0; k < kWeaponSlotCount; ++k) {
        gauges[0][k] = static_cast<uint16_t>(100 + k);
        gauges[1][k] = static_cast<uint16_t>(0x0200 + k);
        // The tables hold pointers to these words, so a load writes through them into the local
        // array, which is read at the end.
        tables[0].gauges[k] = &gauges[0][k];
        tables[5].gauges[k] = &gauges[1][k];
    }
    RobotGroupRecord* pool = GetRobotGroupPool();
    for (int i = 0; i < kRobotGroupRecordCount; ++i) {
        pool[i] = RobotGroupRecord{};
        // The key starts as -1 to show that the save writes the index into it, in the section and
        // in the live record.
        pool[i].groupKey = -1;
        pool[i].targetRobotId = i + 1;
    }

    std::vector<uint8_t> section(kUnitSnapshotSize, 0xCC);
    SaveUnitSnapshot(std::span<uint8_t, kUnitSnapshotSize>(section.data(), kUnitSnapshotSize));
    EXPECT_EQ(std::memcmp(section.data() + 3 * 136, &slots.Robot(4), sizeof(RobotData)), 0);
    EXPECT_EQ(std::memcmp(section.data() + 846 * 136, "\0\0\0\0", 4), 0) << "846 records: the last place empty";
    // 847 robot places of 136 bytes end at 115,192; 988 pilot places of 472 bytes follow and end
    // at 581,528, where the gauges begin.
    EXPECT_EQ(section[115'192 + 987 * 472 + 100], slots.Pilot(987).level);
    // Gauges: table 5's are the second entry; little-endian words.
    EXPECT_EQ(section[581'528 + 42 + 2], 0x01);
    EXPECT_EQ(section[581'528 + 42 + 3], 0x02);
    EXPECT_EQ(section[581'528 + 84], 0) << "no third table with gauges";
    EXPECT_EQ(section[617'102], 0);
    // The group records whole, each keyed by its index.
    EXPECT_EQ(section[617'104 + 7 * 144 + 28], 7);
    EXPECT_EQ(section[617'104 + 7 * 144 + 4], 8);
    EXPECT_EQ(section[617'104 + 211 * 144 + 28], 211);
    EXPECT_EQ(pool[7].groupKey, 7) << "the live record is keyed too";

    const RobotData robot = slots.Robot(4);
    const PilotData pilot = slots.Pilot(987);
    slots.Robot(4) = RobotData{};
    slots.Pilot(987) = PilotData{};
    gauges[1][20] = 0;
    pool[7].targetRobotId = 0;
    LoadUnitSnapshot(std::span<const uint8_t, kUnitSnapshotSize>(section.data(), kUnitSnapshotSize));
    EXPECT_EQ(std::memcmp(&slots.Robot(4), &robot, sizeof robot), 0);
    EXPECT_TRUE(savetest::FakeUnitSlots::SamePilotBytes(slots.Pilot(987), pilot));
    EXPECT_EQ(gauges[1][20], 0x0214);
    EXPECT_EQ(pool[7].targetRobotId, 8);
    ResetDataModelState();
}

}  // namespace
