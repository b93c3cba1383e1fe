/*
 * Pins the clause data of the ability table, so that an accidental edit to a record shows up as a
 * failed count, rule or text. Totals and histograms per category catch added, lost or retyped
 * records, field rules catch inconsistent ones, and a selection of entries is rendered to text and
 * compared exactly. The counting tests walk the table directly, while the rendered entries are
 * fetched by category and local number through the index. When the data is changed on purpose, the
 * totals, the histograms and the affected texts have to be updated together.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "rules/tables/ability_table.h"

namespace {

// Walks the entries of one category of the table (shared arrays counted for every entry that uses them).
template <class Visit>
void ForEachEntry(int32_t category, Visit&& visit) {
    // Reads the table itself, so the index need not be built first. The visitor receives a
    // reference to the table's own entry, which keeps pointer comparisons inside it meaningful.
    for (const AbilityEntry& entry : AbilityTable) {
        if (entry.category == category) visit(entry);
    }
}

// The plain numbers are totals over one category. The maps are histograms from a value, such as a
// clause count or an effect type, to how often it occurs; a value that never occurs has no key, so
// comparing whole maps also catches unexpected values.
struct CategoryCounts {
    int entries = 0, clauses = 0, empty = 0, withoutConditions = 0, conditions = 0, effects = 0;
    std::map<int, int> clausesPerEntry, conditionKinds, effectTypes, conditionsPerClause, effectsPerClause;
};

// Gathers the totals and histograms in one walk and also checks the link between counts and
// pointers on the way. A clause array used by two entries is therefore counted twice.
CategoryCounts Count(int32_t category) {
    CategoryCounts c;
    ForEachEntry(category, [&](const AbilityEntry& entry) {
        ++c.entries;
        ++c.clausesPerEntry[entry.clauseCount];
        for (int i = 0; i < entry.clauseCount; ++i) {
            const EffectClause& clause = entry.clauses[i];
            ++c.clauses;
            // The comparison yields 0 or 1, so adding it counts matching clauses. An empty clause
            // also counts as one without conditions on the next line.
            c.empty += clause.conditionCount == 0 && clause.effectCount == 0;
            c.withoutConditions += clause.conditionCount == 0;
            c.conditions += clause.conditionCount;
            c.effects += clause.effectCount;
            ++c.conditionsPerClause[clause.conditionCount];
            ++c.effectsPerClause[clause.effectCount];
            // A count of zero and a null array must go together in both directions: a count
            // without an array would make the loops below read through null, and an array without
            // a count would hold records that are silently ignored.
            EXPECT_EQ(clause.conditionCount == 0, clause.conditions == nullptr);
            EXPECT_EQ(clause.effectCount == 0, clause.effects == nullptr);
            for (int k = 0; k < clause.conditionCount; ++k) ++c.conditionKinds[clause.conditions[k].kind];
            for (int k = 0; k < clause.effectCount; ++k) ++c.effectTypes[clause.effects[k].type];
        }
    });
    return c;
}

TEST(AbilityClauseDataTest, CountsPerCategoryHold) {
    struct Row {
        int32_t category;
        int entries, clauses, empty, withoutConditions, conditions, effects;
        std::map<int, int> clausesPerEntry;
    };
    // The columns depend on each other. For pilots 176 + 14 + 1 gives 191 entries, and 176 * 1 +
    // 14 * 2 + 1 * 4 gives 208 clauses; for robots 104 + 3 = 107 entries and 104 + 3 * 2 = 110
    // clauses. The clauses without conditions include the empty ones, so 108 - 19 = 89 pilot
    // clauses apply effects unconditionally.
    const Row rows[] = {
        {kAbilityPilot, 191, 208, 19, 108, 196, 292, {{1, 176}, {2, 14}, {4, 1}}},
        {kAbilityRobot, 107, 110, 7, 98, 18, 202, {{1, 104}, {2, 3}}},
    };
    for (const Row& row : rows) {
        const CategoryCounts c = Count(row.category);
        EXPECT_EQ(c.entries, row.entries) << row.category;
        EXPECT_EQ(c.clauses, row.clauses) << row.category;
        EXPECT_EQ(c.empty, row.empty) << row.category;
        EXPECT_EQ(c.withoutConditions, row.withoutConditions) << row.category;
        EXPECT_EQ(c.conditions, row.conditions) << row.category;
        EXPECT_EQ(c.effects, row.effects) << row.category;
        EXPECT_EQ(c.clausesPerEntry, row.clausesPerEntry) << row.category;
    }
    // Across the skills and both ability categories.
    std::map<int, int> conditionsPerClause, effectsPerClause;
    // Adds up the three histograms by key. Both results describe the same clauses, so each sums to
    // 455: 208 from pilots, 110 from robots and the remaining 137 from skills.
    for (int32_t category : {kAbilitySkill, kAbilityPilot, kAbilityRobot}) {
        const CategoryCounts c = Count(category);
        for (auto [n, k] : c.conditionsPerClause) conditionsPerClause[n] += k;
        for (auto [n, k] : c.effectsPerClause) effectsPerClause[n] += k;
    }
    EXPECT_EQ(conditionsPerClause, (std::map<int, int>{{0, 296}, {1, 80}, {2, 40}, {3, 37}, {4, 2}}));
    EXPECT_EQ(effectsPerClause, (std::map<int, int>{{0, 54}, {1, 195}, {2, 138}, {3, 39}, {4, 22}, {6, 7}}));
}

TEST(AbilityClauseDataTest, VocabularyOfEachCategory) {
    // Maps effect type to number of records. The counts add up to the 292 pilot effects expected
    // in the test above, and the robot map below adds up to 202, so a change here needs the
    // matching total changed as well.
    const std::map<int, int> pilotTypes = {
        {3, 39},  {4, 32},  {5, 43},  {6, 15},  {8, 8},   {10, 2},  {11, 2},  {12, 2},  {13, 2},  {14, 4},
        {15, 2},  {16, 1},  {17, 1},  {18, 1},  {19, 1},  {20, 1},  {21, 1},  {27, 5},  {29, 1},  {30, 18},
        {31, 7},  {32, 5},  {33, 4},  {43, 2},  {44, 2},  {54, 8},  {55, 1},  {56, 1},  {57, 2},  {60, 5},
        {80, 9},  {91, 1},  {98, 1},  {101, 5}, {103, 3}, {104, 1}, {105, 2}, {106, 1}, {112, 1}, {114, 4},
        {115, 1}, {116, 1}, {117, 1}, {121, 1}, {124, 1}, {125, 3}, {126, 3}, {128, 1}, {130, 1}, {131, 1},
        {132, 1}, {133, 1}, {134, 1}, {135, 1}, {140, 4}, {142, 2}, {149, 1}, {151, 1}, {152, 5}, {153, 2},
        {156, 1}, {157, 1}, {158, 1}, {159, 1}, {160, 1}, {161, 1}, {164, 1}, {169, 1}, {170, 1}, {171, 4},
    };
    const std::map<int, int> robotTypes = {
        {3, 5},  {4, 2},  {6, 1},  {8, 1},  {16, 1}, {17, 1}, {18, 1}, {19, 1}, {20, 1}, {21, 1},  {34, 2},
        {35, 1}, {36, 4}, {60, 12}, {61, 44}, {62, 6}, {64, 2}, {65, 3}, {67, 8}, {68, 7}, {69, 4}, {70, 2},
        {71, 4}, {72, 2}, {73, 2}, {74, 4}, {75, 4}, {76, 17}, {77, 10}, {78, 8}, {79, 5}, {80, 19}, {81, 2},
        {84, 2}, {90, 1}, {91, 2}, {92, 2}, {96, 2}, {98, 1}, {99, 1}, {121, 1}, {122, 1}, {139, 2},
    };
    const std::map<int, int> pilotKinds = {
        {5, 5},  {7, 33}, {9, 1},  {13, 3}, {16, 3}, {24, 1}, {26, 17}, {27, 10}, {28, 14}, {29, 17},
        {30, 11}, {35, 2}, {36, 2}, {37, 1}, {38, 1}, {39, 4}, {40, 2},  {41, 2},  {42, 6},  {43, 3},
        {48, 2}, {51, 5}, {52, 3}, {54, 1}, {56, 5}, {59, 35}, {60, 7},
    };
    // The sum 1 + 1 + 1 + 2 + 3 + 3 + 1 + 6 is 18, the number of robot conditions; the pilot kinds
    // add up to 196 in the same way.
    const std::map<int, int> robotKinds = {{17, 1}, {19, 1}, {22, 1}, {26, 2}, {28, 3}, {30, 3}, {49, 1}, {59, 6}};
    const CategoryCounts pilots = Count(kAbilityPilot);
    const CategoryCounts robots = Count(kAbilityRobot);
    EXPECT_EQ(pilots.effectTypes, pilotTypes);
    EXPECT_EQ(robots.effectTypes, robotTypes);
    EXPECT_EQ(pilots.conditionKinds, pilotKinds);
    EXPECT_EQ(robots.conditionKinds, robotKinds);
}

// Field rules every record keeps: per-weapon types carry a selector; a type-31 bonus is keyed by the kind-60
// condition of its clause; fixed parameters of types 115 and 117.
TEST(AbilityClauseDataTest, RecordsKeepTheirFieldRules) {
    // Skills are left out, so these rules are established for pilot and robot entries only.
    for (int32_t category : {kAbilityPilot, kAbilityRobot}) {
        ForEachEntry(category, [&](const AbilityEntry& entry) {
            for (int i = 0; i < entry.clauseCount; ++i) {
                const EffectClause& clause = entry.clauses[i];
                for (int k = 0; k < clause.effectCount; ++k) {
                    const EffectRecord& e = clause.effects[k];
                    // Nonzero is all that is required: negative selectors are legal and occur, as
                    // in "t60 +1 w-2".
                    if (e.type >= 60 && e.type <= 74) {
                        EXPECT_NE(e.weaponSelector, 0) << entry.id;
                    }
                    if (e.type == 115 || e.type == 117) {
                        EXPECT_EQ(e.param, 1) << entry.id;
                    }
                    if (e.type == 114) {
                        EXPECT_TRUE(e.param == 16 || e.param == 17) << entry.id;
                    }
                    // What follows concerns type 31 only, so a new rule for another type has to go
                    // above this line.
                    if (e.type != 31) continue;
                    // Searches all conditions of the same clause, since the matching one may stand
                    // anywhere. In pilot entry 74 the clause reads "c59=64 & c5=30 & c60=202" with
                    // effect "t31 +12 p202": the third condition matches because its value equals
                    // the parameter 202.
                    bool keyed = false;
                    for (int c = 0; c < clause.conditionCount; ++c) {
                        keyed |= clause.conditions[c].kind == 60 && clause.conditions[c].value == e.param;
                    }
                    EXPECT_TRUE(keyed) << entry.id;
                    EXPECT_TRUE(e.param >= 200 && e.param <= 204) << entry.id;
                }
            }
        });
    }
}

// The notation of the entries below: clauses split by ';', "if c<kind>=<value>[(a x, b y, r z)] & ...:" before the
// effects "t<type> <value> [f<flags>] [w<selector>] [p<param>]", split by ','.
std::string Describe(const AbilityEntry& entry) {
    // Fields equal to zero are left out, so a missing part in the text asserts that the field is
    // zero. A condition of kind 30 with value 1, wordB 1 and radius 5 becomes "c30=1(b 1, r 5)",
    // and one with no such words is just "c30=1". An entry with a single empty clause gives an
    // empty string.
    std::ostringstream out;
    for (int i = 0; i < entry.clauseCount; ++i) {
        const EffectClause& clause = entry.clauses[i];
        if (i > 0) out << "; ";
        for (int c = 0; c < clause.conditionCount; ++c) {
            const EffectCondition& cond = clause.conditions[c];
            out << (c == 0 ? "if " : " & ") << 'c' << cond.kind << '=' << cond.value;
            // The extra parts are collected first because the opening bracket belongs before
            // whichever nonzero field comes first, and no brackets may appear when there are none.
            std::vector<std::string> extra;
            if (cond.wordA != 0) extra.push_back("a " + std::to_string(cond.wordA));
            if (cond.wordB != 0) extra.push_back("b " + std::to_string(cond.wordB));
            if (cond.radius != 0) extra.push_back("r " + std::to_string(cond.radius));
            for (size_t x = 0; x < extra.size(); ++x) out << (x == 0 ? "(" : ", ") << extra[x];
            if (!extra.empty()) out << ')';
        }
        // Only a clause with conditions gets a colon, so in "if c59=2: t35 +0; t80 +2" the second
        // effect is visibly unconditional.
        if (clause.conditionCount > 0) out << ": ";
        for (int k = 0; k < clause.effectCount; ++k) {
            const EffectRecord& e = clause.effects[k];
            // The sign is written by hand so that positive numbers and zero carry a plus. Abs then
            // keeps a negative value from showing its minus twice: -10 prints as "-10", 0 as "+0".
            out << (k == 0 ? "" : ", ") << 't' << e.type << ' ' << (e.value < 0 ? "-" : "+") << std::abs(e.value);
            // The conversion to int makes the flags print as a number; a byte-sized type would be
            // streamed as a character.
            if (e.flags != 0) out << " f" << int{e.flags};
            if (e.weaponSelector != 0) out << " w" << e.weaponSelector;
            if (e.param != 0) out << " p" << e.param;
        }
    }
    return out.str();
}

TEST(AbilityClauseDataTest, TellingEntriesSitAtTheirLocalNumbers) {
    // LookUpAbility works through the index, and this suite has no fixture that builds it, so the
    // test has to do so itself before the first lookup.
    BuildAbilityIndex();
    // The number counts from 1 within its category, while the id is the value stored in the entry;
    // the two follow different orders, as pilot 1 has id 42864 and pilot 4 has 33888.
    struct Telling {
        int32_t category;
        int32_t number;
        int32_t id;
        const char* clauses;
    };
    const Telling entries[] = {
        {kAbilityPilot, 1, 42864, "if c27=0: t5 +20, t6 -10"},
        {kAbilityPilot, 2, 43104, "t106 +30000"},
        {kAbilityPilot, 4, 33888, "t55 +15, t27 +35 p35"},
        {kAbilityPilot, 7, 47584, "if c29=0 & c48=0: t8 +50 f1, t3 +25"},
        {kAbilityPilot, 8, 47600, "t103 +20, t104 +20"},
        {kAbilityPilot, 9, 47616, "if c59=4 & c28=0 & c42=0: t152 +29"},
        {kAbilityPilot, 13, 47680, "if c29=0 & c36=50: t4 +30"},
        {kAbilityPilot, 18, 34112, "t5 +20, t60 +1 w-2"},
        {kAbilityPilot, 27, 34736, "t114 +100 p16, t80 +2"},
        {kAbilityPilot, 28, 34768, "t105 +50, t3 +15"},
        {kAbilityPilot, 37, 35056, "t115 +0 p1"},
        {kAbilityPilot, 41, 35392, "if c24=6: t5 +20"},
        {kAbilityPilot, 43, 51696, "if c59=16 & c16=11 & c7=130: t30 +25"},
        {kAbilityPilot, 48, 34128, "if c28=0 & c30=1(b 1, r 5): t140 +5"},
        {kAbilityPilot, 51, 35616, "if c13=1(b 35600): t6 -30"},
        {kAbilityPilot, 54, 46000, "if c35=0: t142 +5; t44 +5"},
        {kAbilityPilot, 64, 48208, "t57 +1, t54 +10"},
        {kAbilityPilot, 69, 51728, "if c29=0 & c51=0: t171 -5; if c29=0 & c56=0: t171 -5"},
        {kAbilityPilot, 72, 48448, "if c7=140 & c29=0 & c30=0(b 1, r 10): t164 -5"},
        {kAbilityPilot, 74, 48544, "if c59=64 & c5=30 & c60=202: t31 +12 p202, t30 +4"},
        {kAbilityPilot, 85, 50128, "if c28=0 & c30=0(b 1, r 3): t130 +5 f2, t131 +5 f2, t134 +5 f2, t135 +5 f2, t132 +5 f2, t133 +5 f2"},
        {kAbilityPilot, 86, 50144, "if c9=1(b 1, r 1): t16 +5 f1 p1, t17 +5 f1 p1, t20 +5 f1 p1, t21 +5 f1 p1, t18 +5 f1 p1, t19 +5 f1 p1"},
        {kAbilityPilot, 88, 50480, "t112 +1"},
        {kAbilityPilot, 97, 49984, "if c52=0: t101 +2"},
        {kAbilityPilot, 99, 44608, "if c59=32 & c26=0: t117 +30 w1 p1"},
        {kAbilityPilot, 103, 36896, "t91 +100"},
        {kAbilityPilot, 104, 36912, "t29 +18 p17"},
        {kAbilityPilot, 105, 50016, "if c28=0 & c37=2400: t125 +20, t126 -20; if c28=0 & c38=37360: t125 +20, t126 -20"},
        {kAbilityPilot, 107, 37280, "if c51=0 & c39=0: t101 +10; if c56=0 & c39=0: t101 +10"},
        {kAbilityPilot, 110, 37376, "t3 +20, t43 +5"},
        {kAbilityPilot, 112, 50048, "if c7=140 & c29=0 & c30=0(b 1, r 10): t156 -20, t157 -20, t160 -20, t161 -20, t158 -20, t159 -20"},
        {kAbilityPilot, 116, 39824, "t54 +10, t56 +20"},
        {kAbilityPilot, 118, 39872, "if c28=0 & c30=1: t128 +20, t121 +10"},
        {kAbilityPilot, 121, 39968, "if c28=0 & c30=1: t151 +20, t149 +20"},
        {kAbilityPilot, 122, 42016, "if c59=32 & c26=0 & c7=130: t116 +31"},
        {kAbilityPilot, 123, 44624, "if c29=0 & c30=0(b 1, r 5): t170 -10, t169 -10"},
        {kAbilityPilot, 127, 40192, "if c54=0 & c29=0: t33 -5 p1, t32 -5 p1"},
        {kAbilityPilot, 133, 39392, "t98 +500 p20"},
        {kAbilityPilot, 166, 50784, "if c59=4 & c42=0 & c40=0: t32 +3; if c59=4 & c42=0 & c28=0: t153 +3; if c59=4 & c43=0 & c41=0: t32 +3; if c59=4 & c43=0 & c28=0: t153 +3"},
        {kAbilityPilot, 169, 50864, "t10 +5, t11 +5, t14 +5, t15 +5, t12 +5, t13 +5"},
        {kAbilityPilot, 185, 51504, "t124 +100"},
        {kAbilityRobot, 1, 4880, "if c17=0 & c49=0(b 5): t8 +999 f1 w32"},
        {kAbilityRobot, 3, 768, "if c19=0: t16 +10 f1, t17 +10 f1, t20 +10 f1, t21 +10 f1, t18 +10 f1, t19 +10 f1"},
        {kAbilityRobot, 4, 800, "if c59=2: t34 +0"},
        {kAbilityRobot, 5, 9184, "t61 +300 w4, t68 +2048 w4"},
        {kAbilityRobot, 6, 9200, "t69 -10 w448, t67 -20 w448"},
        {kAbilityRobot, 11, 848, "t70 +50 w-2"},
        {kAbilityRobot, 12, 896, "t80 +1, t60 +1 w-4"},
        {kAbilityRobot, 18, 9456, "t62 +30 w-5, t68 +1024 w-5"},
        {kAbilityRobot, 21, 1248, "t76 +80, t90 +49"},
        {kAbilityRobot, 22, 1264, "t69 -10 w4, t65 +1 w4"},
        {kAbilityRobot, 25, 9632, "t6 -30"},
        {kAbilityRobot, 26, 1296, "t76 +100; if c28=0 & c30=0(b 1, r 1) & c26=0: t139 +20"},
        {kAbilityRobot, 29, 1344, "t76 +50, t98 +400 p9"},
        {kAbilityRobot, 30, 1376, "if c22=0: t68 +65536 w-1"},
        {kAbilityRobot, 31, 1408, "t71 +5 w-1, t81 +5, t74 +5 w-1, t84 +5"},
        {kAbilityRobot, 36, 1488, "t96 +1"},
        {kAbilityRobot, 45, 1776, "if c59=2: t35 +0; t80 +2"},
        {kAbilityRobot, 52, 9760, "t91 +50, t92 +1"},
        {kAbilityRobot, 58, 10672, "t80 +1, t99 +1"},
        {kAbilityRobot, 63, 2112, "t71 +5 w-1, t72 +5 w-1, t73 +5 w-1, t74 +5 w-1"},
        {kAbilityRobot, 71, 6544, "if c59=2: t36 +42 p43"},
        {kAbilityRobot, 73, 3248, "if c28=0 & c30=0(b 1, r 1): t122 +10, t121 +10; t4 +10, t3 +10"},
        {kAbilityRobot, 82, 3120, "t64 +50 w-1"},
        {kAbilityRobot, 94, 12464, "t75 +300, t77 +100, t79 +5, t78 +5"},
    };
    for (const Telling& t : entries) {
        const AbilityEntry* entry = LookUpAbility(t.category, t.number);
        // A missing entry ends the test here, since the next lines dereference the pointer.
        ASSERT_NE(entry, nullptr) << t.number;
        EXPECT_EQ(entry->id, t.id) << t.number;
        // The comparison is on the whole text, so the order of clauses, conditions and effects
        // counts too. Pilot 169 lists its types as 10, 11, 14, 15, 12, 13, and sorting them would
        // fail.
        EXPECT_EQ(Describe(*entry), t.clauses) << t.category << "/" << t.number;
    }
}

TEST(AbilityClauseDataTest, EmptyEntriesShareTheOneEmptyClause) {
    int shared = 0;
    for (int32_t category : {kAbilityPilot, kAbilityRobot}) {
        ForEachEntry(category, [&](const AbilityEntry& entry) {
            // The clause count is tested first, so the first clause is read only when there is
            // exactly one.
            const bool empty = entry.clauseCount == 1 && entry.clauses[0].effectCount == 0;
            // Compares addresses, not contents, and in both directions: an entry with its own copy
            // of an empty clause fails, and so does one that points at the shared clause but is
            // not empty.
            EXPECT_EQ(empty, entry.clauses == &kEmptyEffectClause) << entry.id;
            shared += empty;
        });
    }
    // Equals the 19 empty pilot clauses plus the 7 empty robot clauses counted in the first test.
    EXPECT_EQ(shared, 26);
}

}  // namespace
