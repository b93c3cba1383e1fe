/*
 * Checks the squad registry: how a squad's kind and number map to one slot index, how squads are
 * made, named, listed and released, and which squad a unit is found in. The fixture gives each
 * test empty global lists and a fresh manager; a test then builds the roster or allocates squads,
 * changes slots or lists, and asks the lookups again. The two step-table tests run one chain of
 * changes on the same squads, so their steps depend on order. In the indices used here, kind 1
 * starts at 0, kind 2 at 90, kind 3 at 105, kind 4 at 115 and kind 5 at 136.
 */
#include "data/squads/tag_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/lists/unit_fixture.h"
#include "base/text_utils.h"
#include "support/world_fixture.h"

namespace {

using namespace rask::mt;

// The global lists and the squad manager outlive a single test, so both are reset before and after
// each one. Without that, counts such as 115 would depend on which test ran earlier.
class TagRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        TagManagerDun::DestroyInstance();
        ResetGlobalTagListsKeepingNodes();
    }
    // Lists are emptied before the manager is destroyed, so they stop referring to its squads
    // first.
    void TearDown() override {
        ResetGlobalTagListsKeepingNodes();
        TagManagerDun::DestroyInstance();
    }
    // Makes the units that go into squads. As a fixture member it is destroyed only after
    // TearDown, so its units are still there while the lists are emptied.
    unittest::UnitWorld world;
};

TEST_F(TagRegistryTest, RosterIsBuiltOnceWithItsSlotIndices) {
    BuildPlayerTags();
    // The roster is 90 squads of kind 1, 15 of kind 2 and 10 of kind 3: 90 + 15 + 10 = 115. Each
    // also stands in the list of all squads.
    EXPECT_EQ(PlayerTagList().Count(), 115);
    EXPECT_EQ(AllTagList().Count(), 115);
    // A second build must add nothing; a doubled roster would count 230.
    BuildPlayerTags();
    EXPECT_EQ(PlayerTagList().Count(), 115);

    // The last roster index: kind 3 starts at 105, so 114 - 105 gives number 9.
    TagDun* carrier9 = GetTagBySlotIndex(114);
    ASSERT_NE(carrier9, nullptr);
    EXPECT_EQ(carrier9->State().kind, 3);
    EXPECT_EQ(carrier9->State().number, 9);
    EXPECT_STREQ(carrier9->GetDisplayName(), "ーーー");
    EXPECT_EQ(GetTagSlotIndex(carrier9), 114);
    EXPECT_EQ(GetTagBySlotIndex(0)->State().stageFlagByte, 1);
    EXPECT_STREQ(GetTagBySlotIndex(0)->GetDisplayName(), "Ｚ");
    EXPECT_STREQ(GetTagBySlotIndex(90)->GetDisplayName(), "イベント出撃枠");
    // 115 is the first kind 4 index, and the roster build makes no squad of that kind, so the
    // lookup returns null until one is allocated.
    EXPECT_EQ(GetTagBySlotIndex(115), nullptr);

    // Allocation alone is enough for the index lookup to find the squad; no separate registration
    // is made here.
    TagDun* stage = AllocateTag(4, 0, 0);
    EXPECT_EQ(GetTagBySlotIndex(115), stage);
    EXPECT_STREQ(stage->GetDisplayName(), "？？？");
    // First index of kind 5, of which no squad has been allocated.
    EXPECT_EQ(GetTagBySlotIndex(136), nullptr);
}

TEST_F(TagRegistryTest, SlotIndexSplitsAndRecordPositions) {
    // Boundary cases of the split. An enemy index reports false and yet fills in kind and number:
    // 242 - 136 gives kind 5, number 106.
    const struct {
        int index;
        int kind;
        int number;
        bool result;
    } cases[] = {{0, 1, 0, true}, {89, 1, 89, true}, {90, 2, 0, true}, {105, 3, 0, true},
                 {115, 4, 0, true}, {135, 4, 20, true}, {140, 5, 4, false}, {242, 5, 106, false}};
    for (const auto& c : cases) {
        // Reset for each case, so values left by the previous one can't make a check pass.
        int kind = 0;
        int number = 0;
        EXPECT_EQ(SplitTagSlotIndex(c.index, kind, number), c.result) << c.index;
        EXPECT_EQ(kind, c.kind) << c.index;
        EXPECT_EQ(number, c.number) << c.index;
    }
    // A squad outside the lists will do, because the index comes from kind and number: 136 + 106 =
    // 242. Kind 6 has no index range and gives -1.
    TagDun tag;
    tag.State().kind = 5;
    tag.State().number = 106;
    EXPECT_EQ(GetTagSlotIndex(&tag), 242);
    tag.State().kind = 6;
    EXPECT_EQ(GetTagSlotIndex(&tag), -1);
}

// A combined index names a roster squad (found, never made anew) or a stage squad (made when missing); an enemy
// squad's index names none.
TEST_F(TagRegistryTest, CombinedIndexFindsOrMakesTheSquadOfItsKind) {
    testsupport::World game;  // a squad is made with the game manager, which loads the master data
    BuildPlayerTags();
    TagDun* roster = GetTagByCombinedIndex(93);
    ASSERT_NE(roster, nullptr);
    EXPECT_EQ(roster->State().kind, 2);
    EXPECT_EQ(roster->State().number, 3);
    EXPECT_EQ(roster, GetTagBySlotIndex(93));

    TagDun* stage = GetTagByCombinedIndex(117);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->State().kind, 4);
    EXPECT_EQ(stage->State().number, 2);
    // The 115 roster squads plus the one stage squad just made.
    EXPECT_EQ(AllTagList().Count(), 116);
    EXPECT_EQ(GetTagByCombinedIndex(117), stage) << "made once";
    EXPECT_EQ(AllTagList().Count(), 116);

    EXPECT_EQ(GetTagByCombinedIndex(140), nullptr);
    // The refused index 140 stands for kind 5, number 4; this confirms that the request left no
    // such squad behind.
    EXPECT_EQ(FindTagInAllTags(5, 4), nullptr);
    EXPECT_EQ(AllTagList().Count(), 116);
}

// An enemy squad released after its map hands its place in the manager back; an army squad the stage's clear then
// makes takes that place and must not come out on the enemy's side, under the computer's control or placed.
TEST_F(TagRegistryTest, ASquadMadeInAReleasedPlaceStartsFromACleanMapState) {
    testsupport::World game;
    BuildPlayerTags();
    TagDun* enemy = CreateTag(5, 0);
    ASSERT_NE(enemy, nullptr);
    // Values that differ from a fresh squad's, so anything surviving the release shows in the
    // checks below.
    enemy->State().side = 4;
    enemy->State().aiBits = 1;
    enemy->State().stateFlags = 1u << 2;
    enemy->State().x = 18;
    enemy->State().carrierLink = 3;
    ReleaseTag(enemy);

    TagDun* army = GetTagByCombinedIndex(116);  // "G_02"
    // Asserted rather than expected, because the checks that follow prove something only if the
    // same object was reused. Index 116 is kind 4, number 116 - 115 = 1.
    ASSERT_EQ(army, enemy) << "the first free place";
    EXPECT_EQ(army->State().kind, 4);
    EXPECT_EQ(army->State().number, 1);
    EXPECT_EQ(army->State().side, 0);
    EXPECT_EQ(army->State().aiBits, 0);
    EXPECT_EQ(army->State().stateFlags, 0u);
    EXPECT_EQ(army->State().x, 0);
    // The cleared value here is -1, not 0, so zeroing the whole state would not be enough.
    EXPECT_EQ(army->State().carrierLink, -1) << "aboard no carrier";
}

TEST_F(TagRegistryTest, NamesAndTheirLimit) {
    TagDun* enemy = AllocateTag(5, 0, 0);
    char expected[128];
    // The default name shows the number counted from one: squad number 0 is displayed with a 1, in
    // full-width form.
    ToFullWidth("敵　1", expected, sizeof expected);
    EXPECT_STREQ(enemy->GetDisplayName(), expected);

    // The limit is 96 bytes without the terminating zero. A 97-byte name is refused whole, not
    // cut, and the earlier name stays.
    const std::string fits(96, 'a');
    const std::string tooLong(97, 'b');
    EXPECT_TRUE(enemy->SetDisplayName(fits.c_str()));
    EXPECT_FALSE(enemy->SetDisplayName(tooLong.c_str()));
    EXPECT_EQ(enemy->GetDisplayName(), fits);
    EXPECT_FALSE(enemy->SetDisplayName(nullptr));
}

TEST_F(TagRegistryTest, UnregisterKeepsRosterTagsInAllTags) {
    BuildPlayerTags();
    TagDun* roster = GetTagBySlotIndex(3);
    TagDun* enemy = AllocateTag(5, 0, 0);
    RegisterTagInPlay(roster);
    RegisterTagInPlay(enemy);
    // Registering a squad already in play adds no second entry, so the count stays at 2.
    RegisterTagInPlay(enemy);
    EXPECT_EQ(InPlayTagList().Count(), 2);
    UnregisterTag(roster);
    UnregisterTag(enemy);
    EXPECT_EQ(InPlayTagList().Count(), 0);
    // Leaving play takes a roster squad off the in-play list only, and it keeps position 3 among
    // all squads. The enemy squad is dropped from that list as well.
    EXPECT_EQ(IndexOfTag(AllTagList(), roster), 3);
    EXPECT_EQ(IndexOfTag(AllTagList(), enemy), -1);
    EXPECT_EQ(IndexOfTag(PlayerTagList(), enemy), -1);
}

TEST_F(TagRegistryTest, MergeIntoSkipsDuplicates) {
    TagDun* t1 = AllocateTag(5, 0, 0);
    TagDun* t2 = AllocateTag(5, 1, 0);
    TagDun* t3 = AllocateTag(5, 2, 0);
    TagListMng a;
    TagListMng b;
    TagListMng target;
    a.Append(t1);
    a.Append(t2);
    b.Append(t2);
    b.Append(t3);
    // The result is the number of entries appended: t2 stands in both sources but is added once,
    // giving 3.
    EXPECT_EQ(MergeInto(a, b, target), 3);
    EXPECT_EQ(IndexOfTag(target, t1), 0);
    EXPECT_EQ(IndexOfTag(target, t2), 1);
    EXPECT_EQ(IndexOfTag(target, t3), 2);
    // Into one of its own sources: each source is taken as it stood, so the merge ends.
    EXPECT_EQ(MergeInto(a, b, a), 3);
    // Duplicates are skipped between the sources, not against what the target already held: a had
    // t1 and t2 and gains t1, t2 and t3, so 2 + 3 = 5 with t3 last.
    EXPECT_EQ(a.Count(), 5);
    EXPECT_EQ(IndexOfTag(a, t3), 4);
    EXPECT_EQ(MergeInto(b, b, b), 2);
    EXPECT_EQ(b.Count(), 4);
}

TEST_F(TagRegistryTest, OwningTagsAndGrouping) {
    TagDun* t1 = AllocateTag(5, 0, 0);
    TagDun* t2 = AllocateTag(5, 1, 0);
    vela::mt::Coordinator* u1 = world.Make(1, 11);
    vela::mt::Coordinator* u2 = world.Make(2, 12);
    ASSERT_TRUE(t1->AddUnit(u1));
    ASSERT_TRUE(t2->AddUnit(u2));
    EXPECT_EQ(GetUnitOwningTag(u2), t2);
    // Kind 5, number 0 gives 136 + 0.
    EXPECT_EQ(GetUnitTagSlotIndex(u1), 136);
    EXPECT_EQ(FindTagByPilotId(AllTagList(), 12), t2);
    EXPECT_EQ(FindTagByRobotId(AllTagList(), 1), t1);
    vela::mt::Coordinator* loose = world.Make(3, 13);
    CoordinatorListMng list;
    unittest::Fill(list, {u1, loose, u2});
    // No two units here share a squad, so grouping must leave the order alone, including the unit
    // that belongs to none.
    GroupByTag(list);
    EXPECT_EQ(unittest::Elements(list), (std::vector<vela::mt::Coordinator*>{u1, loose, u2}));
}

// The first squad of all squads holding a unit, asked after each change a squad or the list can go through.
TEST_F(TagRegistryTest, FirstSquadOfAUnitFollowsSlotsAndTheListOfAllSquads) {
    using Unit = vela::mt::Coordinator;
    struct Squads {
        TagDun* t1;
        TagDun* t2;
        TagDun* t3;
        Unit* u1;
        Unit* u2;
    };
    Squads w{AllocateTag(5, 0, 0), AllocateTag(5, 1, 0), AllocateTag(5, 2, 0), world.Make(1, 11), world.Make(2, 12)};
    // The changes are plain function pointers and can't capture, so they receive the squads as an
    // argument. Expected squads are member pointers, looked up when the step is checked.
    struct Step {
        const char* what;
        void (*change)(const Squads&);
        TagDun* Squads::*first1;  // null: none holds the unit
        TagDun* Squads::*first2;
    };
    const Step steps[] = {
        {"t2 takes u1", [](const Squads& s) { s.t2->AddUnit(s.u1); }, &Squads::t2, nullptr},
        {"t1, earlier, is given u1 too", [](const Squads& s) { s.t1->PutInSlot(0, s.u1); }, &Squads::t1, nullptr},
        {"t1 lets it go", [](const Squads& s) { s.t1->RemoveAt(0); }, &Squads::t2, nullptr},
        {"t2's unit is replaced by u2", [](const Squads& s) { s.t2->ReplaceSlotUnit(s.u1, s.u2); }, nullptr,
         &Squads::t2},
        {"t2 leaves the lists", [](const Squads& s) { DropTagFromLists(s.t2); }, nullptr, nullptr},
        {"t3 takes u2, t2 is listed again after it",
         [](const Squads& s) {
             // t2 still holds u2 although it left the lists, so both squads now have the unit.
             // Being listed again puts t2 behind t3, and t3 is the answer until it is emptied.
             s.t3->AddUnit(s.u2);
             RegisterTagInAll(s.t2);
         },
         nullptr, &Squads::t3},
        {"t3 is emptied", [](const Squads& s) { s.t3->Clear(); }, nullptr, &Squads::t2},
        {"the lists are emptied", [](const Squads&) { ResetGlobalTagListsKeepingNodes(); }, nullptr, nullptr},
        {"t2 is listed again", [](const Squads& s) { RegisterTagInAll(s.t2); }, nullptr, &Squads::t2},
        {"t2 is released", [](const Squads& s) { ReleaseTag(s.t2); }, nullptr, nullptr},
    };
    const auto expected = [&w](TagDun* Squads::*squad) { return squad != nullptr ? w.*squad : nullptr; };
    EXPECT_EQ(FindFirstTagOfUnit(w.u1), nullptr);
    // The listed squads are still empty here, and a null unit must not match their empty slots.
    EXPECT_EQ(FindFirstTagOfUnit(nullptr), nullptr);
    for (const Step& step : steps) {
        step.change(w);
        EXPECT_EQ(FindFirstTagOfUnit(w.u1), expected(step.first1)) << step.what;
        EXPECT_EQ(FindFirstTagOfUnit(w.u2), expected(step.first2)) << step.what;
    }
}

// The squads in play with their slot-0 units, asked after each change a squad or the list can go through; the
// array is asked before each change too, so a stale one would show.
TEST_F(TagRegistryTest, SquadsInPlayWithTheirUnitsFollowSlotsAndTheList) {
    using Unit = vela::mt::Coordinator;
    struct Squads {
        TagDun* t1;
        TagDun* t2;
        TagDun* t3;
        Unit* u1;
        Unit* u2;
    };
    Squads w{AllocateTag(5, 0, 0), AllocateTag(5, 1, 0), AllocateTag(5, 2, 0), world.Make(1, 11), world.Make(2, 12)};
    using Lead = std::pair<TagDun* Squads::*, Unit* Squads::*>;  // a null unit member: no unit
    // Expected leads are given in list order, since the check compares position by position; a
    // squad without a unit still has an entry.
    struct Step {
        const char* what;
        void (*change)(const Squads&);
        std::vector<Lead> leads;
    };
    const Step steps[] = {
        {"t1 and t2 come into play",
         [](const Squads& s) {
             RegisterTagInPlay(s.t1);
             RegisterTagInPlay(s.t2);
         },
         {{&Squads::t1, nullptr}, {&Squads::t2, nullptr}}},
        {"t2 takes u1", [](const Squads& s) { s.t2->AddUnit(s.u1); }, {{&Squads::t1, nullptr}, {&Squads::t2, &Squads::u1}}},
        {"t1 is given u2", [](const Squads& s) { s.t1->PutInSlot(0, s.u2); },
         {{&Squads::t1, &Squads::u2}, {&Squads::t2, &Squads::u1}}},
        {"t2's unit is replaced by u2", [](const Squads& s) { s.t2->ReplaceSlotUnit(s.u1, s.u2); },
         {{&Squads::t1, &Squads::u2}, {&Squads::t2, &Squads::u2}}},
        {"t1 lets it go, t3 comes into play",
         [](const Squads& s) {
             s.t1->RemoveAt(0);
             RegisterTagInPlay(s.t3);
         },
         {{&Squads::t1, nullptr}, {&Squads::t2, &Squads::u2}, {&Squads::t3, nullptr}}},
        {"t1 leaves the lists and comes back last",
         [](const Squads& s) {
             // Registering again appends, so t1 moves from first to last: t2, t3, t1.
             DropTagFromLists(s.t1);
             RegisterTagInPlay(s.t1);
         },
         {{&Squads::t2, &Squads::u2}, {&Squads::t3, nullptr}, {&Squads::t1, nullptr}}},
        {"t2 is emptied", [](const Squads& s) { s.t2->Clear(); },
         {{&Squads::t2, nullptr}, {&Squads::t3, nullptr}, {&Squads::t1, nullptr}}},
        {"the lists are emptied", [](const Squads&) { ResetGlobalTagListsKeepingNodes(); }, {}},
        {"t3 takes u1 while out of play, then comes into play",
         [](const Squads& s) {
             // The unit is placed before the squad is listed, so coming into play must pick up a
             // slot filled earlier.
             s.t3->AddUnit(s.u1);
             RegisterTagInPlay(s.t3);
         },
         {{&Squads::t3, &Squads::u1}}},
    };
    EXPECT_TRUE(InPlaySquadLeads().empty());
    for (const Step& step : steps) {
        InPlaySquadLeads();
        step.change(w);
        const std::span<const SquadLead> leads = InPlaySquadLeads();
        // Must stop the test on a mismatch, because the loop indexes the expected leads by the
        // size of the actual ones.
        ASSERT_EQ(leads.size(), step.leads.size()) << step.what;
        for (size_t i = 0; i < leads.size(); ++i) {
            EXPECT_EQ(leads[i].tag, w.*step.leads[i].first) << step.what << ", squad " << i;
            EXPECT_EQ(leads[i].unit, step.leads[i].second != nullptr ? w.*step.leads[i].second : nullptr)
                << step.what << ", squad " << i;
        }
    }
}

}  // namespace
