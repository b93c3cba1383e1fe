// The container's five lists: placement, lookup orders and the clean-ups over lists 1 to 4.
#include "data/lists/unit_fixture.h"
#include "data/units/container_of_coordinator.h"

#include <gtest/gtest.h>

namespace {

using unittest::Elements;
using vela::mt::ContainerOfCoordinator;
using vela::mt::Coordinator;
using Units = std::vector<Coordinator*>;

// The top bit is set, so the id is negative as int32_t. A lookup that took all negative ids for
// "no pilot", and not just -1, would fail these tests.
constexpr int32_t kPilot = static_cast<int32_t>(0x80100001u);

class ContainerTest : public testing::Test {
protected:
    unittest::UnitWorld world;
    ContainerOfCoordinator container;
    // These references point into container, which must stay declared above them because members
    // are initialised in declaration order.
    CoordinatorListMng& list1 = *container.GetLists();
    CoordinatorListMng& list2 = *container.GetSecondList();
    CoordinatorListMng& list3 = *container.GetThirdList();
    CoordinatorListMng& unplaced = *container.GetList(4);
};

TEST_F(ContainerTest, Placement) {
    Coordinator* u = world.Make(1, kPilot);
    Coordinator* v = world.Make(2, kPilot);
    EXPECT_FALSE(container.AddUnplaced(nullptr));
    ASSERT_TRUE(container.AddUnplaced(u));
    ASSERT_TRUE(container.AddUnplaced(v));
    EXPECT_FALSE(container.AddBesides(v, u));  // the partner is unplaced
    // Placing also takes u out of the unplaced list, so it is found in list 1 afterwards.
    EXPECT_TRUE(container.PlaceInList1(u));
    EXPECT_EQ(Elements(list1), (Units{u}));
    EXPECT_EQ(Elements(unplaced), (Units{v}));
    EXPECT_EQ(container.FindListOf(u), &list1);
    EXPECT_EQ(container.FindListOf(v), &unplaced);

    // Already in list 1 but not last: nothing appended, list 4 as it was.
    ASSERT_TRUE(list1.Append(v));
    ASSERT_TRUE(container.AddUnplaced(u));
    EXPECT_FALSE(container.PlaceInList1(u));
    EXPECT_EQ(Elements(list1), (Units{u, v}));
    EXPECT_EQ(Elements(unplaced), (Units{v, u}));

    // List 3 takes a unit twice.
    EXPECT_TRUE(container.PlaceInList3(v));
    EXPECT_TRUE(container.PlaceInList3(v));
    EXPECT_EQ(Elements(list3), (Units{v, v}));
    EXPECT_TRUE(container.AddBesides(u, v));  // v is found in list 1 first
    EXPECT_EQ(list1.Last(), u);

    EXPECT_TRUE(container.MoveBetweenLists(u, list1, list2));
    EXPECT_EQ(Elements(list2), (Units{u}));
    EXPECT_FALSE(container.MoveBetweenLists(u, list1, list1));
    EXPECT_TRUE(container.RemoveEverywhere(v));
    // List 3 held v twice and one copy remains: a call removes one occurrence from a list, not all
    // of them.
    EXPECT_EQ(Elements(list3), (Units{v}));
    EXPECT_FALSE(container.RemoveEverywhere(nullptr));
}

TEST_F(ContainerTest, LookupOrders) {
    Coordinator* inList1 = world.Make(5, kPilot);
    Coordinator* inList3 = world.Make(5, kPilot);
    Coordinator* unplacedTwin = world.Make(5, kPilot);
    ASSERT_TRUE(list1.Append(inList1));
    ASSERT_TRUE(list3.Append(inList3));
    ASSERT_TRUE(unplaced.Append(unplacedTwin));
    // All three units share robot id 5 and the same pilot id, so the one returned shows the order:
    // list 3 is searched before list 1 and the unplaced list.
    EXPECT_EQ(container.FindByRobotAndPilotId(5, kPilot), inList3);
    EXPECT_EQ(container.FindMatch(inList1->robot, inList1->pilot, nullptr), inList1);
    EXPECT_EQ(container.FindByRobotAndPilotId(6, kPilot), nullptr);
    // Collections never look at the unplaced list.
    CoordinatorListMng out;
    EXPECT_TRUE(container.CollectByPilotId(kPilot, out));
    // The output lists units from list 1 before those from list 3.
    EXPECT_EQ(Elements(out), (Units{inList1, inList3}));
    EXPECT_TRUE(container.CollectByKey(5, out));
    // The count stays 2 although out already held both units, so a second collection does not
    // double them.
    EXPECT_EQ(out.Count(), 2);
    EXPECT_TRUE(container.ContainsInFirstList(inList1));
    EXPECT_FALSE(container.ContainsInThirdList(inList1));
    // List 5 is never searched.
    Coordinator* fifth = world.Make(7, -1);
    ASSERT_TRUE(container.GetList(5)->Append(fifth));
    EXPECT_EQ(container.FindListOf(fifth), nullptr);
    EXPECT_EQ(container.FindByRobotAndPilotId(7, -1), nullptr);
}

TEST_F(ContainerTest, CleanUpsOverTheFourLists) {
    EXPECT_FALSE(container.RemoveEmptyUnits());
    // Robot id -1 leaves a and b with a pilot alone, and both have the same pilot id. The unplaced
    // unit is the opposite case, a robot without a pilot.
    Coordinator* a = world.Make(-1, kPilot);
    Coordinator* b = world.Make(-1, kPilot);
    ASSERT_TRUE(list2.Append(a));
    ASSERT_TRUE(list2.Append(b));
    ASSERT_TRUE(unplaced.Append(world.Make(3, -1)));
    // A unit with one part is not empty, so nothing is removed yet.
    EXPECT_FALSE(container.RemoveEmptyUnits());
    // The first holder, a, keeps the pilot and b loses it. b stays in list 2 as an empty unit
    // until RemoveEmptyUnits takes it out, so the order of these calls matters.
    EXPECT_TRUE(container.KeepFirstSinglePartOwners());
    // After the previous step no single part is shared, so there is nothing to drop.
    EXPECT_FALSE(container.DropSharedSingleParts());
    EXPECT_TRUE(container.RemoveEmptyUnits());
    EXPECT_EQ(Elements(list2), (Units{a}));
}

}  // namespace
