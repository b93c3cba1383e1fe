// The set-up of the map's repair and supply commands: the amounts fixed in the command's record.
#include <gtest/gtest.h>

#include "map/providers/support_command.h"
#include "data/squads/tag_dun.h"
#include "rules/spirits/unit_commands.h"
#include "rules/values/values_fixture.h"

namespace {

// Supporter and target stand in two separate squads of side 0, so a test can tell the user's half
// of the record from the target's.
class SupportCommandTest : public ruletest::ValuesWorld {
protected:
    void SetUp() override {
        ValuesWorld::SetUp();
        supporter = Make();
        supporterSquad = Place(supporter, 0, 2, 2);
        target = Make(ruletest::kPilotB);
        targetSquad = Place(target, 0, 3, 2);
        // HP 100 of 5000 leaves 4900 to restore, far more than a level 1 repair gives, so the
        // level decides the first amount and not the gap.
        target->robot->data->maxHp = 5000;
        target->robot->data->hp = 100;
    }
    void TearDown() override {
        // The shared state still points at this fixture's record, which dies with the test, so it
        // is emptied here.
        GetSupportCommandState() = SupportCommandState{};
        ValuesWorld::TearDown();
    }
    vela::mt::Coordinator* supporter = nullptr;
    vela::mt::Coordinator* target = nullptr;
    rask::mt::TagDun* supporterSquad = nullptr;
    rask::mt::TagDun* targetSquad = nullptr;
    UnitCommandRecord record;
};

TEST_F(SupportCommandTest, ARepairRestoresWhatTheSupportersLevelAllows) {
    record.en = 7;  // the record is reset first
    EXPECT_EQ(SetupSupportCommand(&record, supporterSquad, supporter, targetSquad, target, kSupportRepair), 0);
    EXPECT_EQ(record.hp, 1540);  // level 1: 1500 + 40
    EXPECT_EQ(record.en, -1);
    EXPECT_EQ(record.userTag, supporterSquad);
    EXPECT_EQ(record.userUnit, supporter);
    EXPECT_EQ(record.targetTag, targetSquad);
    EXPECT_EQ(GetSupportCommandState().record, &record);
    EXPECT_EQ(GetSupportCommandState().kind, kSupportRepair);
    // At most what the unit lacks.
    supporter->pilot->data->level = 30;
    // The gap is now 5000 - 4000 = 1000, smaller than even the level 1 amount of 1540, so the gap
    // sets the result.
    target->robot->data->hp = 4000;
    EXPECT_EQ(SetupSupportCommand(&record, supporterSquad, supporter, targetSquad, target, kSupportRepair), 0);
    EXPECT_EQ(record.hp, 1000);
}

TEST_F(SupportCommandTest, ASupplyRestoresTheMissingEnOfAUnitInTheSquad) {
    EXPECT_EQ(SetupSupportCommand(&record, supporterSquad, supporter, targetSquad, target, kSupportSupply), 0);
    EXPECT_EQ(record.en, 100);  // Make(): EN 100 of 200
    EXPECT_EQ(record.hp, -1);
    // The target is the only unit placed in its squad, hence index 0.
    EXPECT_EQ(GetSupportCommandState().memberIndex, 0);
    // A unit that is not in the target squad: nothing to supply.
    EXPECT_EQ(SetupSupportCommand(&record, supporterSquad, supporter, targetSquad, supporter, kSupportSupply), -1);
    EXPECT_EQ(record.targetTag, nullptr);
    // A refused set-up still resets the record: the 100 EN of the supply before it does not
    // linger.
    EXPECT_EQ(record.en, -1);
    EXPECT_EQ(SetupSupportCommand(nullptr, supporterSquad, supporter, targetSquad, target, kSupportRepair), -1);
}

}  // namespace
