// The robot-relation change on the demo world's form triple and pair-set-1 pair, each unit of a robot listed as a
// game lists its roster: a unit in a squad changes into a form or partner of its robot, the squad holds the new unit
// on its cell and layer and the shape-change state holder names it as the current one; a test changes nothing and
// unrelated units are refused.
#include <gtest/gtest.h>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/forms/shape_change.h"
#include "data/game_manager.h"
#include "data/lists/coordinator_finder.h"
#include "data/roster/change_record.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "map/map_phase_context.h"
#include "map/unit_relation.h"
#include "rules/roster/unit_lists.h"
#include "support/world_fixture.h"

namespace {

using vela::mt::Coordinator;

constexpr int32_t kBase = 0x0820000E;
constexpr int32_t kForm1 = 0x0820010E;
constexpr int32_t kForm2 = 0x0820020E;
constexpr int32_t kPairFirst = 0x03800004;
constexpr int32_t kPairSecond = 0x03800104;
constexpr int32_t kChange = 1;    // as the map windows ask: without the linked units' refresh
constexpr int32_t kTestOnly = 2;

class UnitRelationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMapPhaseContext();
        vela::mt::ShapeChangeStateHolder::DestroyInstance();
        for (int32_t form : {kBase, kForm1, kForm2}) Add(form, contentkit::kDemoTriplePilotId);
        for (int32_t robot : {kPairFirst, kPairSecond}) Add(robot, contentkit::kDemoPairPilotId);
    }
    void TearDown() override { vela::mt::ShapeChangeStateHolder::DestroyInstance(); }

    static void Add(int32_t robotId, int32_t pilotId) {
        vela::mt::ChangeRecord record;
        vela::mt::InitChangeRecord(record);
        record.robotId = robotId;
        record.pilotId = pilotId;
        record.flags = 1;
        ASSERT_TRUE(GameManager::Instance().AddUnit(record)) << std::hex << robotId;
    }
    static Coordinator* Unit(int32_t robotId) {
        return vela::mt::CoordinatorFinder(&GetMainUnitList()).FindByRobotId(robotId);
    }
    static bool IsCurrent(int32_t robotId) { return vela::mt::ShapeChangeStateHolder::Instance()->HasId(robotId); }
    // The robot's unit in a squad of its own on the map, on the given cell and layer.
    rask::mt::TagDun* OnMap(int32_t robotId, int32_t number, int16_t x, int16_t y, uint8_t layer) {
        rask::mt::TagDun* tag = world_.PutInSquad(Unit(robotId), 1, number);
        EXPECT_NE(tag, nullptr);
        if (tag == nullptr) return nullptr;
        tag->State().onMap = 1;
        tag->State().x = x;
        tag->State().y = y;
        tag->State().layer = layer;
        return tag;
    }

    testsupport::World world_;
};

TEST_F(UnitRelationTest, AFormChangeSwapsTheSquadsUnitAndKeepsItsPlace) {
    rask::mt::TagDun* squad = OnMap(kBase, 4, 2, 10, 0);
    ASSERT_NE(squad, nullptr);
    ASSERT_TRUE(IsCurrent(kBase));

    // Refused, with nothing changed: no robot, the unit's own robot, a robot of another set, a robot without a unit.
    struct Refusal {
        int32_t robotId;
        int32_t flags;
    };
    for (const Refusal& r : {Refusal{-1, kChange}, Refusal{kBase, kChange}, Refusal{kPairSecond, kChange},
                             Refusal{contentkit::kDemoFirstRobotId, kChange}, Refusal{kForm2, -1}}) {
        EXPECT_FALSE(TestUnitRelation(Unit(kBase), r.robotId, r.flags)) << std::hex << r.robotId;
    }
    // A test answers the change possible and changes nothing.
    EXPECT_TRUE(TestUnitRelation(Unit(kBase), kForm2, kTestOnly));
    EXPECT_TRUE(IsCurrent(kBase));
    EXPECT_EQ(squad->Unit(), Unit(kBase));

    ASSERT_TRUE(TestUnitRelation(Unit(kBase), kForm2, kChange));
    EXPECT_EQ(squad->Unit(), Unit(kForm2));
    EXPECT_EQ(Unit(kForm2)->owner, squad);
    EXPECT_EQ(Unit(kBase)->owner, nullptr);
    EXPECT_EQ(squad->State().x, 2);
    EXPECT_EQ(squad->State().y, 10);
    EXPECT_EQ(squad->State().layer, 0);
    EXPECT_TRUE(IsCurrent(kForm2));
    EXPECT_FALSE(IsCurrent(kBase));

    // On to the third form and back to the base, as the toggle walks the triple.
    ASSERT_TRUE(TestUnitRelation(Unit(kForm2), kForm1, kChange));
    EXPECT_EQ(squad->Unit(), Unit(kForm1));
    ASSERT_TRUE(TestUnitRelation(Unit(kForm1), kBase, kChange));
    EXPECT_EQ(squad->Unit(), Unit(kBase));
    EXPECT_TRUE(IsCurrent(kBase));
}

TEST_F(UnitRelationTest, APairSet1UnitChangesIntoItsPartnerAndBack) {
    rask::mt::TagDun* squad = OnMap(kPairFirst, 5, 4, 4, 1);
    ASSERT_NE(squad, nullptr);
    ASSERT_TRUE(IsCurrent(kPairFirst));
    ASSERT_TRUE(TestUnitRelation(Unit(kPairFirst), kPairSecond, kChange));
    EXPECT_EQ(squad->Unit(), Unit(kPairSecond));
    EXPECT_TRUE(IsCurrent(kPairSecond));
    EXPECT_EQ(squad->State().layer, 1);
    ASSERT_TRUE(TestUnitRelation(Unit(kPairSecond), kPairFirst, kChange));
    EXPECT_EQ(squad->Unit(), Unit(kPairFirst));
    EXPECT_TRUE(IsCurrent(kPairFirst));
}

}  // namespace
