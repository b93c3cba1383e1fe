// The stored forms of the shared records.
#include "data/coordinator.h"
#include "data/records/data_model_state.h"
#include "data/records/pilot_data.h"
#include "data/records/robot_data.h"
#include "support/master_data_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

TEST(RecordsTest, PilotPointerNeverTravelsInStoredBytes) {
    testsupport::ResetMasterData();
    contentkit::MasterDataSet set;
    set.AddPilot(0x1, 0, "one");
    set.AddPilot(0x2, 0, "two");
    testsupport::LoadMasterDataInMemory(set);

    PilotData record{};
    record.nameRecord = FindPilotNameRecord(0x1);
    record.level = 42;
    std::array<uint8_t, sizeof(PilotData)> stored;
    SavePilotData(record, stored);
    EXPECT_EQ(stored[100], 42);
    // Bytes 16 to 23 are where the record keeps nameRecord. An address means nothing to a later
    // run, so the save writes zeros there, while the level at byte 100 goes through unchanged.
    for (std::size_t i = 16; i < 24; ++i) EXPECT_EQ(stored[i], 0) << i;

    std::memset(stored.data() + 16, 0xAB, 8);  // a stored file carrying a pointer is never believed
    PilotData restored{};
    // The name comes from the id passed in, not from the bytes: a record saved for pilot 0x1 comes
    // back naming 0x2, and -1 gives null.
    RestorePilotData(restored, stored, 0x2);
    EXPECT_EQ(restored.level, 42);
    EXPECT_EQ(restored.nameRecord, FindPilotNameRecord(0x2));
    RestorePilotData(restored, stored, -1);
    EXPECT_EQ(restored.nameRecord, nullptr);
    testsupport::ResetMasterData();
}

TEST(RecordsTest, AbilityBitsAreTheStatusBytesOfTheRobotRecord) {
    RobotData robot{};
    // Pins the layout that stored bytes rely on: bit n sits in byte 100 + n / 8 at bit n % 8. Bit
    // 34 is thus byte 104 bit 2, value 0x04, and bits 24 and 25 share byte 103 as 0x03.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&robot);
    robot.abilityBits.Set(24, true);  // supply: byte 103 bit 0
    robot.abilityBits.Set(25, true);  // repair: byte 103 bit 1
    robot.abilityBits.Set(34, true);  // byte 104 bit 2
    robot.abilityBits.Set(23, true);  // byte 102 bit 7
    robot.abilityBits.Set(63, true);  // byte 107 bit 7
    EXPECT_EQ(bytes[103], 0x03);
    EXPECT_EQ(bytes[104], 0x04);
    EXPECT_EQ(bytes[102], 0x80);
    EXPECT_EQ(bytes[107], 0x80);
    robot.abilityBits.Set(25, false);
    EXPECT_FALSE(robot.abilityBits.Test(25));
    EXPECT_TRUE(robot.abilityBits.Test(24));
    // One past bit 63, which is the last bit of byte 107; it must read as false.
    EXPECT_FALSE(robot.abilityBits.Test(64));
}

TEST(RecordsTest, UnitIdsAndStateReset) {
    PilotDefinition pilotDefinition{};
    pilotDefinition.pilotId = static_cast<int32_t>(0x80000042);
    PilotObject pilot{&pilotDefinition, nullptr};
    RobotObject robot{nullptr, nullptr, nullptr};
    vela::mt::Coordinator unit;
    // A null unit, a unit without a pilot and, below, a robot without a definition each give -1.
    // Other negative values are real ids: 0x80000042 is negative as int32_t and must come back
    // unchanged.
    EXPECT_EQ(vela::mt::Coordinator::GetPilotId(&unit), -1);
    EXPECT_EQ(vela::mt::Coordinator::GetPilotId(nullptr), -1);
    unit.pilot = &pilot;
    unit.robot = &robot;
    EXPECT_EQ(vela::mt::Coordinator::GetPilotId(&unit), static_cast<int32_t>(0x80000042));
    EXPECT_EQ(vela::mt::Coordinator::GetRobotId(&unit), -1);

    GetDataModelState().groupRecords[3].side = 9;
    GetDataModelState().rememberedPilotId = 5;
    ResetDataModelState();
    EXPECT_EQ(GetDataModelState().groupRecords[3].side, 0);
    // A reset is not a plain zeroing: this field returns to -1, the value for no pilot.
    EXPECT_EQ(GetDataModelState().rememberedPilotId, -1);
}

}  // namespace
