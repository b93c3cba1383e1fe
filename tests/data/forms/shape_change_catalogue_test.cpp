/*
 * Checks the lookups over the robot id tables and the unit search built on them. The first tests
 * work on ids alone, from yes-or-no predicates through id lists and change options to change kinds
 * and groups. The fixture tests then make units, put them in a list and expect the possible
 * changes back as pairs of unit and kind. Those also involve the shared crew table, so only they
 * need set-up and clean-up around each test.
 */
#include "data/forms/shape_change_catalogue.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/crews/pilot_relation.h"
#include "data/lists/unit_fixture.h"

using namespace vela::mt;

namespace {

// Flattens a list for comparison: the leading id, then the used slots in order. A slot holding -1
// is empty and is skipped, so tests need not spell out the padding.
std::vector<int32_t> Ids(const ShapeChangeIdList& list) {
    std::vector<int32_t> out{list.first};
    for (int32_t id : list.ids) {
        if (id != -1) out.push_back(id);
    }
    return out;
}

TEST(ShapeChangeCatalogue, PredicatesOverTheTables) {
    EXPECT_TRUE(IsShapeChangeRobot(0x0820040e));
    EXPECT_TRUE(IsShapeChangeRobot(0x32a00016));
    EXPECT_TRUE(IsShapeChangeRobot(0x03000002));
    EXPECT_FALSE(IsShapeChangeRobot(0x0820090e));
    EXPECT_FALSE(IsShapeChangeRobot(-1));
    EXPECT_TRUE(IsSecondOfRobotIdPairSet1(0x23f00803));
    EXPECT_FALSE(IsSecondOfRobotIdPairSet1(0x23f00403));
    EXPECT_TRUE(IsFirstOfRobotIdSet3(0x0820030e));
    EXPECT_FALSE(IsFirstOfRobotIdSet3(0x0820040e));
    EXPECT_TRUE(HasAnyShapeChange(0x08a0030f));
    EXPECT_FALSE(HasAnyShapeChange(0x28e00010));
    EXPECT_FALSE(HasIndirectFormChange(0x0820000e));
    // The base is not simply the lowest id of the series: 0x0820050e belongs to 0x0820030e, while
    // 0x0820000e is the base of a separate set with 0x0820010e and 0x0820020e.
    EXPECT_EQ(GetFormBase(0x0820050e), 0x0820030e);
    EXPECT_EQ(PairSet1SecondToFirst(0x15500214), 0x15500114);
    // The mapping runs one way. Given an id that is already the first member, it answers -1 and
    // not the id itself.
    EXPECT_EQ(PairSet1SecondToFirst(0x15500114), -1);
    EXPECT_EQ(PairSet1FirstToSecond(0x15500114), 0x15500214);
}

TEST(ShapeChangeCatalogue, IdListsAreRotatedToStartWithTheId) {
    const int32_t others[] = {0x0820010e, 0x0820020e};
    ShapeChangeIdList out;
    ASSERT_TRUE(RotateIdList(0x0820020e, *MakeIdList(2, 0x0820000e, others), out));
    EXPECT_EQ(Ids(out), (std::vector<int32_t>{0x0820020e, 0x0820000e, 0x0820010e}));
    // count leaves out the leading id: three ids in the list give a count of 2.
    EXPECT_EQ(out.count, 2);
    EXPECT_FALSE(RotateIdList(0x0820030e, *MakeIdList(2, 0x0820000e, others), out));
    // The form list of 0x23f00503 holds only its base form. The pair member 0x23f00803 is in the
    // same group but not in this list.
    ASSERT_TRUE(FindFormList(0x23f00503, out));
    EXPECT_EQ(Ids(out), (std::vector<int32_t>{0x23f00503, 0x23f00403}));
    ASSERT_TRUE(FindPairSet2List(0x32a00016, out));
    EXPECT_EQ(Ids(out), (std::vector<int32_t>{0x32a00016, 0x0c200416}));
    EXPECT_FALSE(FindRowList(0x0820000e, out));
    EXPECT_FALSE(FindRowList(-1, out));
}

TEST(ShapeChangeCatalogue, OptionsOfAPairedFormRobot) {
    ShapeChangeOptions options;
    ASSERT_TRUE(CollectShapeChangeOptions(0x23f00803, options));
    EXPECT_EQ(options[0].count, 4);
    EXPECT_EQ(options[0].ids[0], 0x23f00403);
    EXPECT_EQ(options[1].count, 5);
    EXPECT_EQ(options[1].ids[0], 0x23f00403);
    EXPECT_EQ(options[2].count, 0);

    ASSERT_TRUE(CollectShapeChangeOptions(0x23f00403, options));
    EXPECT_EQ(options[0].count, 3);
    EXPECT_EQ(options[0].ids[0], 0x23f00503);
    EXPECT_EQ(options[1].count, 4);
    EXPECT_EQ(options[1].ids[0], 0x23f00803);
    EXPECT_EQ(options[2].count, 0);

    EXPECT_FALSE(CollectShapeChangeOptions(0x12345678, options));
    // options was filled by the calls above, so -1 here shows that a failed lookup also resets the
    // output.
    EXPECT_EQ(options[0].first, -1);
}

// The kind depends on direction: within one pair, second to first is 17 and first to second is 16.
// Ids that have no change between them, and -1, give 0.
TEST(ShapeChangeCatalogue, ClassifyChange) {
    EXPECT_EQ(ClassifyChange(0x23f00803, 0x23f00403), 17);
    EXPECT_EQ(ClassifyChange(0x23f00403, 0x23f00803), 16);
    EXPECT_EQ(ClassifyChange(0x23f00403, 0x23f00503), 2);
    EXPECT_EQ(ClassifyChange(0x0820000e, 0x03000002), 0);
    EXPECT_EQ(ClassifyChange(-1, 0x23f00403), 0);
}

TEST(ShapeChangeCatalogue, Groups) {
    const ShapeChangeGroup* group = GetGroup(0x23f00503);
    ASSERT_NE(group, nullptr);
    // Group ids keep their table order whichever member is asked for, unlike the id lists, which
    // are rotated to start with it.
    EXPECT_EQ(group->ids, (std::array<int32_t, 3>{0x23f00403, 0x23f00503, 0x23f00803}));
    EXPECT_EQ(group->count, 3);
    EXPECT_EQ(GetGroup(0x0820000e), nullptr);
    ShapeChangeIdList out;
    EXPECT_TRUE(GetGroupPairOption(0x15500214, out));
    EXPECT_EQ(Ids(out), (std::vector<int32_t>{0x15500214, 0x15500114}));
    EXPECT_EQ(out.count, 1);
    EXPECT_FALSE(GetGroupTripleOption(0x15500214, out));
}

// The crew table is a singleton that outlives a test, so it is dropped on both sides. TearDown
// runs before the fixture's members are destroyed, so the table goes while the units in world
// still exist.
class ShapeChangeCandidates : public ::testing::Test {
protected:
    void SetUp() override { PilotRelationInfo::DestroyInstance(); }
    void TearDown() override { PilotRelationInfo::DestroyInstance(); }
    unittest::UnitWorld world;
};

TEST_F(ShapeChangeCandidates, PairedGroupMembersGetTheirKinds) {
    Coordinator* base = world.Make(0x23f00403, 0x9b900311);
    Coordinator* form = world.Make(0x23f00503, 0x9b900311);
    Coordinator* second = world.Make(0x23f00803, 0x9b900311);
    CoordinatorListMng list;
    unittest::Fill(list, {base, form, second});

    std::vector<ShapeChangeCandidate> out;
    // From the second member: its first member by the pair classifier (17), the other group member (0, then 17
    // from the second member's classifier), and the pair changes (3, 5); each {unit, kind} once.
    ASSERT_EQ(ListShapeChangeCandidates(second, out, list), 5);
    // The order matters, as the loop compares by index. A unit may appear under several kinds:
    // base comes up with 17, 3 and 5.
    const std::vector<std::pair<Coordinator*, int32_t>> expected{{base, 17}, {form, 0}, {form, 17}, {base, 3},
                                                                 {base, 5}};
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].unit, expected[i].first) << i;
        EXPECT_EQ(out[i].kind, expected[i].second) << i;
    }

    std::vector<UnitRelation> relations;
    // Relations must mirror the candidates: the same units in the same order, with linkKind one
    // below the candidate kind.
    ASSERT_TRUE(LookUpUnitRelations(base, list, relations));
    std::vector<ShapeChangeCandidate> fromBase;
    ListShapeChangeCandidates(base, fromBase, list);
    ASSERT_EQ(relations.size(), fromBase.size());
    for (size_t i = 0; i < relations.size(); ++i) {
        EXPECT_EQ(relations[i].unit, fromBase[i].unit);
        EXPECT_EQ(relations[i].linkKind, fromBase[i].kind - 1);
    }
    // The form (kind 2, link 1) and the pair partner are both related to the base.
    bool sawForm = false;
    for (const UnitRelation& r : relations) sawForm = sawForm || (r.unit == form && r.linkKind == 1);
    EXPECT_TRUE(sawForm);
}

TEST_F(ShapeChangeCandidates, MainUnitStandsForACrew) {
    // The pilot literal is too big for int32_t and so is unsigned. The cast keeps its bits, which
    // makes the id negative.
    Coordinator* base = world.Make(0x0820000e, static_cast<int32_t>(0x8f60000e));
    Coordinator* formSub = world.Make(0x0820010e, static_cast<int32_t>(0x8f70000e));
    Coordinator* formMain = world.Make(0x0820010e, static_cast<int32_t>(0x8f60000e));
    PilotRelationInfo* table = PilotRelationInfo::Instance();
    ASSERT_NE(table->AddEntry(formMain), nullptr);
    ASSERT_TRUE(table->AddSubUnit(formMain, formSub));
    CoordinatorListMng list;
    // Both crew units fly the same robot and the sub unit comes first in the list, so a search
    // that merely took the first match would return formSub.
    unittest::Fill(list, {base, formSub, formMain});
    std::vector<ShapeChangeCandidate> out;
    ASSERT_EQ(ListShapeChangeCandidates(base, out, list), 1);
    EXPECT_EQ(out[0].unit, formMain);
    EXPECT_EQ(out[0].kind, 2);

    CoordinatorListMng empty;
    EXPECT_EQ(ListShapeChangeCandidates(base, out, empty), 0);
    Coordinator* plain = world.Make(0x01000001, 1);
    EXPECT_EQ(ListShapeChangeCandidates(plain, out, list), 0);
}

}  // namespace
