// The counts the unlock triggers record, over units of the demo world: robots with their custom bonus in the main
// list, and the player's pilots with their ace ability.
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "rules/roster/unit_lists.h"
#include "rules/tables/skill_tables.h"
#include "support/world_fixture.h"
#include "unitdev/progress/production_unlocks.h"
#include "unitdev/progress/unlock_fixture.h"

namespace {

using vela::mt::Coordinator;

class UnlockCountTest : public unlocktest::UnlockTest {
protected:
    Coordinator* Unit() {
        Coordinator* unit = world.MakeUnit(contentkit::kDemoRaiderRobotId, contentkit::kDemoRaiderPilotId);
        EXPECT_NE(unit, nullptr);
        if (unit != nullptr) GetMainUnitList().Append(unit);
        return unit;
    }
    testsupport::World world;
};

TEST_F(UnlockCountTest, CustomBonusRobotsOfTheMainList) {
    Coordinator* units[3] = {Unit(), Unit(), Unit()};
    for (Coordinator* unit : units) ASSERT_NE(unit, nullptr);
    EXPECT_EQ(CountCustomBonusRobots(), 0);
    units[0]->robot->data->upgrades[3] = 0x02;  // custom-bonus kind 2
    units[2]->robot->data->upgrades[3] = 0xF1;  // the high nibble is not the bonus
    EXPECT_EQ(CountCustomBonusRobots(), 2);
    NotifyCustomBonusForUnlocks();
    EXPECT_EQ(GetUnlockContext().valueA, 2);
    EXPECT_TRUE(Unlocked(17));  // the first custom bonus
    EXPECT_FALSE(Unlocked(7));
}

TEST_F(UnlockCountTest, AcePilotsAmongThePlayersUnits) {
    Coordinator* a = Unit();
    Coordinator* b = Unit();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The player's units: fixed robots (definition flag 36) flown by fixed pilots with a first stat.
    for (Coordinator* unit : {a, b}) {
        unit->robot->definition->flags |= uint64_t{1} << 36;
        unit->pilot->definition->flags |= 0x80000;
        unit->pilot->definition->baseStats[0] = 1;
    }
    const int32_t before = CountAcePilots();
    a->pilot->data->pilotAbility = 3;
    EXPECT_EQ(CountAcePilots(), before + 1);
    RecountForUnlocks();
    EXPECT_EQ(GetUnlockContext().pilot, nullptr);
    EXPECT_EQ(GetUnlockContext().valueA, before + 1);
    EXPECT_EQ(GetUnlockContext().valueB, 0);
}

TEST_F(UnlockCountTest, WillChangesOfABattleAreReportedAgainstTheWillSavedBeforeIt) {
    Coordinator* steady = Unit();
    Coordinator* moved = Unit();
    ASSERT_NE(steady, nullptr);
    ASSERT_NE(moved, nullptr);
    moved->pilot->definition->flags &= ~uint64_t{0x80000};  // not a player pilot
    CoordinatorListMng list;
    list.Append(steady);
    list.Append(moved);
    steady->pilot->data->will = 100;
    moved->pilot->data->will = 100;
    SnapshotWillBeforeBattle(&list);
    moved->pilot->data->will = 50;
    EXPECT_EQ(GetSavedWill(moved->pilot), 100);
    NotifyWillChangesAfterBattle(&list);
    EXPECT_EQ(GetUnlockContext().pilot, moved->pilot);
    EXPECT_EQ(GetUnlockContext().valueA, 50);
    EXPECT_TRUE(Unlocked(27));  // an enemy pilot's Will brought to 50
    NotifyWillChangesAfterBattle(nullptr);
    SnapshotWillBeforeBattle(nullptr);
    EXPECT_EQ(GetSavedWill(moved->pilot), 50);  // no snapshot: the current Will

    // However long the list, every pilot in it keeps its Will: one listed 2,048 times before the other.
    CoordinatorListMng crowded;
    for (int i = 0; i < 2048; ++i) ASSERT_TRUE(crowded.Append(steady));
    ASSERT_TRUE(crowded.Append(moved));
    SnapshotWillBeforeBattle(&crowded);
    moved->pilot->data->will = 70;
    EXPECT_EQ(GetSavedWill(moved->pilot), 50);
    crowded.Clear();
}

TEST_F(UnlockCountTest, ProductionRowThreeWantsThreePilotsWithTheSkillAtLevelFour) {
    int32_t skill = 0;
    for (int32_t id = 1; id < 256 && skill == 0; ++id) {
        if (GroupOfSkillId(id) == 29) skill = id;
    }
    ASSERT_NE(skill, 0);
    Coordinator* units[3] = {Unit(), Unit(), Unit()};
    for (Coordinator* unit : units) {
        ASSERT_NE(unit, nullptr);
        unit->robot->definition->flags |= uint64_t{1} << 36;  // the player's: fixed robot and pilot
        unit->pilot->definition->flags |= 0x80000;
        unit->pilot->data->effectiveSkills[0] = SkillEntry{static_cast<uint8_t>(skill), 0, 4, 0};
    }
    units[2]->pilot->data->effectiveSkills[0].level = 3;
    UnlockContext context;
    RunUnlockEvaluator(context, 18);
    EXPECT_FALSE(Met(3));  // two at level 4
    units[2]->pilot->data->effectiveSkills[0].level = 4;
    NotifyIntermissionEntered();  // check row 18
    EXPECT_TRUE(Met(3));
}

TEST_F(UnlockCountTest, TheKillTriggerTestsTheAceRulesOfAPlayerPilotWhenItsFlagsSaySo) {
    Coordinator* unit = Unit();
    ASSERT_NE(unit, nullptr);
    unit->pilot->definition->flags |= 0x80000;  // a player pilot
    unit->pilot->definition->sex = 1;
    PilotData& data = *unit->pilot->data;
    data.killCount2 = 9;
    data.killCount = 100;
    NotifyKillCountChanged(unit->pilot, false, false);
    EXPECT_EQ(GetUnlockContext().marker, 1);
    EXPECT_FALSE(Unlocked(21));  // nine stage kills
    EXPECT_FALSE(Unlocked(16));
    EXPECT_EQ(GameFlagGet(38), 1);  // the bronze emblem's condition: 100 kills of a player pilot
    data.killCount2 = 10;
    NotifyKillCountChanged(unit->pilot, true, false);
    EXPECT_TRUE(Unlocked(21));
    EXPECT_TRUE(Unlocked(16));   // the first ace
    EXPECT_FALSE(Unlocked(24));  // not a female pilot
    EXPECT_FALSE(Unlocked(10));
    unit->pilot->definition->sex = 0;
    NotifyKillCountChanged(unit->pilot, false, true);
    EXPECT_FALSE(Unlocked(24));  // tested only when the pilot just became an ace
    EXPECT_TRUE(Unlocked(10));   // the great ace
    NotifyKillCountChanged(unit->pilot, true, false);
    EXPECT_TRUE(Unlocked(24));
    EXPECT_FALSE(Unlocked(6));  // 30 aces needed
    NotifyKillCountChanged(nullptr, true, true);
    EXPECT_EQ(GetUnlockContext().pilot, unit->pilot);  // a null pilot records nothing
}

}  // namespace
