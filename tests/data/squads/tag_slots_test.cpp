/*
 * Exercises the helpers that find, take out and replace the unit in a squad's single slot,
 * together with the set, filter and collection operations over lists of squads and units. The
 * tests build units through the world fixture and squads through the Squad helper, then compare
 * pointers, list order and returned counts. Squads live in process-wide registries and the crew
 * table is a singleton, so the fixture empties them before and after each test. Several searches
 * walk all allocated squads, which is why that clearing matters for the expected counts.
 */
#include "data/squads/tag_slots.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/crews/pilot_relation.h"
#include "data/director/group_records.h"
#include "data/lists/unit_fixture.h"
#include "data/squads/tag_list_ops.h"
#include "data/squads/tag_registry.h"
#include "data/tag_crew.h"

namespace {

using namespace rask::mt;
using vela::mt::Coordinator;
using vela::mt::PilotRelationInfo;

class TagSlotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager, the global lists and the crew table outlive a test. A squad left behind
        // would show up in searches over all tags, such as CollectTagsOfKind, and change their
        // counts.
        TagManagerDun::DestroyInstance();
        ResetGlobalTagListsKeepingNodes();
        PilotRelationInfo::Instance()->ClearAll();
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so these tables are emptied
        // while world still exists.
        PilotRelationInfo::Instance()->ClearAll();
        ResetGlobalTagListsKeepingNodes();
        TagManagerDun::DestroyInstance();
    }
    // A null unit gives a squad with an empty slot. The result of AddUnit is not checked here, so
    // a test that depends on the unit being placed has to look at Unit() itself.
    TagDun* Squad(Coordinator* unit, int32_t kind, int32_t number) {
        TagDun* tag = AllocateTag(kind, number, 0);
        if (tag != nullptr && unit != nullptr) tag->AddUnit(unit);
        return tag;
    }
    unittest::UnitWorld world;
};

std::vector<TagDun*> Tags(const TagListMng& list) {
    std::vector<TagDun*> out;
    // Stepping with Next moves the list's cursor, so the walk is done on a copy and the const
    // argument keeps its own position.
    TagListMng copy;
    list.CopyTo(copy);
    // Position -1 lies before the first element, so the first Next returns element 0.
    copy.SetCursor(-1);
    while (TagDun* tag = copy.Next()) out.push_back(tag);
    return out;
}

TEST_F(TagSlotsTest, SlotPositionsAndTakingUnitsOut) {
    Coordinator* unit = world.Make(1, 11);
    Coordinator* loose = world.Make(2, 12);
    TagDun* tag = Squad(unit, 5, 0);
    EXPECT_EQ(GetUnitTagSlotPosition(unit), 0);
    // -1 means that the unit sits in no squad, and null gets the same answer; 0 is a real slot.
    EXPECT_EQ(GetUnitTagSlotPosition(loose), -1);
    EXPECT_EQ(GetUnitTagSlotPosition(nullptr), -1);

    // A missing owner link: the squad is still found through all tags.
    unit->owner = nullptr;
    // 7 is a marker: a hit overwrites it with 0, while a miss must leave the caller's variable
    // untouched.
    int32_t position = 7;
    EXPECT_EQ(Coordinator::FindTagSlot(unit, position), tag);
    EXPECT_EQ(position, 0);
    position = 7;
    EXPECT_EQ(Coordinator::FindTagSlot(loose, position), nullptr);
    EXPECT_EQ(position, 7);

    // 3 is beyond the single slot. With a null squad the function finds the squad from the unit,
    // sets the selection to the unit's slot 0 and returns the squad's state.
    tag->State().selectedSlot = 3;
    EXPECT_EQ(SelectTagSubSlot(nullptr, unit), &tag->State());
    EXPECT_EQ(tag->State().selectedSlot, 0);
    EXPECT_EQ(SelectTagSubSlot(tag, loose), nullptr);
    EXPECT_FALSE(TagHasSeveralUnits(tag));

    // Taking returns the unit and empties the slot, so the same call a second time has nothing
    // left to return.
    EXPECT_EQ(Coordinator::TakeFromTagSlot(unit, 0), unit);
    EXPECT_EQ(tag->Unit(), nullptr);
    EXPECT_EQ(Coordinator::TakeFromTagSlot(unit, 0), nullptr);

    // The unit goes back in first, because LeaveTag reports whether there was a squad to leave:
    // true once, then false.
    ASSERT_TRUE(tag->AddUnit(unit));
    EXPECT_TRUE(Coordinator::LeaveTag(unit));
    EXPECT_EQ(tag->Unit(), nullptr);
    EXPECT_FALSE(Coordinator::LeaveTag(unit));
}

TEST_F(TagSlotsTest, SubSlotValidation) {
    TagDun* tag = Squad(world.Make(1, 11), 5, 0);
    // With a unit in the slot, the out-of-range selection 4 is pulled back to 0. The empty squad
    // below keeps its 4, so validation does not repair squads without a unit.
    tag->State().selectedSlot = 4;
    ValidateTagSubSlot(tag);
    EXPECT_EQ(tag->State().selectedSlot, 0);
    TagDun* empty = Squad(nullptr, 5, 1);
    empty->State().selectedSlot = 4;
    ValidateTagSubSlot(empty);
    EXPECT_EQ(empty->State().selectedSlot, 4);
}

TEST_F(TagSlotsTest, ActiveUnitNeedsARecordWithoutRemovalMarks) {
    Coordinator* unit = world.Make(1, 11);
    TagDun* tag = Squad(unit, 5, 0);
    // A filled slot is not enough: without a group record the unit counts as inactive.
    EXPECT_FALSE(IsTagUnitActive(tag));
    EXPECT_FALSE(IsTagUnitActive(nullptr));
    RobotGroupRecord record{};
    unit->SetGroupRecord(&record);
    // Bits 0 and 25 each make the unit inactive, while bit 3 does not, so the check must test
    // particular bits and not compare the whole word with zero.
    const struct {
        uint32_t stateWord;
        bool active;
    } cases[] = {{0, true}, {1u << 3, true}, {1u << 0, false}, {1u << 25, false}};
    for (const auto& c : cases) {
        record.stateWord = c.stateWord;
        EXPECT_EQ(IsTagUnitActive(tag), c.active) << c.stateWord;
    }
    // The record is a local variable and the unit outlives this function, so the pointer is
    // detached before the record goes away.
    unit->SetGroupRecord(nullptr);
}

TEST_F(TagSlotsTest, SearchesByPilotFollowTheCrewTable) {
    Coordinator* unit = world.Make(1, 11);
    TagDun* tag = Squad(unit, 5, 0);
    TagListMng list;
    list.Append(tag);
    // Pilot 12 has a crew seat in robot 1.
    ASSERT_NE(PilotRelationInfo::Instance()->AddEntry(world.Make(1, 12)), nullptr);
    // Pilot 11 is the squad unit's own pilot. Pilot 12 is not in the squad but matches through the
    // seat in robot 1, and 13 matches neither way.
    EXPECT_EQ(FindTagSlotOfPilot(tag, 11), 0);
    EXPECT_EQ(FindTagSlotOfPilot(tag, 12), 0);
    EXPECT_EQ(FindTagSlotOfPilot(tag, 13), -1);
    EXPECT_EQ(FindTagSlotOfPilot(nullptr, 11), -1);
    EXPECT_EQ(FindTagByPilotId(list, 11), tag);
    // Without the third argument just the unit's own pilot counts; passing 1 lets the crew table
    // match as well.
    EXPECT_EQ(FindTagByPilotId(list, 12), nullptr);
    EXPECT_EQ(FindTagByPilotId(list, 12, 1), tag);
    EXPECT_EQ(FindTagByPilotId(list, 13, 1), nullptr);

    // -1 matches any id, and both ids must fit the same unit: {11, 2} fails on the robot. {12, -1}
    // fails because these two functions do not consult the crew table.
    const struct {
        int32_t pilotId;
        int32_t robotId;
        int32_t found;
    } ids[] = {{-1, -1, 1}, {11, -1, 1}, {-1, 1, 1}, {11, 1, 1}, {11, 2, 0}, {12, -1, 0}};
    for (const auto& c : ids) {
        EXPECT_EQ(TagListHasUnitIds(list, c.pilotId, c.robotId), c.found) << c.pilotId << " " << c.robotId;
        EXPECT_EQ(TagListHasFirstUnitIds(list, c.pilotId, c.robotId), c.found) << c.pilotId << " " << c.robotId;
    }
    // Two wildcards still need a unit to match, so an empty list gives 0.
    EXPECT_EQ(TagListHasUnitIds(TagListMng{}, -1, -1), 0);
}

TEST_F(TagSlotsTest, EmptyOrSubSquads) {
    PilotRelationInfo* table = PilotRelationInfo::Instance();
    Coordinator* main = world.Make(1, 11);
    Coordinator* sub = world.Make(1, 12);
    ASSERT_NE(table->AddEntry(main), nullptr);
    ASSERT_TRUE(table->AddSubUnit(main, sub));
    // Confirms the link on which the last expectation of this test rests.
    ASSERT_TRUE(table->HasLinkedEntry(sub));
    EXPECT_TRUE(IsTagEmptyOrSub(nullptr));
    // An empty slot does not count as "empty" here, whereas a null squad and a unit with pilot id
    // -1 do.
    EXPECT_FALSE(IsTagEmptyOrSub(Squad(nullptr, 5, 0)));
    EXPECT_TRUE(IsTagEmptyOrSub(Squad(world.Make(2, -1), 5, 1)));
    EXPECT_FALSE(IsTagEmptyOrSub(Squad(main, 5, 2)));
    EXPECT_TRUE(IsTagEmptyOrSub(Squad(sub, 5, 3)));
}

TEST_F(TagSlotsTest, SetOperations) {
    TagDun* t1 = Squad(world.Make(1, 11), 5, 0);
    TagDun* t2 = Squad(nullptr, 5, 1);
    TagDun* t3 = Squad(world.Make(3, 13), 4, 0);
    TagListMng a;
    TagListMng b;
    for (TagDun* tag : {t1, t2, t3}) a.Append(tag);
    for (TagDun* tag : {t3, t2}) b.Append(tag);

    TagListMng both;
    // The result keeps the order of the first list: b holds t3 before t2, yet t2 comes out first.
    EXPECT_EQ(Intersect(a, b, both, 0), 2);
    EXPECT_EQ(Tags(both), (std::vector<TagDun*>{t2, t3}));
    TagListMng first;
    first.Append(t1);
    // With 1 as the last argument, t2 alone joins the t1 already in the output; with 0 both common
    // squads were taken.
    EXPECT_EQ(Intersect(a, b, first, 1), 2);
    EXPECT_EQ(Tags(first), (std::vector<TagDun*>{t1, t2}));

    TagListMng rest;
    EXPECT_EQ(Difference(a, b, rest), 1);
    EXPECT_EQ(Tags(rest), (std::vector<TagDun*>{t1}));

    TagListMng twice;
    for (TagDun* tag : {t2, t1, t2}) twice.Append(tag);
    // Both copies of t2 go. The returned 1 is the number of squads left, not the two removed.
    EXPECT_EQ(RemoveAll(twice, b), 1);
    EXPECT_EQ(Tags(twice), (std::vector<TagDun*>{t1}));

    CoordinatorListMng units;
    // t2 has no unit, so three squads give two units. That is why t3's unit has index 1 among the
    // units but its squad has index 2 in a.
    EXPECT_EQ(AppendTagUnits(a, units), 2);
    EXPECT_EQ(IndexOf(units, t3->Unit()), 1);
    EXPECT_EQ(IndexOf(units, nullptr), -1);
    EXPECT_EQ(IndexOfUnitTag(a, t3->Unit()), 2);
    EXPECT_EQ(IndexOfUnitTag(a, world.Make(9, 19)), -1);
    CoordinatorListMng gone;
    gone.Append(t1->Unit());
    gone.Append(t1->Unit());
    EXPECT_EQ(RemoveAll(gone, units), 0);
}

TEST_F(TagSlotsTest, FilterKeepsWhatThePredicateAccepts) {
    CoordinatorListMng list;
    unittest::Fill(list, {world.Make(1, 11), world.Make(2, 12), world.Make(3, 13)});
    // A null predicate keeps all three units.
    EXPECT_EQ(Filter(list, nullptr, 0, nullptr), 3);
    int32_t calls = 0;
    const auto keepRobotAbove = [](Coordinator* unit, int32_t argument, void* userData) -> int32_t {
        ++*static_cast<int32_t*>(userData);
        // Only 1 keeps: any other non-zero answer drops the unit as well.
        return Coordinator::GetRobotId(unit) > argument ? 1 : 2;
    };
    // With argument 1, robot 1 gets the answer 2 and is dropped, while robots 2 and 3 get 1 and
    // stay. The list is changed in place and the number left is returned.
    EXPECT_EQ(Filter(list, keepRobotAbove, 1, &calls), 2);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(Coordinator::GetRobotId(list.First()), 2);
}

TEST_F(TagSlotsTest, MarksAndKindCollections) {
    TagDun* enemy = Squad(world.Make(1, 11), 5, 0);
    TagDun* stage = Squad(world.Make(2, 12), 4, 0);
    TagDun* enemy2 = Squad(nullptr, 5, 1);
    TagListMng list;
    for (TagDun* tag : {enemy, stage}) list.Append(tag);
    SetFlag400(list);
    EXPECT_NE(enemy->State().stateFlags & 0x400u, 0u);
    TagListMng marked;
    // enemy2 carries no mark; its absence afterwards shows that collecting replaces the old
    // content of the output.
    marked.Append(enemy2);
    EXPECT_EQ(CollectFlag400(AllTagList(), marked), 2);
    EXPECT_EQ(Tags(marked), (std::vector<TagDun*>{enemy, stage}));
    ClearFlag400(list);
    EXPECT_EQ(CollectFlag400(AllTagList(), marked), 0);

    TagListMng enemies;
    EXPECT_EQ(CollectTagsOfKind(enemies, 5), 2);
    EXPECT_EQ(Tags(enemies), (std::vector<TagDun*>{enemy, enemy2}));

    Coordinator* loose = world.Make(3, 13);
    CoordinatorListMng units;
    unittest::Fill(units, {stage->Unit(), loose, enemy->Unit()});
    CoordinatorListMng ofKind;
    // The loose unit belongs to no squad, so it is of no kind and is passed over here.
    EXPECT_EQ(CollectByTagKind(units, 5, ofKind), 1);
    EXPECT_EQ(ofKind.First(), enemy->Unit());
    CoordinatorListMng others;
    others.Append(loose);
    // This one appends without looking for duplicates: loose is there already, then stage's unit
    // and loose again are added. The returned 3 is the length of the whole output.
    EXPECT_EQ(ExcludeUnitsOfTagKind(units, 5, others), 3);
    EXPECT_EQ(unittest::Elements(others), (std::vector<Coordinator*>{loose, stage->Unit(), loose}));
}

TEST_F(TagSlotsTest, TheUiReadersAnswerFromTheSquads) {
    Coordinator* unit = world.Make(1, 11);
    TagDun* tag = Squad(unit, 5, 0);
    tag->State().x = 6;
    tag->State().y = 2;
    tag->State().onMap = 1;
    RegisterTagInPlay(tag);
    // The leading :: selects the functions of the global namespace.
    EXPECT_EQ(::GetTagCrewSlot(tag, unit), 0);
    EXPECT_EQ(::GetTagCrewSlot(tag, world.Make(2, 12)), -1);
    EXPECT_EQ(GetTagSlotCount(tag), 1);
    EXPECT_EQ(GetTagSlotCount(nullptr), 0);
    EXPECT_EQ(GetTagSlotUnit(tag, 0), unit);
    EXPECT_EQ(GetTagSlotUnit(tag, 1), nullptr);
    int32_t x = -1;
    int32_t y = -1;
    EXPECT_TRUE(GetTagMapCell(tag, x, y));
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 2);
    EXPECT_FALSE(GetTagMapCell(nullptr, x, y));
    EXPECT_EQ(::FindTagAtPosition(int16_t{6}, int16_t{2}), tag);
}

}  // namespace


namespace {

using namespace rask::mt;
using vela::mt::Coordinator;

TEST_F(TagSlotsTest, PuttingAndReplacingTheSlotUnit) {
    Coordinator* a = world.Make(0x100, 1);
    Coordinator* b = world.Make(0x200, 2);
    Coordinator* c = world.Make(0x300, 3);
    TagDun* first = Squad(nullptr, 1, 0);
    TagDun* second = Squad(nullptr, 1, 1);
    ASSERT_TRUE(first != nullptr && second != nullptr);

    EXPECT_EQ(first->GetUnitSlot(a), -1);
    EXPECT_TRUE(first->SetSlotUnit(a));
    EXPECT_EQ(first->GetUnitSlot(a), 0);
    EXPECT_EQ(a->owner, first);
    EXPECT_EQ(first->GetUnitSlot(nullptr), -1);

    // The unit leaves its old squad; the one it displaces loses its owner.
    EXPECT_TRUE(second->SetSlotUnit(b));
    // Moving a has to update three places: first loses it, second holds it, and the displaced b no
    // longer points to second.
    EXPECT_TRUE(second->SetSlotUnit(a));
    EXPECT_EQ(second->Unit(), a);
    EXPECT_EQ(first->Unit(), nullptr);
    EXPECT_EQ(a->owner, second);
    EXPECT_EQ(b->owner, nullptr);
    EXPECT_TRUE(second->SetSlotUnit(a)) << "already there";
    EXPECT_FALSE(second->SetSlotUnit(nullptr));

    EXPECT_FALSE(second->ReplaceSlotUnit(b, c)) << "slot 0 does not hold b";
    EXPECT_EQ(second->Unit(), a);
    EXPECT_TRUE(second->ReplaceSlotUnit(a, c));
    EXPECT_EQ(second->Unit(), c);
    // An empty slot does not count as holding null, so a null old unit is refused.
    EXPECT_FALSE(first->ReplaceSlotUnit(nullptr, c));
}

TEST_F(TagSlotsTest, CyclicStepsOverAUnitList) {
    Coordinator* a = world.Make(0x100, 1);
    Coordinator* b = world.Make(0x200, 2);
    CoordinatorListMng list;
    EXPECT_EQ(list.NextCyclic(), nullptr);
    ASSERT_TRUE(list.Append(a));
    ASSERT_TRUE(list.Append(b));
    // On a fresh list the first step gives the first element rather than skipping it.
    EXPECT_EQ(list.NextCyclic(), a);
    EXPECT_EQ(list.NextCyclic(), b);
    EXPECT_EQ(list.NextCyclic(), a) << "past the last back to the first";
    EXPECT_EQ(list.PrevCyclic(), b) << "before the first back to the last";
}

}  // namespace
