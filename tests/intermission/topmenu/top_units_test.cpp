// The army's leading units: by kills, then experience, then the lower robot id.
#include "intermission/topmenu/im_unit_lists.h"

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "rules/providers/unit_filter.h"
#include "rules/roster/unit_lists.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace contentkit;

TEST(TopUnitsTest, KillsThenExperienceThenTheLowerRobotIdComeFirst) {
    testsupport::World world;
    vela::mt::Coordinator* fixed = world.MakeUnit(kDemoFixedRobotId, kDemoFixedPilotId);
    vela::mt::Coordinator* first = world.MakeUnit(kDemoFirstRobotId, kDemoFirstPilotId);
    vela::mt::Coordinator* carrier = world.MakeUnit(kDemoCarrierRobotId, kDemoRaiderPilotId);
    ASSERT_TRUE(fixed != nullptr && first != nullptr && carrier != nullptr);
    // The army's units as the top window's mask takes them: robots of definition flag 36 flown by fixed pilots
    // with a first stat.
    for (vela::mt::Coordinator* unit : {fixed, first, carrier}) {
        unit->robot->definition->flags |= uint64_t{1} << 36;
        unit->pilot->definition->flags |= 0x80000;
        unit->pilot->definition->baseStats[0] = 1;
        GetMainUnitList().Append(unit);
    }
    // fixed and first tie on kills and experience: the lower robot id (first's) leads; carrier has fewer kills
    // but the most experience.
    fixed->pilot->data->killCount = 12;
    fixed->pilot->data->experience = 800;
    first->pilot->data->killCount = 12;
    first->pilot->data->experience = 800;
    carrier->pilot->data->killCount = 3;
    carrier->pilot->data->experience = 4000;

    ASSERT_EQ(GetMainUnitList().Count(), 3);
    std::array<TopUnit, 9> all{};
    ASSERT_EQ(PickTopUnits(all), 3);
    EXPECT_EQ(all[0].robot, first->robot);
    EXPECT_EQ(all[1].robot, fixed->robot);
    EXPECT_EQ(all[2].robot, carrier->robot);
    EXPECT_EQ(all[2].pilot, carrier->pilot);

    // Experience breaks the tie before the robot id does.
    fixed->pilot->data->experience = 801;
    std::array<TopUnit, 1> ace{};
    ASSERT_EQ(PickTopUnits(ace), 1);
    EXPECT_EQ(ace[0].robot, fixed->robot);

    std::array<TopUnit, 10> tooMany{};
    EXPECT_EQ(PickTopUnits(tooMany), 0);
    EXPECT_EQ(tooMany[0].robot, nullptr) << "more than nine asked writes nothing";
}

TEST(TopUnitsTest, TheUnitFilterCopiesForMask0AndElseKeepsTheUnitsTheMaskTakes) {
    testsupport::World world;
    vela::mt::Coordinator* fixed = world.MakeUnit(kDemoFixedRobotId, kDemoFixedPilotId);
    vela::mt::Coordinator* first = world.MakeUnit(kDemoFirstRobotId, kDemoFirstPilotId);
    ASSERT_TRUE(fixed != nullptr && first != nullptr);
    fixed->robot->definition->flags |= uint64_t{1} << 36;
    fixed->pilot->definition->flags |= 0x80000;
    first->robot->definition->flags &= ~(uint64_t{1} << 36);
    CoordinatorListMng source;
    source.Append(fixed);
    source.Append(first);
    CoordinatorListMng out;
    out.Append(first);  // emptied first
    EXPECT_EQ(FillCoordinatorListByMask(out, source, 0), 2);
    EXPECT_EQ(out.Count(), 2);
    // Bit 1 takes fixed robots flown by fixed pilots only.
    EXPECT_EQ(FillCoordinatorListByMask(out, source, 0x2), 1);
    EXPECT_EQ(out.First(), fixed);
}

TEST(TopUnitsTest, TheArmyIsTheContainersUnitsInSquadsOfKind4) {
    testsupport::World world;
    vela::mt::Coordinator* ally = world.MakeUnit(kDemoFixedRobotId, kDemoFixedPilotId);
    vela::mt::Coordinator* enemy = world.MakeUnit(kDemoFirstRobotId, kDemoFirstPilotId);
    ASSERT_TRUE(ally != nullptr && enemy != nullptr);
    GetMainUnitList().Append(ally);
    GetMainUnitList().Append(enemy);
    ASSERT_NE(world.PutInSquad(ally, 4, 1), nullptr);
    ASSERT_NE(world.PutInSquad(enemy, 5, 1), nullptr);
    CoordinatorListMng army;
    army.Append(enemy);  // emptied first
    EXPECT_TRUE(CollectArmyUnits(army));
    ASSERT_EQ(army.Count(), 1);
    EXPECT_EQ(army.First(), ally);
}

TEST(TopUnitsTest, TheSortieCandidateMaskPassesTheGroupFilterAndTheCandidatesRuleFirst) {
    testsupport::World world;
    // Two roster units of fixed robots and pilots, the second's group record marking it absent (bit 25), and a unit
    // without squad whose pilot is not fixed.
    vela::mt::Coordinator* present = world.RegisterRosterUnit(kDemoFixedRobotId, kDemoFixedPilotId, 0);
    vela::mt::Coordinator* absent = world.RegisterRosterUnit(kDemoFixedRobotId, kDemoFirstPilotId, 0);
    vela::mt::Coordinator* loose = world.MakeUnit(kDemoFirstRobotId, kDemoRaiderPilotId);
    ASSERT_TRUE(present != nullptr && absent != nullptr && loose != nullptr);
    for (vela::mt::Coordinator* unit : {present, absent, loose}) {
        unit->robot->definition->flags |= uint64_t{1} << 36;
        unit->pilot->definition->flags |= 0x80000;
    }
    loose->pilot->definition->flags &= ~uint64_t{0x80000};
    ASSERT_NE(absent->GetGroupRecord(), nullptr);
    absent->GetGroupRecord()->stateWord |= 1u << 25;
    present->GetGroupRecord()->flagsWord |= 1u << 20;  // placed: the mask's bit 8 takes placed group units only
    CoordinatorListMng source;
    for (vela::mt::Coordinator* unit : {present, absent, loose}) source.Append(unit);

    EXPECT_TRUE(PassesGroupFilter(present));
    EXPECT_FALSE(PassesGroupFilter(absent));
    EXPECT_TRUE(IsSortieCandidate(present));
    EXPECT_FALSE(IsSortieCandidate(loose)) << "no squad and a pilot that is not fixed";
    CoordinatorListMng out;
    EXPECT_EQ(FillCoordinatorListByMask(out, source, kSortieCandidateMask), 1);
    EXPECT_EQ(out.First(), present);
    // Mask 0 copies every unit of the source, whatever the filter.
    EXPECT_EQ(FillCoordinatorListByMask(out, source, 0), 3);
}

}  // namespace
