// The game's unit-entry model giving a record's part values to the container unit of (robot, pilot), on the demo
// world: the parts fill the unit's slots, a record without part values or naming another unit changes nothing.
#include <gtest/gtest.h>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/records/robot_data.h"
#include "script/entry/unit_entry_model.h"
#include "support/world_fixture.h"

namespace {

using vela::mt::Coordinator;

constexpr int32_t kValuesRobot = contentkit::kDemoFirstRobotId;
constexpr int32_t kValuesPilot = contentkit::kDemoFirstPilotId;
constexpr uint16_t kValuesPartA = contentkit::kDemoWillPart;
constexpr uint16_t kValuesPartB = contentkit::kDemoTerrainPart;

UnitEntryRecord ValuesEntry(int32_t robotId, int32_t pilotId) {
    UnitEntryRecord record;
    record.kind = kEntryNew;
    record.operationCode = EntryOperationCode(kEntryNew);
    record.robotId = robotId;
    record.pilotId = pilotId;
    return record;
}

class EntryValuesTest : public testing::Test {
protected:
    void SetUp() override {
        SetUnitEntryModel(nullptr);
        unit_ = world_.RegisterRosterUnit(kValuesRobot, kValuesPilot, 0);
        ASSERT_NE(unit_, nullptr);
        unit_->robot->definition->basePartSlots = 2;
        unit_->robot->data->upgrades[3] = 0;  // no custom bonus adding a slot
    }
    int32_t Kind(int32_t slot) const { return unit_->robot->data->parts[slot].kind; }

    testsupport::World world_;
    Coordinator* unit_ = nullptr;
};

TEST_F(EntryValuesTest, ThePartValuesReplaceTheSlotsOfTheUnitOfRobotAndPilot) {
    unit_->robot->data->parts[0].kind = static_cast<uint8_t>(kValuesPartA);
    UnitEntryRecord record = ValuesEntry(kValuesRobot, kValuesPilot);
    record.parts[1] = kValuesPartB;  // a zero value before it takes no slot
    record.parts[3] = kValuesPartA;
    GetUnitEntryModel().ApplyEntryValues(record);
    EXPECT_EQ(Kind(0), kValuesPartB);
    EXPECT_EQ(Kind(1), kValuesPartA);
}

TEST_F(EntryValuesTest, NoPartValuesOrAnotherUnitLeaveTheSlotsAlone) {
    unit_->robot->data->parts[0].kind = static_cast<uint8_t>(kValuesPartA);
    UnitEntryRecord valuesOnly = ValuesEntry(kValuesRobot, kValuesPilot);
    valuesOnly.values[0] = 3;
    GetUnitEntryModel().ApplyEntryValues(valuesOnly);
    EXPECT_EQ(Kind(0), kValuesPartA) << "entry values alone do not empty the slots";

    UnitEntryRecord otherPilot = ValuesEntry(kValuesRobot, contentkit::kDemoFixedPilotId);
    otherPilot.parts[0] = kValuesPartB;
    GetUnitEntryModel().ApplyEntryValues(otherPilot);
    UnitEntryRecord nobody = ValuesEntry(-1, -1);
    nobody.parts[0] = kValuesPartB;
    GetUnitEntryModel().ApplyEntryValues(nobody);
    EXPECT_EQ(Kind(0), kValuesPartA);
    EXPECT_EQ(Kind(1), 0);
}

}  // namespace
