// The resource tables of pilots and robots, built from small sets loaded from memory.
#include "contentkit/demo_master_data.h"
#include "data/master/data_from_file.h"
#include "data/master/master_lookups.h"
#include "data/master/runtime_build.h"
#include "data/resources/resource_tables.h"
#include "support/master_data_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

class ResourceTablesTest : public testing::Test {
protected:
    void SetUp() override { testsupport::ResetMasterData(); }
    void TearDown() override { testsupport::ResetMasterData(); }
};

TEST_F(ResourceTablesTest, PilotBuildHandsOutSlotsSparesAndTail) {
    contentkit::MasterDataSet set;
    set.AddPilot(0x10000001, 0, "first");
    set.AddPilot(0x10000002, 0, "second");
    set.AddPilot(0x10000003, 0, "spare");
    set.pilotIdIndex[2].position = 0;                 // shares definition 0: a spare id
    set.pilotIdIndex.push_back({-1, 1});              // an empty pair
    set.pilotIdIndex.push_back({0x10000004, 5000});   // outside the table: skipped
    set.pilotIdIndex.push_back({0x10000005, 1});      // slot 1 is taken: ignored
    testsupport::LoadMasterDataInMemory(set);

    PilotObject* slots;
    PilotObject* end;
    GetPilotSlots(slots, end);
    ASSERT_EQ(end - slots, kPilotSlotCount);
    EXPECT_EQ(slots[0].definition->pilotId, static_cast<int32_t>(0x10000001));
    EXPECT_EQ(slots[1].definition->pilotId, static_cast<int32_t>(0x10000002));
    // The spare id gets slot 2 with its own record and name, and the first definition.
    EXPECT_EQ(slots[2].definition, FindPilotDefinition(-1));
    EXPECT_EQ(slots[2].data->nameRecord->pilotId, static_cast<int32_t>(0x10000003));
    EXPECT_EQ(FindPilotRecord(0x10000003), slots[2].data);
    EXPECT_EQ(FindPilotSlot(0x10000003), nullptr);
    EXPECT_EQ(FindPilotSlot(0x10000001), &slots[0]);
    // The tail: the first definition, a record without name.
    EXPECT_EQ(slots[3].definition, FindPilotDefinition(-1));
    ASSERT_NE(slots[3].data, nullptr);
    EXPECT_EQ(slots[3].data->nameRecord, nullptr);
    EXPECT_EQ(slots[kPilotSlotCount - 1].data, &slots[0].data[kPilotSlotCount - 1]);
    EXPECT_EQ(FindPilotRecord(0x10000005), nullptr);

    // A tail record gets a name from SetPilotNameRecord, and is found from then on.
    EXPECT_EQ(SetPilotNameRecord(slots[3].data, static_cast<int32_t>(0x10000002))->pilotId,
              static_cast<int32_t>(0x10000002));
    slots[3].data->listMarkSpare = 7;
    EXPECT_TRUE(ClearPilotListMarks());
    EXPECT_EQ(slots[3].data->listMarkSpare, 0);
}

TEST_F(ResourceTablesTest, RobotAndWeaponBuilds) {
    contentkit::MasterDataSet set;
    set.AddRobot(0x0100, 0, "a", {}, {0, 20});
    set.AddRobot(0x0101, 0, "b", {}, {3});
    set.AddRobot(0x0102, 0, "c", {}, {1});
    set.robotIdIndex[1].id = -1;                  // consumes a record, fills no slot
    set.robotWeaponIndex[1].id = -1;              // consumes a weapon table, touches nothing
    set.weaponSets[2].count = 0;                  // no entries, the robot id is still set
    set.weapons[1].slotNumber = 21;               // not a weapon slot: skipped
    set.robotWeaponIndex.push_back({0x0100, 900});  // a gauge block outside the table: skipped
    testsupport::LoadMasterDataInMemory(set);

    RobotObject* robots;
    RobotObject* robotsEnd;
    GetRobotSlots(robots, robotsEnd);
    ASSERT_EQ(robotsEnd - robots, kRobotSlotCount);
    EXPECT_EQ(robots[0].definition->robotId, 0x0100);
    EXPECT_EQ(robots[1].definition, nullptr);
    EXPECT_EQ(robots[2].data, robots[0].data + 2);  // the empty pair used record 1
    EXPECT_EQ(robots[4].definition, nullptr);
    EXPECT_NE(robots[4].data, nullptr);
    EXPECT_EQ(FindRobotSlot(0x0101), nullptr);
    EXPECT_EQ(FindRobotRecord(0x0102), robots[2].data);
    EXPECT_EQ(FindRobotRecord(0x0999), nullptr);

    WeaponTable* tables;
    WeaponTable* tablesEnd;
    GetWeaponTables(tables, tablesEnd);
    ASSERT_EQ(FindWeaponTable(0x0100), &tables[0]);
    EXPECT_NE(tables[0].weapons[0], nullptr);
    EXPECT_EQ(tables[0].weapons[20], nullptr);  // its row claimed slot 21
    EXPECT_EQ(tables[0].gauges[5], tables[0].gauges[0] + 5);
    EXPECT_EQ(tables[1].robotId, 0);          // untouched by the build
    EXPECT_EQ(FindWeaponTable(0x0102), &tables[2]);
    for (WeaponRecord* w : tables[2].weapons) EXPECT_EQ(w, nullptr);

    // FillWeaponTable gives a pooled table a set's weapons.
    WeaponSet* set1 = FindWeaponOneRecord(0x0101);
    ASSERT_NE(set1, nullptr);
    FillWeaponTable(set1, set1->entries, &tables[5]);
    EXPECT_EQ(tables[5].weapons[3], &set1->entries[0].record);
    FillWeaponTable(set1, nullptr, &tables[5]);  // no entries: nothing happens
    EXPECT_NE(tables[5].weapons[3], nullptr);
}

TEST_F(ResourceTablesTest, TablesTheNextIndexDoesNotNameKeepNoWeapons) {
    contentkit::MasterDataSet set;
    set.AddRobot(0x0100, 0, "a", {}, {0});
    set.AddRobot(0x0101, 0, "b", {}, {3});
    set.AddRobot(0x0102, 0, "c", {}, {1});
    testsupport::LoadMasterDataInMemory(set);
    WeaponTable* tables;
    WeaponTable* tablesEnd;
    GetWeaponTables(tables, tablesEnd);
    ASSERT_NE(tables[1].weapons[3], nullptr);
    ASSERT_NE(tables[2].weapons[1], nullptr);

    // The database is loaded again; its index has an empty pair for b and a position outside the table for c.
    rask::mt::DataOfRuntimeBuild::Destroy();
    rask::mt::DataFromFile::Destroy();
    set.robotWeaponIndex[1].id = -1;
    set.robotWeaponIndex[2].position = 900;
    testsupport::LoadMasterDataInMemory(set);
    for (WeaponRecord* weapon : tables[1].weapons) EXPECT_EQ(weapon, nullptr);
    for (WeaponRecord* weapon : tables[2].weapons) EXPECT_EQ(weapon, nullptr);
    EXPECT_EQ(tables[0].weapons[0], &FindWeaponOneRecord(0x0100)->entries[0].record);
}

TEST_F(ResourceTablesTest, DemoBuildsTwiceGiveEqualTables) {
    testsupport::LoadMasterDataInMemory(contentkit::BuildDemoMasterData("EN"));
    PilotObject* pilots;
    PilotObject* pilotsEnd;
    GetPilotSlots(pilots, pilotsEnd);
    auto pilotCopy = std::make_unique<PilotObject[]>(kPilotSlotCount);
    std::memcpy(pilotCopy.get(), pilots, sizeof(PilotObject) * kPilotSlotCount);
    PilotData* records;
    PilotData* recordsEnd;
    ASSERT_TRUE(GetPilotRecordArray(records, recordsEnd));
    auto recordCopy = std::make_unique<PilotData[]>(kPilotSlotCount);
    std::memcpy(recordCopy.get(), records, sizeof(PilotData) * kPilotSlotCount);
    WeaponTable* tables;
    WeaponTable* tablesEnd;
    GetWeaponTables(tables, tablesEnd);
    auto tableCopy = std::make_unique<WeaponTable[]>(kRobotSlotCount);
    std::memcpy(tableCopy.get(), tables, sizeof(WeaponTable) * kRobotSlotCount);

    BuildRobotTables();
    BuildPilotTables();
    BuildWeaponTables();
    EXPECT_EQ(std::memcmp(pilotCopy.get(), pilots, sizeof(PilotObject) * kPilotSlotCount), 0);
    EXPECT_EQ(std::memcmp(recordCopy.get(), records, sizeof(PilotData) * kPilotSlotCount), 0);
    EXPECT_EQ(std::memcmp(tableCopy.get(), tables, sizeof(WeaponTable) * kRobotSlotCount), 0);
    EXPECT_EQ(FindPilotSlot(contentkit::kDemoFirstPilotId), &pilots[0]);
    EXPECT_EQ(FindRobotSlot(contentkit::kDemoCarrierRobotId)->definition->flags >> 35, 3u);
}

TEST_F(ResourceTablesTest, WithoutIndexesTheBuildsClear) {
    testsupport::LoadMasterDataInMemory(contentkit::BuildDemoMasterData("EN"));
    testsupport::ResetMasterData();
    PilotObject* pilots;
    PilotObject* end;
    GetPilotSlots(pilots, end);
    BuildPilotTables();
    BuildRobotTables();
    EXPECT_EQ(pilots[0].definition, nullptr);
    EXPECT_EQ(FindRobotSlot(contentkit::kDemoFirstRobotId), nullptr);
}

}  // namespace
