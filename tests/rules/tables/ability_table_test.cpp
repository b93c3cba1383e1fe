/*
 * Checks the ability table as a keyed store: that the index built from it covers the entries
 * completely, that lookups by local number and by id agree with table positions, and that ids,
 * text keys and level links follow a fixed pattern. Entries lie in the table as one blank entry,
 * then skills, pilot abilities and robot abilities. Lookups depend on the index, so the fixture
 * builds it before each test; the remaining checks read the table directly.
 */
#include "rules/tables/ability_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

class AbilityTableTest : public ::testing::Test {
protected:
    // Runs again for each test, so building the index repeatedly in one process has to give the
    // same result.
    void SetUp() override { BuildAbilityIndex(); }
};

TEST_F(AbilityTableTest, IndexResolvesToTheFourCategoryRanges) {
    // Each real category spans one index position more than it has entries: 127 for 126 skills,
    // 192 for 191 pilot abilities and 108 for 107 robot abilities. Of these 427 positions 424 lead
    // to entries, the number expected below.
    const AbilityCategoryRange expected[] = {{0, 0}, {0, 127}, {127, 319}, {319, 427}};
    for (int c = 0; c < kAbilityCategoryCount; ++c) {
        EXPECT_EQ(AbilityCategoryRanges[static_cast<size_t>(c)].first, expected[c].first) << c;
        EXPECT_EQ(AbilityCategoryRanges[static_cast<size_t>(c)].last, expected[c].last) << c;
    }
    // Every non-separator finds exactly one table entry, and every non-empty table entry is reached once.
    std::set<const AbilityEntry*> reached;
    for (const AbilityIndexEntry& slot : AbilityIndex) {
        if (slot.category == kAbilityNone) continue;
        ASSERT_NE(slot.entry, nullptr) << slot.category << " " << slot.id;
        // The insert reports false for an entry already in the set, so two slots leading to the
        // same entry fail here.
        EXPECT_TRUE(reached.insert(slot.entry).second);
    }
    EXPECT_EQ(reached.size(), 424u);
    EXPECT_EQ(reached.count(&AbilityTable[0]), 0u);
}

TEST_F(AbilityTableTest, LookupByLocalNumberHonoursEachCategoryRange) {
    struct Case {
        int32_t category;
        int32_t number;
        int32_t tablePosition;  // -1: none
    };
    // Pilot number n sits at position 126 + n and robot number n at 317 + n. The first number past
    // a range must give null and not run into the next category: pilot 192 would otherwise land on
    // position 318, which is robot 1. Zero, negative numbers and unknown categories give null as
    // well.
    const Case cases[] = {
        {kAbilitySkill, 1, 1},     {kAbilitySkill, 126, 126},  {kAbilitySkill, 127, -1}, {kAbilitySkill, 0, -1},
        {kAbilityPilot, 1, 127},   {kAbilityPilot, 191, 317},  {kAbilityPilot, 192, -1}, {kAbilityPilot, 0, -1},
        {kAbilityRobot, 1, 318},   {kAbilityRobot, 107, 424},  {kAbilityRobot, 108, -1}, {kAbilityRobot, -1, -1},
        {kAbilityNone, 1, -1},     {4, 1, -1},
    };
    for (const Case& c : cases) {
        const AbilityEntry* entry = LookUpAbility(c.category, c.number);
        if (c.tablePosition < 0) {
            EXPECT_EQ(entry, nullptr) << c.category << "/" << c.number;
        } else {
            EXPECT_EQ(entry, &AbilityTable[static_cast<size_t>(c.tablePosition)]) << c.category << "/" << c.number;
        }
    }
}

TEST_F(AbilityTableTest, EntriesCarryTheirKeysIdsAndLevelLinks) {
    // The empty entry and every skill: five blank keys.
    for (int p = 0; p <= kSkillCount; ++p) {
        for (const auto& key : AbilityTable[static_cast<size_t>(p)].textKeys.keys) EXPECT_STREQ(key, "Com_Blank") << p;
    }
    std::set<std::string> names;
    for (int p = 1; p < kAbilityTableSize; ++p) {
        const AbilityEntry& entry = AbilityTable[static_cast<size_t>(p)];
        EXPECT_GE(entry.clauseCount, 1) << p;
        ASSERT_NE(entry.clauses, nullptr) << p;
        if (entry.category == kAbilitySkill) {
            // For skills the id is the table position, which lets other code index the table by
            // skill id.
            EXPECT_EQ(entry.id, p);
            // In these two runs each skill names the one before it, so 56 links to 55 and 49 to
            // 48. Skill 48 lies outside the run and has link 0, which ends the chain.
            const bool chained = (p >= 49 && p <= 56) || (p >= 73 && p <= 80);
            EXPECT_EQ(entry.previousLevelId, chained ? p - 1 : 0) << p;
            continue;
        }
        EXPECT_EQ(entry.previousLevelId, 0);
        EXPECT_EQ(entry.id % 16, 0);
        if (entry.category == kAbilityPilot) {
            EXPECT_TRUE(entry.id >= 33168 && entry.id <= 52112) << entry.id;
            EXPECT_EQ(std::strncmp(entry.textKeys.keys[3], "ABTEXT_", 7), 0);
        } else {
            EXPECT_TRUE(entry.id >= 768 && entry.id <= 13168) << entry.id;
            EXPECT_EQ(std::strncmp(entry.textKeys.keys[3], "CBTEXT_", 7), 0);
        }
        EXPECT_STREQ(entry.textKeys.keys[0], "Com_Bar7");
        EXPECT_STREQ(entry.textKeys.keys[1], "Com_Q7");
        EXPECT_STREQ(entry.textKeys.keys[2], "Com_Blank");
        EXPECT_STREQ(entry.textKeys.keys[4], "Com_Blank");
        // The fourth key is the only one that differs between these entries, so a repeated one
        // would give two abilities the same text. The final size is 191 + 107 = 298.
        EXPECT_TRUE(names.insert(entry.textKeys.keys[3]).second) << entry.textKeys.keys[3];
    }
    EXPECT_EQ(names.size(), 298u);
}

TEST_F(AbilityTableTest, TellingIdsSitAtTheirLocalNumbersAndNumbersAreFoundById) {
    EXPECT_EQ(LookUpAbility(kAbilityPilot, 1)->id, 42864);
    EXPECT_EQ(LookUpAbility(kAbilityPilot, 185)->id, 51504);
    EXPECT_EQ(LookUpAbility(kAbilityRobot, 3)->id, 768);
    EXPECT_EQ(LookUpAbility(kAbilityRobot, 94)->id, 12464);
    EXPECT_EQ(FindAbilityNumber(kAbilityPilot, 50784), 166);
    EXPECT_EQ(FindAbilityNumber(kAbilityRobot, 9184), 5);
    EXPECT_EQ(FindAbilityNumber(kAbilitySkill, 56), 56);
    // This id belongs to a pilot ability, so searching the robots finds nothing. The answer 0 is
    // unambiguous because local numbers start at 1.
    EXPECT_EQ(FindAbilityNumber(kAbilityRobot, 42864), 0);
    EXPECT_EQ(FindAbilityNumber(kAbilityNone, 0), 0);
}

TEST_F(AbilityTableTest, ClauseCountsOfTheSkills) {
    int counts[8] = {};
    for (int id = 1; id <= kSkillCount; ++id) {
        const int n = AbilityTable[static_cast<size_t>(id)].clauseCount;
        // Guards the array index on the next line. The four expected counts add up to 126, so no
        // skill has any other number of clauses.
        ASSERT_LT(n, 8);
        ++counts[n];
    }
    EXPECT_EQ(counts[1], 122);
    EXPECT_EQ(counts[2], 1);
    EXPECT_EQ(counts[3], 2);
    EXPECT_EQ(counts[7], 1);
    // Skills 22..31 share the one empty clause.
    for (int id = 22; id <= 31; ++id) EXPECT_EQ(AbilityTable[static_cast<size_t>(id)].clauses, &kEmptyEffectClause);
}

}  // namespace
