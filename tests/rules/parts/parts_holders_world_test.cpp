// Temporary part copies held by units of the director: taken back, and confirmed with the holder re-equipped.
#include <gtest/gtest.h>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/director/director_of_coordinator.h"
#include "data/units/container_of_coordinator.h"
#include "rules/demo_world_fixture.h"
#include "rules/parts/parts_stock.h"
#include "rules/robots/upgrade_accessors.h"
#include "rules/parts/part_equip.h"

namespace {

using vela::mt::Coordinator;

constexpr int32_t kKind = 20;

class PartsHoldersWorldTest : public ruletest::DemoWorldTest {
protected:
    void SetUp() override {
        DemoWorldTest::SetUp();
        for (ProgressRuleEntry& entry : GetGameProgress().ruleEntries) entry = ProgressRuleEntry{255, {}};
        unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        ASSERT_TRUE(unit != nullptr && unit->robot != nullptr && unit->robot->data != nullptr);
        // Fixed robot and pilot (mask bit 1 lets only those through).
        unit->robot->definition->flags |= uint64_t{1} << 36;
        unit->pilot->definition->flags |= 0x80000;
        // A placed unit of the main list: the part holders are looked for there.
        ASSERT_TRUE(vela::mt::FindDirector()->GetContainer()->PlaceInList1(unit));
    }
    void TearDown() override {
        GetGameProgress() = GameProgress{};
        DemoWorldTest::TearDown();
    }

    Coordinator* unit = nullptr;
};

TEST_F(PartsHoldersWorldTest, TakingBackAnEquippedTemporaryCopyEmptiesTheSlot) {
    AddPartStockBoth(kKind, 1);
    EquipPartInSlot(unit, 1, kKind);
    ASSERT_EQ(unit->robot->data->parts[1].kind, kKind);
    ASSERT_EQ(unit->robot->data->parts[1].pool, 1);

    RemoveTemporaryPart(kKind);
    EXPECT_EQ(unit->robot->data->parts[1].kind, 0);
    EXPECT_EQ(unit->robot->data->parts[1].pool, 0);
    EXPECT_EQ(GetPartStockCount(kKind), 0);
    EXPECT_EQ(GetTemporaryPartCount(kKind), 0);
    EXPECT_EQ(GetEquippedTemporaryPartCount(kKind), 0);
}

TEST_F(PartsHoldersWorldTest, ConfirmingReequipsTheHolderFromThePermanentCopy) {
    // An unplaced unit holding the only temporary copy is not a holder candidate: nothing can be confirmed.
    Coordinator* unplaced = world.MakeUnit(contentkit::kDemoCrewRobotId, contentkit::kDemoCrewMainPilotId);
    ASSERT_NE(unplaced, nullptr);
    AddPartStockBoth(kKind + 2, 1);
    EquipPartInSlot(unplaced, 0, kKind + 2);
    ASSERT_EQ(unplaced->robot->data->parts[0].pool, 1);
    EXPECT_FALSE(ConfirmTemporaryPart(kKind + 2, nullptr, nullptr));
    EXPECT_EQ(GetTemporaryPartCount(kKind + 2), 1);

    AddPartStockBoth(kKind, 1);
    ClearPartNewMarks();
    EquipPartInSlot(unit, 0, kKind);
    Coordinator* holder = nullptr;
    int32_t slot = 7;
    ASSERT_TRUE(ConfirmTemporaryPart(kKind, &holder, &slot));
    EXPECT_EQ(holder, unit);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(unit->robot->data->parts[0].kind, kKind);
    EXPECT_EQ(unit->robot->data->parts[0].pool, 0);
    EXPECT_EQ(GetPartStockCount(kKind), 1);
    EXPECT_EQ(GetTemporaryPartCount(kKind), 0);
    EXPECT_EQ(GetFreePartCount(kKind), 0);
    EXPECT_FALSE(HasPartNewMark(kKind));  // the mark survives the re-addition

    // Nothing temporary left, kinds outside 1..86: refused with the neutral outputs.
    EXPECT_FALSE(ConfirmTemporaryPart(kKind, &holder, &slot));
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(slot, -1);
    EXPECT_FALSE(ConfirmTemporaryPart(0, nullptr, nullptr));
    EXPECT_FALSE(ConfirmTemporaryPart(87, nullptr, nullptr));

    // A free temporary copy is confirmed without touching any unit.
    AddPartStockBoth(kKind + 1, 2);
    EXPECT_TRUE(ConfirmTemporaryPart(kKind + 1, &holder, &slot));
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(GetPermanentPartCount(kKind + 1), 1);
    EXPECT_EQ(GetTemporaryPartCount(kKind + 1), 1);
}

}  // namespace
