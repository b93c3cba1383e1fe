/*
 * Checks the table that arranges skills into groups of levels, together with the text keys
 * attached to rows and groups. Skill ids lead to rows, rows carry a group and a level, and groups
 * can be counted or asked for their own key block; row 0 serves as the answer for skills without a
 * row. The last test covers the key blocks themselves, whose fixed-size strings are filled, copied
 * and cut to length.
 */
#include "rules/tables/skill_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "rules/tables/ability_table.h"
#include "rules/tables/text_keys.h"

namespace {

TEST(SkillTablesTest, RowsByIdAndLevelsByGroup) {
    EXPECT_EQ(FindSkillLevelRowIndex(56), 27);
    EXPECT_EQ(FindSkillLevelRow(56).group, 9);
    EXPECT_EQ(FindSkillLevelRow(56).level, 9);
    // Skill 22 has no row, so the search yields row 0 and its placeholder keys instead of a
    // failure.
    EXPECT_EQ(FindSkillLevelRowIndex(22), 0);
    EXPECT_STREQ(FindSkillLevelRow(22).textKeys.keys[4], "Com_Bar7");
    EXPECT_EQ(SkillLevelTable[116].id, 125);
    EXPECT_EQ(SkillLevelTable[116].group, 49);
    EXPECT_EQ(SkillLevelTable[116].level, 4);

    struct Case {
        int32_t group;
        int32_t levels;
    };
    // Groups run from 1 to 49; the numbers just outside, and a negative one, have no levels and
    // must not be an error.
    const Case cases[] = {{9, 9}, {2, 1}, {49, 4}, {21, 9}, {10, 2}, {0, 0}, {50, 0}, {-1, 0}};
    for (const Case& c : cases) EXPECT_EQ(CountSkillLevels(c.group), c.levels) << c.group;
    EXPECT_EQ(GroupOfSkillId(87), 29);
    EXPECT_EQ(GroupOfSkillId(31), 0);
}

TEST(SkillTablesTest, RowsAreGroupedWithLevelsWithoutGaps) {
    // Starting from group 0 and level 0 forces row 1 to be group 1, level 1, so the first row
    // needs no special case.
    int32_t previousGroup = 0;
    int32_t previousLevel = 0;
    int levelCounts[10] = {};
    for (int row = 1; row < kSkillLevelRowCount; ++row) {
        const SkillLevelRow& r = SkillLevelTable[static_cast<size_t>(row)];
        if (r.group != previousGroup) {
            // Groups must follow one another without a gap and begin at level 1. A row inserted
            // out of order breaks this or the level check in the other branch.
            EXPECT_EQ(r.group, previousGroup + 1) << row;
            EXPECT_EQ(r.level, 1) << row;
        } else {
            EXPECT_EQ(r.level, previousLevel + 1) << row;
        }
        // Every row's skill exists in the ability table with the same id.
        EXPECT_EQ(AbilityTable[static_cast<size_t>(r.id)].id, r.id);
        previousGroup = r.group;
        previousLevel = r.level;
    }
    // The index is the number of levels, so the ten slots hold groups of up to nine levels. The
    // expected counts cover 32 + 2 + 5 + 5 + 5 = 49 groups and 32 + 4 + 15 + 20 + 45 = 116 rows,
    // which with row 0 makes 117.
    for (int g = 1; g <= 49; ++g) ++levelCounts[CountSkillLevels(g)];
    EXPECT_EQ(levelCounts[1], 32);
    EXPECT_EQ(levelCounts[2], 2);
    EXPECT_EQ(levelCounts[3], 5);
    EXPECT_EQ(levelCounts[4], 5);
    EXPECT_EQ(levelCounts[9], 5);
}

TEST(SkillTablesTest, KeyPatternsOfRowsAndGroupSets) {
    // Multi-level group with level suffixes on every key.
    const SkillLevelRow& guard2 = FindSkillLevelRow(65);
    EXPECT_STREQ(guard2.textKeys.keys[0], "SklName_GuardLv2");
    EXPECT_STREQ(guard2.textKeys.keys[2], "SklPrgText_GuardLv2");
    EXPECT_STREQ(guard2.textKeys.keys[4], "SklText_GuardLv2");
    // Multi-level group with the suffix on the name only.
    const SkillLevelRow& tenacity9 = FindSkillLevelRow(56);
    EXPECT_STREQ(tenacity9.textKeys.keys[0], "SklName_TenacityLv9");
    EXPECT_STREQ(tenacity9.textKeys.keys[3], "SklGrpText_Tenacity");
    // Single level: no suffix.
    EXPECT_STREQ(FindSkillLevelRow(43).textKeys.keys[0], "SklName_WillUpAtk");

    // A group's block takes its name and text from the level 1 row, which is why these two keys
    // end in Lv1 while the group and program keys have no suffix.
    const TextKeyBlock* fight = GetSkillGroupKeys(5);
    ASSERT_NE(fight, nullptr);
    EXPECT_STREQ(fight->keys[0], "SklName_FightSprLv1");
    EXPECT_STREQ(fight->keys[1], "SklGrpName_FightSpr");
    EXPECT_STREQ(fight->keys[2], "SklPrgText_FightSpr");
    EXPECT_STREQ(fight->keys[3], "SklGrpText_FightSpr");
    EXPECT_STREQ(fight->keys[4], "SklText_FightSprLv1");
    EXPECT_STREQ(GetSkillGroupKeys(0)->keys[1], "Com_Bar11");
    // Numbers 50 to 59 lie beyond the 49 groups with levels but still have key blocks; 60 is the
    // first number to give null.
    EXPECT_STREQ(GetSkillGroupKeys(50)->keys[0], "SklGrpName_Mel");
    EXPECT_STREQ(GetSkillGroupKeys(59)->keys[4], "SklPrgText_Spc");
    EXPECT_EQ(GetSkillGroupKeys(60), nullptr);
}

TEST(TextKeysTest, BlocksAreBlankFilledAndBounded) {
    TextKeyBlock block;
    // Null arguments become "Com_Blank". The third key has 40 characters and is cut to 31, leaving
    // room for the terminator in a 32-byte key.
    SetTextKeys(&block, "A", nullptr, "0123456789012345678901234567890123456789", nullptr, "E");
    EXPECT_STREQ(block.keys[0], "A");
    EXPECT_STREQ(block.keys[1], "Com_Blank");
    EXPECT_EQ(std::string(block.keys[2]), std::string("0123456789012345678901234567890"));
    EXPECT_STREQ(block.keys[4], "E");

    TextKeyBlock copy;
    EXPECT_EQ(CopyTextKeys(&copy, &block), 0);
    EXPECT_STREQ(copy.keys[4], "E");
    // A null source gives an error and also empties the destination, so the keys copied before do
    // not survive a failed copy.
    EXPECT_EQ(CopyTextKeys(&copy, nullptr), kTextKeysInvalidArgument);
    EXPECT_STREQ(copy.keys[0], "");
    EXPECT_STREQ(InitBlankTextKeys(&copy)->keys[3], "Com_Blank");
}

}  // namespace
