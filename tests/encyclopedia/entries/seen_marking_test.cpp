// Marking the characters and robots of units seen, on the demo world and the real system progress record.
#include <gtest/gtest.h>

#include <cstring>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/records/unit_objects.h"
#include "data/services/robot_seen.h"
#include "support/master_data_fixture.h"
#include "support/world_fixture.h"

namespace {

// Marks the pilots and robots of units built in a test world, then reads the seen arrays of the
// global system progress byte by byte. Which bit is set depends on the encyclopedia index tables,
// which some tests replace with small ones of their own, and for one pilot id also on the current
// scenario. Progress and scenario id are global, so they are cleared around each test.
class SeenMarkingTest : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        GetSystemProgress() = SystemProgress{};
        std::memset(GetGameProgress().currentScenario, 0, sizeof GetGameProgress().currentScenario);
    }
    // Zeroes the whole field first, so nothing of a longer earlier id remains. The copy leaves out
    // the terminator, so the id must be shorter than the field for the zeros to end it.
    static void SetCurrentScenario(const char* id) {
        std::memset(GetGameProgress().currentScenario, 0, sizeof GetGameProgress().currentScenario);
        std::memcpy(GetGameProgress().currentScenario, id, std::strlen(id));
    }
    testsupport::World world;
};

TEST_F(SeenMarkingTest, ACharacterIsMarkedAtItsPilotsEntry) {
    MarkCharacterSeenInEncyclopedia(nullptr);
    vela::mt::Coordinator* robotOnly = world.MakeUnit(contentkit::kDemoFirstRobotId, -1);
    ASSERT_NE(robotOnly, nullptr);
    // A unit without a pilot, like the null before it, must be accepted and have nothing to mark.
    MarkCharacterSeenInEncyclopedia(robotOnly);
    vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(unit, nullptr);
    MarkCharacterSeenInEncyclopedia(unit);
    // The demo's first pilot has entry 0: character byte 0 (record byte 98), bit 0. The robot is not marked.
    EXPECT_EQ(GetSystemProgress().encyclopediaBits98[0], 0x01);
    EXPECT_EQ(GetSystemProgress().encyclopediaBits0[0], 0x00);
}

TEST_F(SeenMarkingTest, TheExcludedPilotIsNotMarkedInABonusScenario) {
    vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(unit, nullptr);
    // A copy, so the master data row keeps its own id. The unit points at this local, which
    // therefore has to live through both marking calls.
    PilotDefinition excluded = *unit->pilot->definition;  // a pilot row with the excluded id
    excluded.pilotId = static_cast<int32_t>(0xC8F0041Au);
    unit->pilot->definition = &excluded;
    // Gives the excluded id an entry of its own; otherwise the bit could stay clear just because
    // the index has no row for it.
    testsupport::LoadEncyclopediaIndexes({{excluded.pilotId, 0}}, {{contentkit::kDemoFirstRobotId, 0}});
    SetCurrentScenario("3007");  // a bonus scenario
    MarkCharacterSeenInEncyclopedia(unit);
    EXPECT_EQ(GetSystemProgress().encyclopediaBits98[0], 0x00);
    // Only the scenario id changes; unit and index stay the same, so the different result comes
    // from the scenario alone.
    SetCurrentScenario("003a");
    MarkCharacterSeenInEncyclopedia(unit);
    EXPECT_EQ(GetSystemProgress().encyclopediaBits98[0], 0x01) << "entry 0, in a regular scenario";
}

TEST_F(SeenMarkingTest, ARobotIsMarkedAtItsEntryAndReportsIt) {
    vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    vela::mt::Coordinator* pilotOnly = world.MakeUnit(-1, contentkit::kDemoFixedPilotId);
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(pilotOnly, nullptr);
    const RobotObject* robot = unit->robot;
    // The pointer starts out non-null, so finding null afterwards proves that the call wrote it
    // even though it returned false.
    EXPECT_FALSE(MarkRobotSeenInEncyclopedia(nullptr, &robot));
    EXPECT_EQ(robot, nullptr);
    EXPECT_FALSE(MarkRobotSeenInEncyclopedia(pilotOnly, &robot));
    EXPECT_EQ(robot, nullptr);
    const mt_zukan::IdAndIndex pilot{contentkit::kDemoFirstPilotId, 0};
    // The only robot in this index is another one, so the lookup fails, yet the unit's robot is
    // still handed back.
    testsupport::LoadEncyclopediaIndexes({pilot}, {{contentkit::kDemoCarrierRobotId, 0}});
    EXPECT_FALSE(MarkRobotSeenInEncyclopedia(unit, &robot)) << "the robot has no entry";
    EXPECT_EQ(robot, unit->robot);

    // Entry 900 lies past the 784 robot bits: nothing is set, and the robot still counts as marked.
    testsupport::LoadEncyclopediaIndexes({pilot}, {{contentkit::kDemoFirstRobotId, 900}});
    // The out pointer is optional and is left off here.
    EXPECT_TRUE(MarkRobotSeenInEncyclopedia(unit));
    for (const uint8_t byte : GetSystemProgress().encyclopediaBits0) ASSERT_EQ(byte, 0x00);
    EXPECT_EQ(GetSystemProgress().encyclopediaBits98[0], 0x00) << "no spill into the character array";

    // Entry 783: robot byte 97, bit 7; the pilot is not marked.
    testsupport::LoadEncyclopediaIndexes({pilot}, {{contentkit::kDemoFirstRobotId, 783}});
    // 783 is the last entry that has a bit: 97 * 8 + 7.
    EXPECT_TRUE(MarkRobotSeenInEncyclopedia(unit));
    EXPECT_EQ(GetSystemProgress().encyclopediaBits0[97], 0x80);
    EXPECT_EQ(GetSystemProgress().encyclopediaBits98[0], 0x00);
}

}  // namespace
