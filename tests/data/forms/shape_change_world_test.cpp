// Shape-change relations over units of the demo master data in the director's container.
#include <gtest/gtest.h>

#include <vector>

#include "data/director/director_of_coordinator.h"
#include "data/director/group_records.h"
#include "data/forms/shape_change_catalogue.h"
#include "data/game_manager.h"
#include "data/units/container_of_coordinator.h"
#include "support/world_fixture.h"

namespace {

using vela::mt::Coordinator;

TEST(ShapeChangeWorld, PairRelatedUnitsShareOneGroupRecordAndAreRelated) {
    testsupport::World world;
    Coordinator* first = world.MakeUnit(0x15500114, static_cast<int32_t>(0x9b900311u));
    Coordinator* second = world.MakeUnit(0x15500214, static_cast<int32_t>(0x9ba00112u));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    vela::mt::ContainerOfCoordinator* container = GameManager::Instance().GetDirector()->GetContainer();
    ASSERT_TRUE(container->PlaceInList1(first));
    ASSERT_TRUE(container->PlaceInList1(second));

    ASSERT_EQ(vela::mt::AttachGroupRecord(first), kGroupAttachNew);
    ASSERT_EQ(vela::mt::AttachGroupRecord(second), kGroupAttachShared);
    RobotGroupRecord* record = first->GetGroupRecord();
    ASSERT_EQ(second->GetGroupRecord(), record);
    EXPECT_EQ(record->referenceCount, 2);
    second->ReleaseGroupRecord();
    EXPECT_EQ(record->referenceCount, 1);

    // From the first member: the group pair (6), the pair (3) and the reversed pair (4), each as kind - 1.
    std::vector<vela::mt::UnitRelation> relations;
    ASSERT_TRUE(vela::mt::LookUpUnitRelations(first, *container->GetList(1), relations));
    ASSERT_EQ(relations.size(), 3u);
    EXPECT_EQ(relations[0].unit, second);
    EXPECT_EQ(relations[0].linkKind, 5);
    EXPECT_EQ(relations[1].linkKind, 2);
    EXPECT_EQ(relations[2].linkKind, 3);
    // From the second member the kinds tell the direction: 7, 3 and 5.
    ASSERT_TRUE(vela::mt::LookUpUnitRelations(second, *container->GetList(1), relations));
    ASSERT_EQ(relations.size(), 3u);
    EXPECT_EQ(relations[0].linkKind, 6);
    EXPECT_EQ(relations[1].linkKind, 2);
    EXPECT_EQ(relations[2].linkKind, 4);
}

}  // namespace
