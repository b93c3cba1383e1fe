// The shape-change holder's answers to the pilot-transfer requests (kinds 3 and 13) and to a robot-and-pilot
// replacement (kind 4) that names a second robot.
#include "data/forms/shape_change.h"

#include <gtest/gtest.h>

#include "data/lists/unit_fixture.h"

using namespace vela::mt;

namespace {

constexpr int32_t kBase = 0x0820000e;      // a robot with two other forms
constexpr int32_t kForm = 0x0820010e;      // one of them
constexpr int32_t kPairBase = 0x03000002;  // another shape-changing robot, in no group
constexpr int32_t kGroupFirst = 0x23f00403;
constexpr int32_t kGroupSecond = 0x23f00803;  // same group as kGroupFirst
constexpr int32_t kPlain = 0x28e00010;        // no shape change

class ShapeChangeRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ShapeChangeStateHolder::DestroyInstance();
        holder = ShapeChangeStateHolder::Instance();
    }
    void TearDown() override { ShapeChangeStateHolder::DestroyInstance(); }

    unittest::UnitWorld world;
    ShapeChangeStateHolder* holder = nullptr;
    CoordinatorListMng units;
};

// A key's pilot moves to the transferred pilot, in every entry that pilot flew.
TEST_F(ShapeChangeRequestsTest, TransferToAKeyedRobotReplacesItsPilotEverywhere) {
    for (const int32_t kind : {3, 13}) {
        SCOPED_TRACE(kind);
        SetUp();
        Coordinator* base = world.Make(kBase, 5);
        Coordinator* pair = world.Make(kPairBase, 5);
        Coordinator* transferred = world.Make(kBase, 9);
        unittest::Fill(units, {base, pair, transferred});
        ASSERT_EQ(holder->Register(base), 3);
        ASSERT_EQ(holder->Register(pair), 3);
        ASSERT_TRUE(holder->OnRequest({kBase, 9, -1, -1, kind}, units));
        EXPECT_EQ(holder->GetEntry(0)->robotId, kBase);
        EXPECT_EQ(holder->GetEntry(0)->pilotId, 9);
        EXPECT_EQ(holder->GetEntry(1)->pilotId, 9);
        EXPECT_EQ(holder->CountKeys(), 2);
        units.Clear();
    }
}

TEST_F(ShapeChangeRequestsTest, TransferToAKeyWithoutPilotFails) {
    Coordinator* base = world.Make(kBase, 5);
    Coordinator* transferred = world.Make(kBase, 9);
    unittest::Fill(units, {base, transferred});
    ASSERT_EQ(holder->Register(base), 3);
    holder->ClearPilotOfEntry(kBase, 5);
    EXPECT_FALSE(holder->OnRequest({kBase, 9, -1, -1, 13}, units));
    EXPECT_EQ(holder->GetEntry(0)->pilotId, -1);
}

// Not a key: the unit is registered unless another form of the robot is out already; requests without such a unit
// or for a robot without shape change change nothing.
TEST_F(ShapeChangeRequestsTest, TransferToAnUnkeyedRobotRegistersItsUnitUnlessAFormIsOut) {
    Coordinator* base = world.Make(kBase, 9);
    Coordinator* form = world.Make(kForm, 5);
    Coordinator* plain = world.Make(kPlain, 9);
    unittest::Fill(units, {base, form, plain});
    ASSERT_TRUE(holder->OnRequest({kPlain, 9, -1, -1, 3}, units));
    ASSERT_TRUE(holder->OnRequest({kBase, 4, -1, -1, 3}, units)) << "no unit of that robot and pilot";
    EXPECT_EQ(holder->CountKeys(), 0);

    ASSERT_EQ(holder->Register(form), 3);
    ASSERT_TRUE(holder->OnRequest({kBase, 9, -1, -1, 3}, units));
    EXPECT_EQ(holder->CountKeys(), 1);
    EXPECT_FALSE(holder->HasId(kBase));

    holder->TakeOff(form);
    ASSERT_TRUE(holder->OnRequest({kBase, 9, -1, -1, 3}, units));
    EXPECT_TRUE(holder->IsCurrentUnit(base));
}

// The robot is replaced by a second robot: the first's entry goes and the second's unit is registered with the
// second pilot, or with the first pilot when the record names no second pilot.
TEST_F(ShapeChangeRequestsTest, ReplacementByASecondRobotMovesTheEntry) {
    Coordinator* base = world.Make(kBase, 5);
    Coordinator* pairOf7 = world.Make(kPairBase, 7);
    unittest::Fill(units, {base, pairOf7});
    ASSERT_EQ(holder->Register(base), 3);
    ASSERT_TRUE(holder->OnRequest({kBase, 5, kPairBase, 7, 4}, units));
    EXPECT_FALSE(holder->HasId(kBase));
    EXPECT_TRUE(holder->IsCurrentUnit(pairOf7));
    EXPECT_EQ(holder->CountKeys(), 1);

    // No second pilot: the unit of the second robot flown by the first pilot, else any unit of that robot.
    SetUp();
    Coordinator* pairOf5 = world.Make(kPairBase, 5);
    units.Clear();
    unittest::Fill(units, {base, pairOf7, pairOf5});
    ASSERT_EQ(holder->Register(base), 3);
    ASSERT_TRUE(holder->OnRequest({kBase, 5, kPairBase, -1, 4}, units));
    EXPECT_TRUE(holder->IsCurrentUnit(pairOf5));
    EXPECT_FALSE(holder->HasId(kBase));
}

TEST_F(ShapeChangeRequestsTest, ReplacementFailsWhenTheSecondRobotCannotBeRegistered) {
    Coordinator* base = world.Make(kBase, 5);
    Coordinator* pair = world.Make(kPairBase, 7);
    unittest::Fill(units, {base, pair});
    ASSERT_EQ(holder->Register(base), 3);
    ASSERT_EQ(holder->Register(pair), 3);
    EXPECT_FALSE(holder->OnRequest({kBase, 5, kPairBase, 7, 4}, units)) << "already a key";
    EXPECT_FALSE(holder->HasId(kBase));
}

// A group member whose group already has a unit on the list is not registered; the first robot's entry still goes.
TEST_F(ShapeChangeRequestsTest, ReplacementByAGroupMemberWhoseGroupIsOutRegistersNothing) {
    Coordinator* base = world.Make(kBase, 5);
    Coordinator* first = world.Make(kGroupFirst, 6);
    Coordinator* second = world.Make(kGroupSecond, 5);
    unittest::Fill(units, {base, first, second});
    ASSERT_EQ(holder->Register(base), 3);
    ASSERT_TRUE(holder->OnRequest({kBase, 5, kGroupSecond, 5, 4}, units));
    EXPECT_EQ(holder->CountKeys(), 0);
}

}  // namespace
