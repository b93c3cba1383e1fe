// The unit search's grid cursor (column wrap, the short last column, pages), the item positions, the replacement
// pairs of the working copies (first pair in table order wins, refilled from the constants), the item flags of the
// intermission and the matching per category.
#include <gtest/gtest.h>

#include <vector>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/records/pilot_data.h"
#include "data/records/robot_data.h"
#include "rules/robots/robot_ability_bits.h"
#include "rules/tables/skill_tables.h"
#include "support/world_fixture.h"
#include "unitdev/search/search_grid.h"
#include "unitdev/search/search_grid_input.h"
#include "unitdev/scenes/scene_test_input.h"
#include "app/input/input_actions.h"
#include "app/input/mouse_state.h"
#include "unitdev/search/search_items.h"
#include "unitdev/search/search_result_panes.h"
#include "unitdev/search/search_results.h"
#include "ui/providers/unit_search.h"

namespace {

using vela::mt::Coordinator;

// Every move is a plain function of the grid's shape and an item index, so one table of cases
// covers them all. Each case checks the item reached and also the moved flag, because a move that
// stays put returns the same index with moved false.
TEST(SearchGridTest, MovesStayInTheirColumnWrapAndPage) {
    // The three numbers are the item count, the items per column and the columns per page. Items
    // run down a column first, so with 7 per column item 16 is column 2, row 2.
    constexpr SearchGridShape kSpirits{35, 7, 5};
    constexpr SearchGridShape kShortLast{33, 7, 5};  // last column: items 28..32
    constexpr SearchGridShape kPaged{20, 3, 3};      // pages of 9: 0..8, 9..17, 18..19
    constexpr SearchGridShape kShortSecond{10, 3, 3};
    using Move = SearchGridMove (*)(const SearchGridShape&, int32_t);
    struct Case {
        const char* name;
        Move move;
        SearchGridShape shape;
        int32_t from;
        int32_t to;
        bool moved;
    };
    // Left and right keep the row: from item 2, left wraps to column 4, row 2, which is 4 * 7 + 2
    // = 30. With 33 items, left from 6 would reach 34, which does not exist, so the move lands one
    // column earlier on 27. Page moves add or take 9 and stop at the last item: 12 + 9 = 21
    // becomes 19. Left and right wrap in the shapes with a single page, while the paged shape
    // stops at both ends.
    const Case cases[] = {
        {"up on a column's first item goes to its last", SearchGridUp, kSpirits, 7, 13, true},
        {"up", SearchGridUp, kSpirits, 9, 8, true},
        {"down on the last item goes to the first", SearchGridDown, kSpirits, 13, 7, true},
        {"down in the short last column", SearchGridDown, kShortLast, 32, 28, true},
        {"up in the short last column", SearchGridUp, kShortLast, 28, 32, true},
        {"left from the first column to the last", SearchGridLeft, kSpirits, 2, 30, true},
        {"left to the column before a shorter last one", SearchGridLeft, kShortLast, 6, 27, true},
        {"left", SearchGridLeft, kSpirits, 16, 9, true},
        {"left before the first column with pages stays", SearchGridLeft, kPaged, 1, 1, false},
        {"left across pages", SearchGridLeft, kPaged, 10, 7, true},
        {"right past the end wraps to the first column", SearchGridRight, kSpirits, 30, 2, true},
        {"right across pages", SearchGridRight, kPaged, 8, 11, true},
        {"right past the end of the last page stays", SearchGridRight, kPaged, 19, 19, false},
        {"right into a second page shorter than a column", SearchGridRight, kShortSecond, 7, 9, true},
        {"next page", SearchGridNextPage, kPaged, 2, 11, true},
        {"next page to the last item of a partial page", SearchGridNextPage, kPaged, 12, 19, true},
        {"next page on the last page stays", SearchGridNextPage, kPaged, 19, 19, false},
        {"previous page", SearchGridPrevPage, kPaged, 11, 2, true},
        {"previous page on the first page stays", SearchGridPrevPage, kPaged, 5, 5, false},
    };
    for (const Case& c : cases) {
        const SearchGridMove m = c.move(c.shape, c.from);
        EXPECT_EQ(m.item, c.to) << c.name;
        EXPECT_EQ(m.moved, c.moved) << c.name;
    }
    // The count rounds up: 20 items on pages of 3 * 3 make two full pages and one of two items,
    // and 35 items fill a single page of 7 * 5 exactly.
    EXPECT_EQ(SearchGridPageCount(kPaged), 3);
    EXPECT_EQ(SearchGridPageCount(kSpirits), 1);
}

TEST(SearchItemsTest, ItemPositionsAndCategoryRows) {
    // Lookups read the working copies, which outlive a test, so they are put back to the constants
    // before positions are compared.
    CopySearchKeyLists();
    struct Case {
        int32_t category;
        int32_t id;
        int32_t index;
    };
    // An id that is not in the category's list and a category outside 0..2 both give -1. Ability
    // 19 gives -1 here because it enters the list only as a replacement for 18, after a refill.
    const Case cases[] = {
        {0, 8, 0}, {0, 35, 34}, {0, 1, 9}, {0, 36, -1}, {1, 44, 43}, {1, 27, 5},
        {2, 31, 0}, {2, 33, 35}, {2, 19, -1}, {3, 1, -1}, {-1, 8, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(FindSearchItemIndex(c.category, c.id), c.index) << c.category << "/" << c.id;
    ASSERT_NE(FindSearchCategoryRow(2), nullptr);
    EXPECT_STREQ(FindSearchCategoryRow(2)->resultLayout, "KZFK_Kensaku_Sho_Nouryku");
    // The skill grid has exactly as many cells as the list has skills, so it needs no second page.
    EXPECT_EQ(FindSearchCategoryRow(1)->itemsPerColumn * FindSearchCategoryRow(1)->columns, 44);
    EXPECT_EQ(FindSearchCategoryRow(3), nullptr);
    EXPECT_EQ(FindSearchCategoryRow(-1), nullptr);
}

// Three demo units are stripped of everything the search can match, so a test finds only what it
// grants itself. The vector and the list hold the same units in the same order, which lets a test
// name a unit by index and still check list order.
class SearchUnitsTest : public testing::Test {
protected:
    void SetUp() override {
        for (size_t i : {size_t{0}, size_t{3}, size_t{5}}) {
            const contentkit::DemoRosterUnit& member = contentkit::kDemoRoster[i];
            Coordinator* unit = world.MakeUnit(member.robotId, member.pilotId);
            ASSERT_NE(unit, nullptr);
            ASSERT_NE(unit->pilot, nullptr);
            ASSERT_NE(unit->robot, nullptr);
            PilotData& pilot = *unit->pilot->data;
            // The demo pilots and robots come with spirits, skills, abilities and parts of their
            // own; any of them left in place could turn up as an extra match.
            pilot.learnedSpiritMask = 0;
            for (SpiritSlot& slot : pilot.spirits) slot.kind = 0;
            for (SkillEntry& skill : pilot.effectiveSkills) skill = SkillEntry{};
            RobotAbilityBits& bits = unit->robot->data->abilityBits;
            // The reset clears the whole set, so the derived bit has to be set after it; in the
            // other order it would be lost.
            bits = RobotAbilityBits{};
            bits.Set(kRobotAbilityDerivedBit, true);
            for (PartSlot& slot : unit->robot->data->parts) slot = PartSlot{};
            units.push_back(unit);
            list.Append(unit);
        }
    }
    void TearDown() override {
        list.Clear();
        // The item lists are shared state, so a replacement made by one test would otherwise shift
        // the positions seen by the next.
        CopySearchKeyLists();
    }
    // Gives the robot ability n through its position (ability 4 is position 7, abilities 19..21 positions 43..45).
    void GiveAbility(size_t unit, int32_t n) {
        // The tests pass only 4 and 19..21. Check the position before passing another ability,
        // since 4 already falls outside 24 + n.
        units[unit]->robot->data->abilityBits.Set(n == 4 ? 7 : 24 + n, true);
    }
    // Takes the first table row of the group, which is enough because the search matches skills by
    // group and not by id. A group without a row gives 0.
    static uint8_t SkillOfGroup(int32_t group) {
        for (const SkillLevelRow& row : SkillLevelTable) {
            if (row.group == group) return static_cast<uint8_t>(row.id);
        }
        return 0;
    }
    // Runs the real search and copies the hits into a vector in the order they were appended, so
    // that the expectations compare order as well as content.
    std::vector<Coordinator*> Found(int32_t category, int32_t id) {
        CoordinatorListMng out;
        SearchUnits(out, list, category, id);
        std::vector<Coordinator*> found;
        out.ForEachInPlace([&](Coordinator* unit) {
            found.push_back(unit);
            // Returning false keeps the walk going; a test that expects two hits relies on it.
            return false;
        });
        out.Clear();
        return found;
    }

    testsupport::World world;
    std::vector<Coordinator*> units;
    CoordinatorListMng list;
};

TEST_F(SearchUnitsTest, TheFirstReplacementPairSomeUnitHasWinsAndARefillRestoresTheConstants) {
    const int32_t place = FindSearchItemIndex(kSearchAbilities, 18);
    ASSERT_EQ(place, 22);
    RefillSearchItemIds(&list, &list);
    EXPECT_EQ(GetSearchItemIds(kSearchAbilities)[22], 18);  // nobody has 19..21
    // The later pair goes to unit 2 and the earlier one to unit 1, and both are present at the
    // refill, so the table has to decide which one wins.
    GiveAbility(2, 21);
    GiveAbility(1, 20);
    RefillSearchItemIds(&list, &list);
    EXPECT_EQ(GetSearchItemIds(kSearchAbilities)[22], 20);  // pair (18, 20) comes before (18, 21)
    // The replaced id is gone from the working copy, so a lookup of 18 fails until the list is
    // restored.
    EXPECT_EQ(FindSearchItemIndex(kSearchAbilities, 18), -1);
    // The position holds 20 by now. 19 can get there only if the refill starts again from 18, as
    // the pairs name 18 as the id to replace.
    GiveAbility(0, 19);
    RefillSearchItemIds(&list, &list);
    EXPECT_EQ(GetSearchItemIds(kSearchAbilities)[22], 19);
    // The units still have their abilities here: copying the constants looks at no unit, unlike
    // the refill.
    CopySearchKeyLists();
    EXPECT_EQ(GetSearchItemIds(kSearchAbilities)[22], 18);
}

TEST_F(SearchUnitsTest, MatchingPerCategoryInListOrderAndTheItemStates) {
    // Spirit 8 in slot 2 of units 0 and 2, but unit 2's slot is not enabled; spirit 6 on unit 1.
    units[0]->pilot->data->spirits[2].kind = 8;
    // Bit n of the mask enables slot n: 0x4 is slot 2, 0x20 is slot 5, and 0x3 covers slots 0 and
    // 1 only, which leaves unit 2's slot 2 out.
    units[0]->pilot->data->learnedSpiritMask = 0x4;
    units[2]->pilot->data->spirits[2].kind = 8;
    units[2]->pilot->data->learnedSpiritMask = 0x3;
    units[1]->pilot->data->spirits[5].kind = 6;
    units[1]->pilot->data->learnedSpiritMask = 0x20;
    // Skill group 2 on units 2 and 0, behind another skill on unit 0.
    units[0]->pilot->data->effectiveSkills[0].id = SkillOfGroup(1);
    units[0]->pilot->data->effectiveSkills[1].id = SkillOfGroup(2);
    units[2]->pilot->data->effectiveSkills[0].id = SkillOfGroup(2);
    GiveAbility(1, 4);

    EXPECT_EQ(Found(kSearchSpirits, 8), std::vector<Coordinator*>{units[0]});
    EXPECT_EQ(Found(kSearchSpirits, 6), std::vector<Coordinator*>{units[1]});
    EXPECT_TRUE(Found(kSearchSpirits, 7).empty());
    EXPECT_EQ(Found(kSearchSkills, 2), (std::vector<Coordinator*>{units[0], units[2]}));
    EXPECT_TRUE(Found(kSearchSkills, 3).empty());
    EXPECT_EQ(Found(kSearchAbilities, 4), std::vector<Coordinator*>{units[1]});
    EXPECT_TRUE(Found(kSearchAbilities, 5).empty());

    CopySearchKeyLists();
    SearchItemFlags flags{};
    BuildSearchItemFlags(kSearchSpirits, list, list, flags);
    // The mask takes the state together with bits 10..13, so one comparison checks both. For
    // spirit 7 the code 6 is expected as 6 << 10 = 0x1800, which lies inside 0x3C00.
    EXPECT_EQ(flags[0] & (kSearchItemStateMask | 0x3C00), 0);  // spirit 8: available, code 0
    EXPECT_EQ(flags[1] & (kSearchItemStateMask | 0x3C00), 0);  // spirit 6
    EXPECT_EQ(flags[2] & (kSearchItemStateMask | 0x3C00), kSearchItemUnavailable | 6 << 10);  // spirit 7
    BuildSearchItemFlags(kSearchSkills, list, list, flags);
    EXPECT_EQ(flags[0] & kSearchItemStateMask, 0);                       // group 1
    EXPECT_EQ(flags[1] & kSearchItemStateMask, 0);                       // group 2
    EXPECT_EQ(flags[2] & kSearchItemStateMask, kSearchItemUnavailable);  // group 3
    EXPECT_EQ(flags[44], 0);                                             // past the list
    CoordinatorListMng none;
    // The ordinary unit list is empty, so ability 4 can come out available only through the second
    // list.
    BuildSearchItemFlags(kSearchAbilities, none, list, flags);  // abilities look at their own list
    EXPECT_EQ(flags[3] & kSearchItemStateMask, 0);              // ability 4
    EXPECT_EQ(flags[4] & kSearchItemStateMask, kSearchItemUnavailable);
}

// A skill result's row shows the level of the searched group (skill id 1 belongs to group 2, so a lookup of the group
// number as a skill id shows the wrong group); groups 1 and 4 show the level and the pilot's own support count,
// both capped at 9.
TEST_F(SearchUnitsTest, SkillRowsShowTheSearchedGroupsLevelAndForGroups1And4TheCappedSupportCount) {
    PilotData& pilot = *units[0]->pilot->data;
    // The third value of an entry is the level. The groups are stored out of order and one level
    // is above 9, so both the lookup by group and the cap are exercised.
    pilot.effectiveSkills[0] = SkillEntry{SkillOfGroup(2), 0, 2, 0};
    pilot.effectiveSkills[1] = SkillEntry{SkillOfGroup(1), 0, 12, 0};
    pilot.effectiveSkills[2] = SkillEntry{SkillOfGroup(4), 0, 3, 0};
    pilot.supportAttackCount = 4;
    pilot.supportDefenceCount = 11;
    struct Case {
        int32_t group, level, own;
        bool paired;
    };
    // Group 1 has level 12, shown as 9, with the attack count 4; group 4 has level 3 with the
    // defence count 11, shown as 9. Group 2 has no count of its own, and group 3, which the pilot
    // lacks, gives zeros.
    for (const Case& c : {Case{2, 2, 0, false}, Case{1, 9, 4, true}, Case{4, 3, 9, true}, Case{3, 0, 0, false}}) {
        const SearchSkillRowValues values = GetSearchSkillRowValues(units[0], c.group);
        EXPECT_EQ(values.level, c.level) << "group " << c.group;
        EXPECT_EQ(values.own, c.own) << "group " << c.group;
        EXPECT_EQ(values.paired, c.paired) << "group " << c.group;
    }
    // A row without a unit is allowed and shows level 0.
    EXPECT_EQ(GetSearchSkillRowValues(nullptr, 1).level, 0);
}

TEST_F(SearchUnitsTest, TheGridIgnoresCancelFor14FramesSearchesOnOkAndSwitchesCategories) {
    using scenetest::Press;
    using scenetest::Sounds;
    units[1]->pilot->data->spirits[0].kind = 6;  // item 1 of the spirit grid
    units[1]->pilot->data->learnedSpiritMask = 0x1;
    CoordinatorListMng results;
    SearchGridSession session;
    // The session only points to the lists, so they have to outlive it; all three are set before
    // the grid starts.
    session.units = &list;
    session.abilityUnits = &list;
    session.results = &results;
    StartSearchGrid(session, kSearchSpirits);
    GetMouseState().Reset();
    // Reading the sounds also empties the record, so this call drops whatever came before and each
    // later check sees only the sounds since the last one.
    Sounds();
    // One frame is a press, one step of the grid and a release. Without the release the action
    // would still be held in the next step.
    const auto frame = [&](int action) {
        Press(action);
        const int32_t result = StepSearchGrid(session);
        Press(-1);
        return result;
    };
    for (int i = 0; i < 14; ++i) EXPECT_EQ(frame(kActionCancel), kSearchGridContinue) << i;
    EXPECT_TRUE(Sounds().empty());

    // Up on the column's first item goes to its last; Ok on an item nobody has is refused.
    frame(kActionUp);
    // The cursor starts on item 0 and a column has 7 items, so up wraps to 6. Sound 5 is the move
    // and 6 the refusal of the Ok that follows.
    EXPECT_EQ(session.currentItem[0], 6);
    frame(kActionOk);
    EXPECT_EQ(Sounds(), (std::vector<int>{5, 6}));
    frame(kActionDown);
    EXPECT_EQ(Sounds(), std::vector<int>{5});
    // The down before this one wrapped from 6 to 0; this one reaches item 1, the spirit that unit
    // 1 was given.
    frame(kActionDown);
    EXPECT_EQ(CurrentSearchItemId(session), 6);
    EXPECT_EQ(frame(kActionOk), kSearchGridShowResults);
    EXPECT_EQ(results.Count(), 1);
    EXPECT_EQ(results.First(), units[1]);
    EXPECT_EQ(Sounds(), (std::vector<int>{5, 18}));

    // Categories wrap and keep their current item.
    frame(kActionPrevious);
    // Previous wraps from category 0 to 2. Right then moves by a column of 12 items, from 0 to 12,
    // and that place is still there after the category has been left.
    EXPECT_EQ(session.category, kSearchAbilities);
    EXPECT_EQ(session.currentItem[2], 0);
    frame(kActionRight);
    frame(kActionNext);
    EXPECT_EQ(session.category, kSearchSpirits);
    EXPECT_EQ(session.currentItem[0], 1);
    frame(kActionNext);
    EXPECT_EQ(session.currentItem[2], 12);
    EXPECT_EQ(session.currentItem[1], 0);

    // The pointer over the skill grid: column 1, row 2 is item 13; a click on the ability tab switches back.
    MouseState& mouse = GetMouseState();
    // The layout runs from -1 to 1, so adding 1 and multiplying by 960 or 540 gives pixels on a
    // 1920 by 1080 screen. 0.469 is one column, 0.095 one row, and 0.01 moves the point inside the
    // item's box. With 11 items per column, column 1, row 2 is 11 + 2 = 13.
    mouse.posX = static_cast<int32_t>((-0.92f + 0.469f + 0.01f + 1.0f) * 960.0f);
    mouse.posY = static_cast<int32_t>((-0.65f + 0.095f * 2 + 0.01f + 1.0f) * 540.0f);
    mouse.moved = 1;
    Sounds();
    frame(-1);
    EXPECT_EQ(session.currentItem[1], 13);
    EXPECT_EQ(Sounds(), std::vector<int>{5});
    // The click comes without a pointer move, so the tab has to react to the position and the
    // button alone.
    mouse.moved = 0;
    mouse.posX = static_cast<int32_t>((0.4f + 1.0f) * 960.0f);
    mouse.posY = static_cast<int32_t>((-0.9f + 1.0f) * 540.0f);
    mouse.buttonsClicked = 1;
    frame(-1);
    // The state is shared, so the click is cleared before the next frame; otherwise it would count
    // again there.
    mouse.Reset();
    EXPECT_EQ(session.category, kSearchAbilities);

    // Cancel closes after the delay.
    EXPECT_EQ(frame(kActionCancel), kSearchGridClosedInIntermission);
    results.Clear();
}

TEST(SearchResultsTest, SortRowsHandTheSearchedIdToTheMarkedKeys) {
    const SearchListDefinition* spirits = FindSearchListDefinition("KZFK_Kensaku_Sho_Seisin");
    const SearchListDefinition* skills = FindSearchListDefinition("KZFK_Kensaku_Sho_Skill");
    const SearchListDefinition* abilities = FindSearchListDefinition("KZFK_Kensaku_Sho_Nouryku");
    ASSERT_NE(spirits, nullptr);
    ASSERT_NE(skills, nullptr);
    ASSERT_NE(abilities, nullptr);
    // This is the layout of a grid, not of a result list, so it has no list definition.
    EXPECT_EQ(FindSearchListDefinition("KZFK_Kensaku_Kou_Seisin"), nullptr);
    struct Case {
        const SearchListDefinition* definition;
        int32_t kind;
        int32_t row;
        int32_t id;
        int32_t key;
        int32_t argument;
    };
    // Each case is definition, category, row and searched id, then the expected key and argument;
    // -1 means the key gets no id. Key 59 takes the id in the spirit list but not in the skill
    // list, so the mark belongs to the definition's row and not to the key. Row 3 of the skill
    // list depends on the group: 1 gives key 38, 4 gives 39, and group 2 gives 54.
    const Case cases[] = {
        {spirits, 0, 0, 8, 62, -1},   {spirits, 0, 2, 8, 52, 8},    {spirits, 0, 5, 8, 59, 8},
        {spirits, 0, 9, 8, 59, 8},    {spirits, 0, 3, 8, 29, -1},   {skills, 1, 3, 2, 54, 2},
        {skills, 1, 3, 1, 38, 1},     {skills, 1, 3, 4, 39, 4},     {skills, 1, 2, 4, 26, -1},
        {skills, 1, 5, 2, 59, -1},    {abilities, 2, 0, 18, 63, -1}, {abilities, 2, 3, 18, 26, -1},
    };
    for (const Case& c : cases) {
        const SearchSortKey key = GetSearchSortKey(*c.definition, c.kind, c.row, c.id);
        EXPECT_EQ(key.key, c.key) << c.definition->layoutKey << " row " << c.row << " id " << c.id;
        EXPECT_EQ(key.argument, c.argument) << c.definition->layoutKey << " row " << c.row << " id " << c.id;
    }
    EXPECT_EQ(spirits->listId, 16);
    EXPECT_EQ(abilities->secondaryKey, 59);
    // The first argument picks the set of key helps, with 1 giving the ones that end in _IM; the
    // second is the category.
    EXPECT_STREQ(GetSearchResultHelpKey(0, 0), "KHKW_SEARCH_RSLT_SP");
    EXPECT_STREQ(GetSearchResultHelpKey(0, 2), "KHKW_SEARCH_RSLT_ETC");
    EXPECT_STREQ(GetSearchResultHelpKey(1, 1), "KHKW_SEARCH_RSLT_SKILL_IM");
    EXPECT_STREQ(GetSearchResultHelpKey(1, 2), "KHKW_SEARCH_RSLT_ETC_IM");
}

TEST_F(SearchUnitsTest, StepsTheSearchedItemToTheNextWithResultsSkippingUnavailableItems) {
    // Spirit 8 is item 0, spirit 4 item 5 of the grid.
    units[0]->pilot->data->spirits[0].kind = 8;
    units[0]->pilot->data->learnedSpiritMask = 0x1;
    units[2]->pilot->data->spirits[3].kind = 4;
    units[2]->pilot->data->learnedSpiritMask = 0x8;
    CopySearchKeyLists();
    CoordinatorListMng results;
    SearchItemFlags flags{};  // every item available: those without results are skipped by the search
    // The step passes items 1..4, which find nobody, and stops at 5. Backwards from 0 it wraps to
    // 34 and comes down to the same item 5.
    EXPECT_EQ(StepSearchedItem(kSearchSpirits, flags, 35, 0, 1, list, results), 5);
    EXPECT_EQ(results.First(), units[2]);
    EXPECT_EQ(StepSearchedItem(kSearchSpirits, flags, 35, 0, -1, list, results), 5);
    EXPECT_EQ(StepSearchedItem(kSearchSpirits, flags, 35, 5, 1, list, results), 0);  // wraps
    EXPECT_EQ(results.First(), units[0]);
    // Item 5 still has a unit that matches, but its flag now keeps it out, so no other item is
    // left and the step gives -1. The results must then belong to the item it started from,
    // because the list on screen stays on that item.
    flags[5] = kSearchItemUnavailable;
    EXPECT_EQ(StepSearchedItem(kSearchSpirits, flags, 35, 0, 1, list, results), -1);
    EXPECT_EQ(results.Count(), 1);  // the item's own results again
    EXPECT_EQ(results.First(), units[0]);
    results.Clear();
}

}  // namespace
