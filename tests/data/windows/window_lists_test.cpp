// The windows' list builders, counts and bulk setters over the squads in play.
#include "data/squads/tag_registry.h"
#include "data/windows/unit_filters.h"
#include "data/windows/window_lists.h"
#include "sort_world.h"

#include <gtest/gtest.h>

namespace {

using rask::mt::TagDun;
using sorttest::SortUnit;
using sorttest::SortWorld;
using sorttest::TagOrder;
using sorttest::UnitOrder;
using vela::mt::Coordinator;

class WindowListsTest : public testing::Test {
protected:
    // The list of squads in play is global and holds pointers to squads that the world member
    // owns. A destructor body runs before the members are destroyed, so the list is emptied while
    // those squads still exist.
    ~WindowListsTest() override { rask::mt::InPlayTagList().Clear(); }

    // A squad of the side with a unit, in play.
    TagDun* InPlay(uint8_t side, SortUnit* unit) {
        TagDun* tag = world.MakeTag(1, unit);
        tag->State().side = side;
        // EXPECT is used because ASSERT can only stand in a function that returns void, and this
        // one returns the squad.
        EXPECT_TRUE(rask::mt::InPlayTagList().Append(tag));
        return tag;
    }

    SortWorld world;
};

TEST_F(WindowListsTest, SideGroupsAndCounts) {
    SortUnit& a = world.Make();
    SortUnit& b = world.Make();
    SortUnit& c = world.Make();
    TagDun* player = InPlay(0, &a);
    InPlay(1, &b);
    InPlay(12, &c);
    player->State().stateFlags = 0x08;  // one action left
    // The array starts at 9, so that the zeros for groups 2 and 3 prove that the function writes
    // groups without squads too.
    int32_t counts[4] = {9, 9, 9, 9};
    EXPECT_EQ(CountTagsPerSideGroup(counts), 2);
    // Sides 0 and 1 both fall in group 0, and side 12 falls in group 1.
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[2], 0);
    EXPECT_EQ(counts[3], 0);
    EXPECT_EQ(CountActionableSideZeroTags(), 1);
    // Group numbers do not rise with the side: 5 is in group 2, 9 in group 3 and 13 in group 1. A
    // side as high as 20 falls back to group 0.
    for (auto [side, group] : {std::pair{20, 0}, {13, 1}, {9, 3}, {5, 2}}) EXPECT_EQ(rask::mt::GetSideGroup(side), group);

    TagListMng bySide;
    // The mask has one bit per side and not per group: 0x1000 is 1 << 12, so only the squad of
    // side 12 matches.
    EXPECT_EQ(CollectTagsBySideMask(bySide, 0x1000), 1);
    EXPECT_EQ(bySide.First()->State().side, 12);
}

TEST_F(WindowListsTest, UnitListBuilders) {
    SortUnit& a = world.Make();
    SortUnit& b = world.Make();
    SortUnit& other = world.Make();
    TagDun* tagA = InPlay(0, &a);
    InPlay(0, &b);
    InPlay(5, &other);
    TagDun* empty = world.MakeTag(1, nullptr);

    CoordinatorListMng units;
    ASSERT_TRUE(units.Append(&other.unit));
    // Mask 1 is the bit of side 0, so the squad of side 5 is passed over. Its unit is on the list
    // only because it was put there by hand.
    EXPECT_EQ(CollectUnitsBySideMask(units, 1, false), 2);
    EXPECT_EQ(UnitOrder(units), (std::vector<Coordinator*>{&other.unit, &a.unit, &b.unit})) << "appended, not cleared";
    EXPECT_EQ(CollectUnitsBySideMask(units, 1, true), 2);

    // Each unit keeps the place where it first appeared, so the order stays the same after a
    // second collection of the same two units.
    RemoveDuplicates(units);
    EXPECT_EQ(UnitOrder(units), (std::vector<Coordinator*>{&other.unit, &a.unit, &b.unit}));

    // With false as the last argument the list is emptied before the squad is looked at, so an
    // empty squad costs the caller the old contents.
    EXPECT_EQ(AddTagFirstUnit(&units, empty, false), 0);
    EXPECT_EQ(units.Count(), 0) << "cleared even though nothing was added";
    EXPECT_EQ(AddTagFirstUnit(&units, tagA, true), 1);
    EXPECT_EQ(AddTagFirstUnit(nullptr, tagA, false), 0);

    ASSERT_TRUE(units.Append(&b.unit));
    ASSERT_TRUE(units.Append(&a.unit));
    TagListMng tags;
    // The list now holds a, b and a again, but a squad is taken once however many of its units are
    // listed, which gives 2.
    EXPECT_EQ(CollectTagsOfUnits(tags, &units), 2);
    EXPECT_EQ(FindTagHoldingUnit(tags, &b.unit), b.unit.owner);
    // This unit does have a squad in play. It is not found because only the list passed in is
    // searched.
    EXPECT_EQ(FindTagHoldingUnit(tags, &other.unit), nullptr);
    ASSERT_NE(FindNodeHoldingUnit(tags, &b.unit), nullptr);
    EXPECT_EQ(FindNodeHoldingUnit(tags, &b.unit)->payload, b.unit.owner);
    EXPECT_EQ(FindNodeHoldingUnit(tags, &other.unit), nullptr);
    EXPECT_EQ(FindNodeHoldingUnit(tags, nullptr), nullptr);
    CoordinatorListMng firstUnits;
    EXPECT_EQ(CollectTagUnits(&firstUnits, &tags), 2);
    EXPECT_EQ(UnitOrder(firstUnits), (std::vector<Coordinator*>{&a.unit, &b.unit}));
}

TEST_F(WindowListsTest, RelatedUnitsAndThePartyRebuild) {
    SortUnit& a = world.Make();
    SortUnit& b = world.Make();
    CoordinatorListMng units;
    // A unit is already on the list, so the check after the second call can tell appending from
    // replacing.
    ASSERT_TRUE(units.Append(&b.unit));
    EXPECT_EQ(CollectUnitAndRelatedPiloted(nullptr, units), 0);
    // Without a director there is nobody to relate: the unit alone, appended.
    EXPECT_EQ(CollectUnitAndRelatedPiloted(&a.unit, units), 1);
    EXPECT_EQ(UnitOrder(units), (std::vector<Coordinator*>{&b.unit, &a.unit}));

    TagDun* tagA = world.MakeTag(1, &a);
    TagDun* tagB = world.MakeTag(1, &b);
    // Making a squad also sets its unit's owner. Both owners are cleared here so that whatever is
    // found afterwards can only come from the rebuild.
    a.unit.owner = b.unit.owner = nullptr;
    TagListMng tags;
    ASSERT_TRUE(tags.Append(tagB));
    BuildTagVectorAndRefresh(&tags);
    EXPECT_EQ(b.unit.owner, tagB);
    EXPECT_EQ(a.unit.owner, nullptr) << "only the listed squads";
    // A null list is accepted and changes nothing that is checked here.
    BuildTagVectorAndRefresh(nullptr);
    tagA->State().side = 13;
    a.unit.owner = tagA;
    EXPECT_EQ(GetWindowUnitSideGroup(&a.unit), 1);
    EXPECT_EQ(GetWindowUnitSideGroup(nullptr), 0);
    // The side group is reached through the owner, so a unit without one falls back to group 0
    // even though its old squad still has side 13.
    a.unit.owner = nullptr;
    EXPECT_EQ(GetWindowUnitSideGroup(&a.unit), 0);
}

TEST_F(WindowListsTest, BulkSettersKeepTheCursor) {
    SortUnit& a = world.Make();
    SortUnit& b = world.Make();
    TagDun* tagA = InPlay(0, &a);
    TagDun* tagB = InPlay(0, &b);
    // 0x41 stands for bits that have nothing to do with the setter. They must survive both passes:
    // 0x41 becomes 0x61 and then 0x41 again.
    tagA->State().stateFlags = 0x41;
    TagListMng tags;
    ASSERT_TRUE(tags.Append(tagA));
    ASSERT_TRUE(tags.Append(tagB));
    // The cursor is placed on the second squad on purpose. A setter that walked the list with the
    // shared cursor and did not put it back would leave it somewhere else.
    tags.Begin(tagB);
    SetTagFlag20(tags, true);
    EXPECT_EQ(tagA->State().stateFlags, 0x61u);
    EXPECT_EQ(tagB->State().stateFlags, 0x20u);
    SetTagFlag20(tags, false);
    EXPECT_EQ(tagA->State().stateFlags, 0x41u);
    EXPECT_EQ(tagB->State().stateFlags, 0u);
    EXPECT_EQ(tags.Current(), tagB);

    a.pilotData.variant = 3;  // mod 3 is 0
    b.pilotData.variant = 2;
    CoordinatorListMng units;
    ASSERT_TRUE(units.Append(&a.unit));
    ASSERT_TRUE(units.Append(&b.unit));
    // Both stored variants are nonzero, but the count goes by the remainder, so only b with 2 is
    // counted.
    EXPECT_EQ(CountUnitsWithPilotVariant(&units), 1);
    EXPECT_EQ(CountTagsWithPilotVariant(&tags), 1);
    ResetTagsPilotVariant(&tags);
    EXPECT_EQ(b.pilotData.variant, 0);
    EXPECT_EQ(CountUnitsWithPilotVariant(nullptr), 0);
}

TEST_F(WindowListsTest, Predicates) {
    SortUnit& player = world.Make();
    SortUnit& enemy = world.Make();
    TagDun* playerTag = InPlay(0, &player);
    TagDun* enemyTag = InPlay(6, &enemy);
    uint32_t mask = 1;
    EXPECT_TRUE(IsTagSideInMask(playerTag, &mask));
    // A null squad is neither in the mask nor outside it, so the two predicates are not opposites
    // and one cannot stand in for a negated other.
    EXPECT_FALSE(IsTagSideInMask(nullptr, &mask));
    EXPECT_TRUE(IsTagSideNotInMask(enemyTag, &mask));
    EXPECT_FALSE(IsTagSideNotInMask(nullptr, &mask));
    EXPECT_TRUE(IsSelectablePlayerUnit(&player.unit));
    EXPECT_FALSE(IsSelectablePlayerUnitOnMap(&player.unit));
    EXPECT_FALSE(IsDisabledOtherSideUnit(&enemy.unit));
    // The same bit works on both sides: it turns the enemy unit into a disabled one and takes the
    // player unit out of the selectable ones.
    enemyTag->State().aiBits = 1;
    EXPECT_TRUE(IsDisabledOtherSideUnit(&enemy.unit));
    playerTag->State().aiBits = 1;
    EXPECT_FALSE(IsSelectablePlayerUnit(&player.unit));
    EXPECT_TRUE(IsTagFirstUnit(playerTag, &player.unit));
    EXPECT_FALSE(IsTagFirstUnit(playerTag, &enemy.unit));
}

}  // namespace
