#include "data/forms/shape_change_ops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/crews/pilot_relation.h"
#include "data/lists/unit_fixture.h"

using namespace vela::mt;

namespace {

std::vector<std::string> g_debugLines;
void NoteDebugLine(const char* text) { g_debugLines.emplace_back(text); }

class ShapeChangeOpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ShapeChangeStateHolder::DestroyInstance();
        PilotRelationInfo::DestroyInstance();
        holder = ShapeChangeStateHolder::Instance();
        g_debugLines.clear();
        SetShapeChangeDebugObserver(NoteDebugLine);
    }
    void TearDown() override {
        SetShapeChangeDebugObserver(nullptr);
        ShapeChangeStateHolder::DestroyInstance();
        PilotRelationInfo::DestroyInstance();
    }

    unittest::UnitWorld world;
    ShapeChangeStateHolder* holder = nullptr;
};

TEST_F(ShapeChangeOpsTest, ChangeUnitWithAMissingRobotLeavesTheHolder) {
    Coordinator* base = world.Make(0x0820000e, 5);
    CoordinatorListMng list;
    unittest::Fill(list, {base});
    ASSERT_EQ(holder->Register(base), 3);
    EXPECT_FALSE(ChangeUnit(0x0820000e, 0x0820010e, list));
    EXPECT_TRUE(holder->IsCurrentUnit(base));
    EXPECT_EQ(g_debugLines, std::vector<std::string>{"0x820010e\n"});

    Coordinator* form = world.Make(0x0820010e, 5);
    unittest::Fill(list, {form});
    EXPECT_TRUE(ChangeUnit(0x0820000e, 0x0820010e, list));
    EXPECT_TRUE(holder->IsCurrentUnit(form));
}

TEST_F(ShapeChangeOpsTest, CheckChangeAllowed) {
    Coordinator* first = world.Make(0x23f00403, 5);
    Coordinator* second = world.Make(0x23f00803, 5);
    Coordinator* form = world.Make(0x23f00503, 5);
    ShapeChangeUnitBlock block;
    block.units[0] = first;
    block.count = 2;  // the second pointer is null
    EXPECT_FALSE(CheckChangeAllowed(4, first, second, &block));
    block.units[1] = second;
    EXPECT_TRUE(CheckChangeAllowed(4, first, second, &block));
    block.count = 0;
    EXPECT_FALSE(CheckChangeAllowed(4, first, second, &block));

    EXPECT_TRUE(CheckChangeAllowed(3, first, form, nullptr));
    EXPECT_FALSE(CheckChangeAllowed(3, first, second, nullptr));
    EXPECT_TRUE(CheckChangeAllowed(5, second, first, nullptr));
    EXPECT_FALSE(CheckChangeAllowed(5, first, second, nullptr));
    for (int32_t kind : {1, 2, 6, 7, 8, 9}) EXPECT_FALSE(CheckChangeAllowed(kind, first, second, nullptr)) << kind;

    ASSERT_EQ(holder->Register(second), 3);
    EXPECT_FALSE(RecordChangeIfAllowed3(second, first));
    EXPECT_TRUE(RecordChangeIfAllowed5(second, first));
    EXPECT_TRUE(holder->IsCurrentUnit(first));
    block.units = {first};
    block.count = 1;
    EXPECT_FALSE(ApplyGroupIfAllowed1(block, second));
}

TEST_F(ShapeChangeOpsTest, PartnerFinders) {
    Coordinator* first = world.Make(0x23f00403, 5);
    Coordinator* second = world.Make(0x23f00803, 5);
    Coordinator* base = world.Make(0x0820000e, 5);
    Coordinator* form1 = world.Make(0x0820010e, 5);
    Coordinator* form2 = world.Make(0x0820020e, 6);  // another pilot's
    CoordinatorListMng list;
    unittest::Fill(list, {first, second, base, form1, form2});
    ShapeChangeUnitBlock block;
    EXPECT_FALSE(FindPairSet1FirstUnit(first, list, block));
    ASSERT_TRUE(FindPairSet1FirstUnit(second, list, block));
    EXPECT_EQ(block.count, 1u);
    EXPECT_EQ(block.units[0], first);

    ASSERT_TRUE(FindFormUnits(base, list, block));
    EXPECT_EQ(block.count, 1u);
    EXPECT_EQ(block.units[0], form1);

    ASSERT_TRUE(FindPairSet1GroupUnits(second, list, block));
    EXPECT_EQ(block.count, 2u);
    EXPECT_EQ(block.units[0], first);
    EXPECT_EQ(block.units[1], second);

    CoordinatorListMng empty;
    EXPECT_FALSE(FindPairSet1PartnerUnits(first, empty, block));
    EXPECT_EQ(block.count, 0u);
}

TEST_F(ShapeChangeOpsTest, ShapeChangeGroups) {
    Coordinator* plain = world.Make(0x0820000e, 5);
    Coordinator* first = world.Make(0x23f00403, 5);
    Coordinator* form = world.Make(0x23f00503, 6);
    Coordinator* second = world.Make(0x23f00803, 7);
    CoordinatorListMng all;
    unittest::Fill(all, {plain, first, form, second});

    CoordinatorListMng out;
    CollectShapeChangeGroup(plain, out, all);
    EXPECT_EQ(unittest::Elements(out), std::vector<Coordinator*>{plain});
    CollectShapeChangeGroup(second, out, all);
    EXPECT_EQ(unittest::Elements(out), (std::vector<Coordinator*>{first, first, form, second}));

    ASSERT_TRUE(CollectUnitsOfGroupSize(all, out, 3));
    EXPECT_EQ(unittest::Elements(out), (std::vector<Coordinator*>{first, form, second}));
    EXPECT_FALSE(CollectUnitsOfGroupSize(all, out, 2));
}

TEST_F(ShapeChangeOpsTest, BaseFormChangesReturnFormsToTheirBase) {
    Coordinator* base = world.Make(0x0820000e, 5);
    Coordinator* form = world.Make(0x0820020e, 5);
    Coordinator* pairBase = world.Make(0x03000002, 6);
    Coordinator* pairForm = world.Make(0x03000102, 6);
    CoordinatorListMng list;
    unittest::Fill(list, {base, form, pairBase, pairForm});
    ASSERT_EQ(holder->Register(form), 3);
    ASSERT_EQ(holder->Register(pairForm), 3);
    EXPECT_TRUE(ApplyBaseFormChangesExceptForms(list) == false);
    ASSERT_TRUE(ApplyBaseFormChanges(list));
    EXPECT_TRUE(holder->IsCurrentUnit(base));
    EXPECT_TRUE(holder->IsCurrentUnit(pairBase));
    EXPECT_FALSE(ApplyBaseFormChanges(list));
    EXPECT_STREQ(RobotNameOrHex(0x12ab), "0x12ab");
}

// The three forms of one group, all flown by pilot 5: a base form that is also the first member of its pair, a
// second form, and the pair's second member.
class TripleChangeTest : public ShapeChangeOpsTest {
protected:
    Coordinator* base = world.Make(0x23f00403, 5);
    Coordinator* form = world.Make(0x23f00503, 5);
    Coordinator* second = world.Make(0x23f00803, 5);
};

// No robot is in the row table: every id is left to the mappers.
TEST_F(TripleChangeTest, NoRobotHasAGroupRow) {
    CoordinatorListMng list;
    unittest::Fill(list, {base, form, second});
    for (int32_t id : {0x23f00403, 0x23f00803, 0x0820000e, -1}) EXPECT_EQ(TryGroupChange(id, list), 4) << id;
}

// The pair mapper turns the first member of the pair into its second member; the others stay.
TEST_F(TripleChangeTest, PairPartnerChangesTurnTheFirstMemberIntoTheSecond) {
    CoordinatorListMng list;
    unittest::Fill(list, {base, second});
    ASSERT_EQ(holder->Register(base), 3);
    ASSERT_TRUE(ApplyPairPartnerChanges(list));
    EXPECT_TRUE(holder->IsCurrentUnit(second));
    EXPECT_FALSE(ApplyPairPartnerChanges(list)) << "the second member maps to nothing";
    EXPECT_TRUE(holder->IsCurrentUnit(second));
}

// The second form goes back to the base form, and the continuation then takes the base form on to the pair's
// second member.
TEST_F(TripleChangeTest, TripleChangeRunsThroughTheBaseFormToThePairsSecondMember) {
    CoordinatorListMng list;
    unittest::Fill(list, {base, form, second});
    ASSERT_EQ(holder->Register(form), 3);
    ASSERT_TRUE(ApplyTripleChange({&list, ContinueTripleChange}, form));
    EXPECT_TRUE(holder->IsCurrentUnit(second));
    EXPECT_EQ(holder->CountKeys(), 1);
}

TEST_F(TripleChangeTest, TripleChangeRefusals) {
    CoordinatorListMng list;
    unittest::Fill(list, {base, form, second});
    ASSERT_EQ(holder->Register(form), 3);
    EXPECT_FALSE(ApplyTripleChange({nullptr, ContinueTripleChange}, form));
    EXPECT_FALSE(ApplyTripleChange({&list, ContinueTripleChange}, base)) << "a base form";
    Coordinator* plain = world.Make(0x0820010e, 5);
    EXPECT_FALSE(ApplyTripleChange({&list, ContinueTripleChange}, plain)) << "no group of three";
    CoordinatorListMng withoutSecond;
    unittest::Fill(withoutSecond, {base, form});
    EXPECT_FALSE(ApplyTripleChange({&withoutSecond, ContinueTripleChange}, form));
    EXPECT_TRUE(holder->IsCurrentUnit(form)) << "nothing recorded by a refusal";

    // A continuation answering 4 fails the change, after the change to the base form was recorded.
    const auto refuse = [](CoordinatorListMng&, Coordinator*) { return int32_t{4}; };
    EXPECT_FALSE(ApplyTripleChange({&list, refuse}, form));
    EXPECT_TRUE(holder->IsCurrentUnit(base));
}

// The walk over the units of three-form groups: the second member answers true, the first member runs the pair
// changes, the second form its triple change.
TEST_F(TripleChangeTest, TripleChangesWalkTheListInOrder) {
    CoordinatorListMng list;
    unittest::Fill(list, {second, base, form});
    ASSERT_EQ(holder->Register(form), 3);
    EXPECT_TRUE(ApplyTripleChanges(list));
    EXPECT_TRUE(holder->IsCurrentUnit(second));

    // In the order base, form: the pair change takes the key on to the second member, and the triple change of the
    // form then finds no key of its own and stops the walk.
    SetUp();
    CoordinatorListMng baseFirst;
    unittest::Fill(baseFirst, {base, form, second});
    ASSERT_EQ(holder->Register(base), 3);
    EXPECT_FALSE(ApplyTripleChanges(baseFirst));
    EXPECT_TRUE(holder->IsCurrentUnit(second));

    CoordinatorListMng noTriples;
    unittest::Fill(noTriples, {world.Make(0x0820000e, 5)});
    EXPECT_FALSE(ApplyTripleChanges(noTriples));
    CoordinatorListMng empty;
    EXPECT_FALSE(ApplyTripleChanges(empty));
}

}  // namespace
