// The clauses of the 126 pilot skills (category 1 of the ability table), level by level, as the skill catalogue
// gives them. Effects within a clause stand in the order the engine applies them. Skill ids 22..31 have one empty
// clause. Included by the ability table only.
#pragma once
#include "rules/effects/effect_records.h"

namespace skill_clause_data {

// Builds one condition from values in the member order of EffectCondition, so reordering that
// struct would shift the records below. The last three arguments default to 0: C(31, 30) gives
// {31, 30, 0, 0, 0}, while C(30, 0, 0, 1, 2) has to write the zeros out to reach b = 1 and r = 2.
constexpr EffectCondition C(int32_t kind, int32_t value, uint32_t a = 0, uint32_t b = 0, int16_t r = 0) {
    return {kind, value, a, b, r};
}
// Builds one effect in the member order of EffectRecord. E(112, 1) gives {112, 1, 0, 0, 0}; E(66,
// -10, 0, -1) spells out the zero flags only to reach the selector. No record in these tables
// passes param, so it is 0 throughout.
constexpr EffectRecord E(int16_t type, int32_t value, uint8_t flags = 0, int32_t selector = 0, int32_t param = 0) {
    return {type, value, flags, selector, param};
}

// Skill 1: group 2, level 1.
inline constexpr EffectCondition kSkill001C0[] = {C(31, 30)};
// The array names carry the skill id and the clause position: C0 and E0 belong to clause 0, C1 and
// E1 to clause 1. As inline constexpr objects they exist once in the program and for its whole
// run, so the pointers stored in the clauses stay valid.
inline constexpr EffectRecord kSkill001E0[] = {E(112, 1)};
// A clause lists the condition count, the effect count, a field that is 0 throughout these tables,
// and then the two arrays. The pointers carry no length, so the counts are written by hand and
// must equal the array sizes. Too high a count sends a reader past the end of the array; too low a
// count hides the last records.
inline constexpr EffectClause kSkill001[] = {
    {1, 1, 0, kSkill001C0, kSkill001E0},
};
// Skill 2: group 3, level 1.
inline constexpr EffectCondition kSkill002C0[] = {C(42, 0)};
inline constexpr EffectRecord kSkill002E0[] = {E(8, 300)};
inline constexpr EffectClause kSkill002[] = {
    {1, 1, 0, kSkill002C0, kSkill002E0},
};
// Skill 5: group 25, level 1.
inline constexpr EffectRecord kSkill005E0[] = {E(80, 1)};
// A clause without conditions pairs the count 0 with a null pointer. A reader has to go by the
// count and must not follow the pointer when it is 0.
inline constexpr EffectClause kSkill005[] = {
    {0, 1, 0, nullptr, kSkill005E0},
};
// Skill 6: group 18, level 1.
inline constexpr EffectRecord kSkill006E0[] = {E(91, 50), E(92, 1)};
// Both effects sit in one array, so the effect count is 2. Adding a third record to the array has
// no effect until this number is raised as well.
inline constexpr EffectClause kSkill006[] = {
    {0, 2, 0, nullptr, kSkill006E0},
};
// Skill 7: group 19, level 1.
inline constexpr EffectRecord kSkill007E0[] = {E(94, 1)};
inline constexpr EffectClause kSkill007[] = {
    {0, 1, 0, nullptr, kSkill007E0},
};
// Skill 9: group 26, level 1.
inline constexpr EffectRecord kSkill009E0[] = {E(44, 10)};
inline constexpr EffectClause kSkill009[] = {
    {0, 1, 0, nullptr, kSkill009E0},
};
// Skill 10: group 48, level 1.
inline constexpr EffectCondition kSkill010C0[] = {C(54, 0)};
// The same effect is written three times, each copy under a single condition of its own: kind 54,
// then 53, then 52. Merging the three conditions into one clause would tie them all to one copy of
// the effect, which is a different rule.
inline constexpr EffectRecord kSkill010E0[] = {E(101, 1)};
inline constexpr EffectCondition kSkill010C1[] = {C(53, 0)};
inline constexpr EffectRecord kSkill010E1[] = {E(101, 1)};
inline constexpr EffectCondition kSkill010C2[] = {C(52, 0)};
inline constexpr EffectRecord kSkill010E2[] = {E(101, 1)};
// Three clauses, so the case for id 10 in SkillClausesOf returns 3. A clause added here also needs
// that number changed.
inline constexpr EffectClause kSkill010[] = {
    {1, 1, 0, kSkill010C0, kSkill010E0},
    {1, 1, 0, kSkill010C1, kSkill010E1},
    {1, 1, 0, kSkill010C2, kSkill010E2},
};
// Skill 11: group 37, level 1.
inline constexpr EffectCondition kSkill011C0[] = {C(7, 130)};
// One condition covers all three effects. The flag 1 is set record by record, so an effect added
// here has flags 0 unless it is passed. Skills 61..63 use the same condition and the same three
// types, but without the flag.
inline constexpr EffectRecord kSkill011E0[] = {E(3, 30, 1), E(4, 30, 1), E(8, 30, 1)};
inline constexpr EffectClause kSkill011[] = {
    {1, 3, 0, kSkill011C0, kSkill011E0},
};
// Skill 13: group 30, level 1.
inline constexpr EffectRecord kSkill013E0[] = {E(103, 20)};
// Skill 120 has the same single record in an array of its own, so a change here does not reach it.
inline constexpr EffectClause kSkill013[] = {
    {0, 1, 0, nullptr, kSkill013E0},
};
// Skill 14: group 45, level 1.
inline constexpr EffectRecord kSkill014E0[] = {E(1, 20), E(2, 20), E(8, 20)};
inline constexpr EffectClause kSkill014[] = {
    {0, 3, 0, nullptr, kSkill014E0},
};
// Skill 16: group 35, level 1.
inline constexpr EffectCondition kSkill016C0[] = {C(8, 130, 16, 0)};
// The condition of this skill also fills a with 16, and skill 17 passes 17 there. When a row is
// copied to another skill, this argument needs a look as well as the value. The last effect is 40,
// twice the other two.
inline constexpr EffectRecord kSkill016E0[] = {E(3, 20, 1), E(4, 20, 1), E(8, 40, 1)};
inline constexpr EffectClause kSkill016[] = {
    {1, 3, 0, kSkill016C0, kSkill016E0},
};
// Skill 17: group 36, level 1.
inline constexpr EffectCondition kSkill017C0[] = {C(8, 140, 17, 0)};
// The order 20, 18, 19 is not numeric. It is the order of application, so the records should not
// be sorted; skill 118 keeps the same order.
inline constexpr EffectRecord kSkill017E0[] = {E(20, 20, 1), E(18, 20, 1), E(19, 20, 1)};
inline constexpr EffectCondition kSkill017C1[] = {C(59, 32), C(26, 0), C(8, 140, 17, 0)};
// The second clause repeats C(8, 140, 17, 0) of the first and adds two conditions before it. The
// two copies are separate literals, so a new value has to be written in both to keep the clauses
// in step.
inline constexpr EffectRecord kSkill017E1[] = {E(32, 5)};
// The counts trade places here: one condition with three effects, then three conditions with one
// effect. Both are plain numbers, so swapping them would still compile.
inline constexpr EffectClause kSkill017[] = {
    {1, 3, 0, kSkill017C0, kSkill017E0},
    {3, 1, 0, kSkill017C1, kSkill017E1},
};
// Skill 19: group 31, level 1.
inline constexpr EffectCondition kSkill019C0[] = {C(32, 1)};
// Values are signed. Type 6 has a negative value wherever it occurs in these tables, while types
// 1, 2 and 5 are positive throughout.
inline constexpr EffectRecord kSkill019E0[] = {E(1, 10), E(2, 10), E(5, 10), E(6, -10)};
inline constexpr EffectClause kSkill019[] = {
    {1, 4, 0, kSkill019C0, kSkill019E0},
};
// Skill 32: group 1, level 1.
inline constexpr EffectRecord kSkill032E0[] = {E(47, 1)};
// Skills 32..35 are levels 1 to 4 of one group. They share type 47 and store the level number
// itself as the value, so skill 34 holds 3.
inline constexpr EffectClause kSkill032[] = {
    {0, 1, 0, nullptr, kSkill032E0},
};
// Skill 33: group 1, level 2.
inline constexpr EffectRecord kSkill033E0[] = {E(47, 2)};
inline constexpr EffectClause kSkill033[] = {
    {0, 1, 0, nullptr, kSkill033E0},
};
// Skill 34: group 1, level 3.
inline constexpr EffectRecord kSkill034E0[] = {E(47, 3)};
inline constexpr EffectClause kSkill034[] = {
    {0, 1, 0, nullptr, kSkill034E0},
};
// Skill 35: group 1, level 4.
inline constexpr EffectRecord kSkill035E0[] = {E(47, 4)};
inline constexpr EffectClause kSkill035[] = {
    {0, 1, 0, nullptr, kSkill035E0},
};
// Skill 36: group 4, level 1.
inline constexpr EffectRecord kSkill036E0[] = {E(48, 1)};
// Skills 36..39 follow the pattern of group 1 with type 48: the value equals the level, up to 4
// for skill 39.
inline constexpr EffectClause kSkill036[] = {
    {0, 1, 0, nullptr, kSkill036E0},
};
// Skill 37: group 4, level 2.
inline constexpr EffectRecord kSkill037E0[] = {E(48, 2)};
inline constexpr EffectClause kSkill037[] = {
    {0, 1, 0, nullptr, kSkill037E0},
};
// Skill 38: group 4, level 3.
inline constexpr EffectRecord kSkill038E0[] = {E(48, 3)};
inline constexpr EffectClause kSkill038[] = {
    {0, 1, 0, nullptr, kSkill038E0},
};
// Skill 39: group 4, level 4.
inline constexpr EffectRecord kSkill039E0[] = {E(48, 4)};
inline constexpr EffectClause kSkill039[] = {
    {0, 1, 0, nullptr, kSkill039E0},
};
// Skill 40: group 5, level 1.
inline constexpr EffectRecord kSkill040E0[] = {E(54, 2)};
// The three levels of this group hold 2, 5 and 10. The steps are uneven, so the values have to
// stay written out and cannot be worked out by a fixed amount per level.
inline constexpr EffectClause kSkill040[] = {
    {0, 1, 0, nullptr, kSkill040E0},
};
// Skill 41: group 5, level 2.
inline constexpr EffectRecord kSkill041E0[] = {E(54, 5)};
inline constexpr EffectClause kSkill041[] = {
    {0, 1, 0, nullptr, kSkill041E0},
};
// Skill 42: group 5, level 3.
inline constexpr EffectRecord kSkill042E0[] = {E(54, 10)};
inline constexpr EffectClause kSkill042[] = {
    {0, 1, 0, nullptr, kSkill042E0},
};
// Skill 43: group 6, level 1.
inline constexpr EffectCondition kSkill043C0[] = {C(50, 0)};
// The effect is the one skill 10 uses. Only the condition kind differs: 50 here, 51 in skill 44,
// and 52 to 54 in skill 10. The kind is thus the one thing that sets these skills apart, and a
// mistyped digit would turn one into another.
inline constexpr EffectRecord kSkill043E0[] = {E(101, 1)};
inline constexpr EffectClause kSkill043[] = {
    {1, 1, 0, kSkill043C0, kSkill043E0},
};
// Skill 44: group 7, level 1.
inline constexpr EffectCondition kSkill044C0[] = {C(51, 0)};
inline constexpr EffectRecord kSkill044E0[] = {E(101, 1)};
inline constexpr EffectClause kSkill044[] = {
    {1, 1, 0, kSkill044C0, kSkill044E0},
};
// Skill 45: group 8, level 1.
inline constexpr EffectRecord kSkill045E0[] = {E(38, 5)};
// The values of this group double with each level: 5, 10, 20 for skills 45, 46 and 47.
inline constexpr EffectClause kSkill045[] = {
    {0, 1, 0, nullptr, kSkill045E0},
};
// Skill 46: group 8, level 2.
inline constexpr EffectRecord kSkill046E0[] = {E(38, 10)};
inline constexpr EffectClause kSkill046[] = {
    {0, 1, 0, nullptr, kSkill046E0},
};
// Skill 47: group 8, level 3.
inline constexpr EffectRecord kSkill047E0[] = {E(38, 20)};
inline constexpr EffectClause kSkill047[] = {
    {0, 1, 0, nullptr, kSkill047E0},
};
// Skill 48: group 9, level 1.
inline constexpr EffectCondition kSkill048C0[] = {C(6, 10)};
// The nine levels of this group, skills 48..56, carry the same four effects. Only the value of the
// condition changes, and it is ten times the level: 10 for skill 48, 50 for skill 52, 90 for skill
// 56. A change to the effects of the whole group therefore has to be made in nine arrays.
inline constexpr EffectRecord kSkill048E0[] = {E(1, 5), E(2, 5), E(9, 10), E(8, 8)};
// One condition with four effects; type 9 stands before type 8, which is again the order of
// application and not a slip in sorting.
inline constexpr EffectClause kSkill048[] = {
    {1, 4, 0, kSkill048C0, kSkill048E0},
};
// Skill 49: group 9, level 2.
inline constexpr EffectCondition kSkill049C0[] = {C(6, 20)};
inline constexpr EffectRecord kSkill049E0[] = {E(1, 5), E(2, 5), E(9, 10), E(8, 8)};
inline constexpr EffectClause kSkill049[] = {
    {1, 4, 0, kSkill049C0, kSkill049E0},
};
// Skill 50: group 9, level 3.
inline constexpr EffectCondition kSkill050C0[] = {C(6, 30)};
inline constexpr EffectRecord kSkill050E0[] = {E(1, 5), E(2, 5), E(9, 10), E(8, 8)};
inline constexpr EffectClause kSkill050[] = {
    {1, 4, 0, kSkill050C0, kSkill050E0},
};
// Skill 51: group 9, level 4.
inline constexpr EffectCondition kSkill051C0[] = {C(6, 40)};
inline constexpr EffectRecord kSkill051E0[] = {E(1, 5), E(2, 5), E(9, 10), E(8, 8)};
inline constexpr EffectClause kSkill051[] = {
    {1, 4, 0, kSkill051C0, kSkill051E0},
};
// Skill 52: group 9, level 5.
inline constexpr EffectCondition kSkill052C0[] = {C(6, 50)};
inline constexpr EffectRecord kSkill052E0[] = {E(1, 5), E(2, 5), E(9, 10), E(8, 8)};
inline constexpr EffectClause kSkill052[] = {
    {1, 4, 0, kSkill052C0, kSkill052E0},
};
// Skill 53: group 9, level 6.
inline constexpr EffectCondition kSkill053C0[] = {C(6, 60)};
inline constexpr EffectRecord kSkill053E0[] = {E(1, 5), E(2, 5), E(9, 10), E(8, 8)};
inline constexpr EffectClause kSkill053[] = {
    {1, 4, 0, kSkill053C0, kSkill053E0},
};
// Skill 54: group 9, level 7.
inline constexpr EffectCondition kSkill054C0[] = {C(6, 70)};
inline constexpr EffectRecord kSkill054E0[] = {E(1, 5), E(2, 5), E(9, 10), E(8, 8)};
inline constexpr EffectClause kSkill054[] = {
    {1, 4, 0, kSkill054C0, kSkill054E0},
};
// Skill 55: group 9, level 8.
inline constexpr EffectCondition kSkill055C0[] = {C(6, 80)};
inline constexpr EffectRecord kSkill055E0[] = {E(1, 5), E(2, 5), E(9, 10), E(8, 8)};
inline constexpr EffectClause kSkill055[] = {
    {1, 4, 0, kSkill055C0, kSkill055E0},
};
// Skill 56: group 9, level 9.
inline constexpr EffectCondition kSkill056C0[] = {C(6, 90)};
inline constexpr EffectRecord kSkill056E0[] = {E(1, 5), E(2, 5), E(9, 10), E(8, 8)};
inline constexpr EffectClause kSkill056[] = {
    {1, 4, 0, kSkill056C0, kSkill056E0},
};
// Skill 57: group 10, level 1.
inline constexpr EffectRecord kSkill057E0[] = {E(66, -10, 0, -1)};
// Both levels of this group name the selector -1, because leaving it out would give 0. The values
// are negative, -10 and then -20.
inline constexpr EffectClause kSkill057[] = {
    {0, 1, 0, nullptr, kSkill057E0},
};
// Skill 58: group 10, level 2.
inline constexpr EffectRecord kSkill058E0[] = {E(66, -20, 0, -1)};
inline constexpr EffectClause kSkill058[] = {
    {0, 1, 0, nullptr, kSkill058E0},
};
// Skill 59: group 11, level 1.
inline constexpr EffectRecord kSkill059E0[] = {E(64, 20, 0, -1)};
// Selector -1 as in group 10, but with positive values: 20 at level 1 and 50 at level 2.
inline constexpr EffectClause kSkill059[] = {
    {0, 1, 0, nullptr, kSkill059E0},
};
// Skill 60: group 11, level 2.
inline constexpr EffectRecord kSkill060E0[] = {E(64, 50, 0, -1)};
inline constexpr EffectClause kSkill060[] = {
    {0, 1, 0, nullptr, kSkill060E0},
};
// Skill 61: group 12, level 1.
inline constexpr EffectCondition kSkill061C0[] = {C(7, 130)};
// The three effects share one value, five times the level, so skill 63 at level 3 has 15. The
// condition is the same at all three levels; only the effects grow.
inline constexpr EffectRecord kSkill061E0[] = {E(3, 5), E(4, 5), E(8, 5)};
inline constexpr EffectClause kSkill061[] = {
    {1, 3, 0, kSkill061C0, kSkill061E0},
};
// Skill 62: group 12, level 2.
inline constexpr EffectCondition kSkill062C0[] = {C(7, 130)};
inline constexpr EffectRecord kSkill062E0[] = {E(3, 10), E(4, 10), E(8, 10)};
inline constexpr EffectClause kSkill062[] = {
    {1, 3, 0, kSkill062C0, kSkill062E0},
};
// Skill 63: group 12, level 3.
inline constexpr EffectCondition kSkill063C0[] = {C(7, 130)};
inline constexpr EffectRecord kSkill063E0[] = {E(3, 15), E(4, 15), E(8, 15)};
inline constexpr EffectClause kSkill063[] = {
    {1, 3, 0, kSkill063C0, kSkill063E0},
};
// Skill 64: group 13, level 1.
inline constexpr EffectCondition kSkill064C0[] = {C(7, 130)};
// The value is -5 * (level + 1): -10, -15 and -20 for skills 64, 65 and 66. The flag 1 has to be
// repeated at each level.
inline constexpr EffectRecord kSkill064E0[] = {E(6, -10, 1)};
inline constexpr EffectClause kSkill064[] = {
    {1, 1, 0, kSkill064C0, kSkill064E0},
};
// Skill 65: group 13, level 2.
inline constexpr EffectCondition kSkill065C0[] = {C(7, 130)};
inline constexpr EffectRecord kSkill065E0[] = {E(6, -15, 1)};
inline constexpr EffectClause kSkill065[] = {
    {1, 1, 0, kSkill065C0, kSkill065E0},
};
// Skill 66: group 13, level 3.
inline constexpr EffectCondition kSkill066C0[] = {C(7, 130)};
inline constexpr EffectRecord kSkill066E0[] = {E(6, -20, 1)};
inline constexpr EffectClause kSkill066[] = {
    {1, 1, 0, kSkill066C0, kSkill066E0},
};
// Skill 67: group 14, level 1.
inline constexpr EffectCondition kSkill067C0[] = {C(41, 0), C(46, 0)};
// All three clauses begin with C(41, 0) and differ in the second condition: kind 46, then 45, then
// 44. The shared condition is written out in each clause, since a clause has only the conditions
// in its own array.
inline constexpr EffectRecord kSkill067E0[] = {E(6, -40), E(172, 50)};
inline constexpr EffectCondition kSkill067C1[] = {C(41, 0), C(45, 0)};
inline constexpr EffectRecord kSkill067E1[] = {E(4, 10)};
inline constexpr EffectCondition kSkill067C2[] = {C(41, 0), C(44, 0)};
inline constexpr EffectRecord kSkill067E2[] = {E(6, -10)};
// Each clause has two conditions, but only the first has two effects. The order of the rows
// follows the array names, so a moved row should take its counts along with its arrays.
inline constexpr EffectClause kSkill067[] = {
    {2, 2, 0, kSkill067C0, kSkill067E0},
    {2, 1, 0, kSkill067C1, kSkill067E1},
    {2, 1, 0, kSkill067C2, kSkill067E2},
};
// Skill 72: group 21, level 1.
inline constexpr EffectRecord kSkill072E0[] = {E(37, 5)};
// The nine levels of this group, skills 72..80, hold exactly the same record. The level cannot be
// read from the clauses, so code that needs it has to get it from somewhere else.
inline constexpr EffectClause kSkill072[] = {
    {0, 1, 0, nullptr, kSkill072E0},
};
// Skill 73: group 21, level 2.
inline constexpr EffectRecord kSkill073E0[] = {E(37, 5)};
inline constexpr EffectClause kSkill073[] = {
    {0, 1, 0, nullptr, kSkill073E0},
};
// Skill 74: group 21, level 3.
inline constexpr EffectRecord kSkill074E0[] = {E(37, 5)};
inline constexpr EffectClause kSkill074[] = {
    {0, 1, 0, nullptr, kSkill074E0},
};
// Skill 75: group 21, level 4.
inline constexpr EffectRecord kSkill075E0[] = {E(37, 5)};
inline constexpr EffectClause kSkill075[] = {
    {0, 1, 0, nullptr, kSkill075E0},
};
// Skill 76: group 21, level 5.
inline constexpr EffectRecord kSkill076E0[] = {E(37, 5)};
inline constexpr EffectClause kSkill076[] = {
    {0, 1, 0, nullptr, kSkill076E0},
};
// Skill 77: group 21, level 6.
inline constexpr EffectRecord kSkill077E0[] = {E(37, 5)};
inline constexpr EffectClause kSkill077[] = {
    {0, 1, 0, nullptr, kSkill077E0},
};
// Skill 78: group 21, level 7.
inline constexpr EffectRecord kSkill078E0[] = {E(37, 5)};
inline constexpr EffectClause kSkill078[] = {
    {0, 1, 0, nullptr, kSkill078E0},
};
// Skill 79: group 21, level 8.
inline constexpr EffectRecord kSkill079E0[] = {E(37, 5)};
inline constexpr EffectClause kSkill079[] = {
    {0, 1, 0, nullptr, kSkill079E0},
};
// Skill 80: group 21, level 9.
inline constexpr EffectRecord kSkill080E0[] = {E(37, 5)};
inline constexpr EffectClause kSkill080[] = {
    {0, 1, 0, nullptr, kSkill080E0},
};
// Skill 81: group 22, level 1.
inline constexpr EffectRecord kSkill081E0[] = {E(110, 50), E(111, 70)};
inline constexpr EffectClause kSkill081[] = {
    {0, 2, 0, nullptr, kSkill081E0},
};
// Skill 82: group 23, level 1.
inline constexpr EffectCondition kSkill082C0[] = {C(7, 130)};
// C(7, 130) is written out separately here, in skills 11 and 61..66 and in the third clause of
// skill 118. A new value for all of them has to be entered in each place.
inline constexpr EffectRecord kSkill082E0[] = {E(5, 20, 1)};
inline constexpr EffectClause kSkill082[] = {
    {1, 1, 0, kSkill082C0, kSkill082E0},
};
// Skill 84: group 27, level 1.
inline constexpr EffectRecord kSkill084E0[] = {E(28, -5)};
// The values are -5, -10 and -20 for levels 1 to 3: the amount doubles and the sign stays
// negative.
inline constexpr EffectClause kSkill084[] = {
    {0, 1, 0, nullptr, kSkill084E0},
};
// Skill 85: group 27, level 2.
inline constexpr EffectRecord kSkill085E0[] = {E(28, -10)};
inline constexpr EffectClause kSkill085[] = {
    {0, 1, 0, nullptr, kSkill085E0},
};
// Skill 86: group 27, level 3.
inline constexpr EffectRecord kSkill086E0[] = {E(28, -20)};
inline constexpr EffectClause kSkill086[] = {
    {0, 1, 0, nullptr, kSkill086E0},
};
// Skill 87: group 29, level 1.
inline constexpr EffectCondition kSkill087C0[] = {C(28, 0), C(30, 0, 0, 1, 2)};
// The r of the second condition and the value of the effect are both level + 1: 2 for skill 87, up
// to 5 for skill 90. They are two separate literals, so a change to one normally calls for the
// same change to the other.
inline constexpr EffectRecord kSkill087E0[] = {E(123, 2)};
inline constexpr EffectClause kSkill087[] = {
    {2, 1, 0, kSkill087C0, kSkill087E0},
};
// Skill 88: group 29, level 2.
inline constexpr EffectCondition kSkill088C0[] = {C(28, 0), C(30, 0, 0, 1, 3)};
inline constexpr EffectRecord kSkill088E0[] = {E(123, 3)};
inline constexpr EffectClause kSkill088[] = {
    {2, 1, 0, kSkill088C0, kSkill088E0},
};
// Skill 89: group 29, level 3.
inline constexpr EffectCondition kSkill089C0[] = {C(28, 0), C(30, 0, 0, 1, 4)};
inline constexpr EffectRecord kSkill089E0[] = {E(123, 4)};
inline constexpr EffectClause kSkill089[] = {
    {2, 1, 0, kSkill089C0, kSkill089E0},
};
// Skill 90: group 29, level 4.
inline constexpr EffectCondition kSkill090C0[] = {C(28, 0), C(30, 0, 0, 1, 5)};
inline constexpr EffectRecord kSkill090E0[] = {E(123, 5)};
inline constexpr EffectClause kSkill090[] = {
    {2, 1, 0, kSkill090C0, kSkill090E0},
};
// Skill 92: group 33, level 2.
inline constexpr EffectRecord kSkill092E0[] = {E(1, 5), E(2, 5)};
// The arrays of this group start at level 2, and the value is 5 * (level - 1): 5 here, 25 for
// skill 96 at level 6. The same formula gives 0 for level 1, and id 91 indeed has no array and
// receives the shared empty clause.
inline constexpr EffectClause kSkill092[] = {
    {0, 2, 0, nullptr, kSkill092E0},
};
// Skill 93: group 33, level 3.
inline constexpr EffectRecord kSkill093E0[] = {E(1, 10), E(2, 10)};
inline constexpr EffectClause kSkill093[] = {
    {0, 2, 0, nullptr, kSkill093E0},
};
// Skill 94: group 33, level 4.
inline constexpr EffectRecord kSkill094E0[] = {E(1, 15), E(2, 15)};
inline constexpr EffectClause kSkill094[] = {
    {0, 2, 0, nullptr, kSkill094E0},
};
// Skill 95: group 33, level 5.
inline constexpr EffectRecord kSkill095E0[] = {E(1, 20), E(2, 20)};
inline constexpr EffectClause kSkill095[] = {
    {0, 2, 0, nullptr, kSkill095E0},
};
// Skill 96: group 33, level 6.
inline constexpr EffectRecord kSkill096E0[] = {E(1, 25), E(2, 25)};
inline constexpr EffectClause kSkill096[] = {
    {0, 2, 0, nullptr, kSkill096E0},
};
// Skill 97: group 33, level 7.
inline constexpr EffectRecord kSkill097E0[] = {E(1, 25), E(2, 25), E(60, 1, 0, -2)};
// At level 7 the formula stops. Types 1 and 2 stay at 25, as at level 6, and a third effect with
// selector -2 is added instead, which is why the effect count rises to 3.
inline constexpr EffectClause kSkill097[] = {
    {0, 3, 0, nullptr, kSkill097E0},
};
// Skill 98: group 33, level 8.
inline constexpr EffectRecord kSkill098E0[] = {E(1, 30), E(2, 30), E(60, 1, 0, -2)};
inline constexpr EffectClause kSkill098[] = {
    {0, 3, 0, nullptr, kSkill098E0},
};
// Skill 99: group 33, level 9.
inline constexpr EffectRecord kSkill099E0[] = {E(1, 30), E(2, 30), E(60, 2, 0, -2)};
// Level 9 keeps the 30 of level 8 and raises the value of type 60 from 1 to 2. From level 7 on,
// either the first two effects or the third grows, not both at once.
inline constexpr EffectClause kSkill099[] = {
    {0, 3, 0, nullptr, kSkill099E0},
};
// Skill 101: group 34, level 2.
inline constexpr EffectRecord kSkill101E0[] = {E(1, 4), E(2, 4)};
// Built like group 33 with steps of 4: the value is 4 * (level - 1), so 4 here and 20 for skill
// 105 at level 6. Id 100, just before, has no array and receives the empty clause.
inline constexpr EffectClause kSkill101[] = {
    {0, 2, 0, nullptr, kSkill101E0},
};
// Skill 102: group 34, level 3.
inline constexpr EffectRecord kSkill102E0[] = {E(1, 8), E(2, 8)};
inline constexpr EffectClause kSkill102[] = {
    {0, 2, 0, nullptr, kSkill102E0},
};
// Skill 103: group 34, level 4.
inline constexpr EffectRecord kSkill103E0[] = {E(1, 12), E(2, 12)};
inline constexpr EffectClause kSkill103[] = {
    {0, 2, 0, nullptr, kSkill103E0},
};
// Skill 104: group 34, level 5.
inline constexpr EffectRecord kSkill104E0[] = {E(1, 16), E(2, 16)};
inline constexpr EffectClause kSkill104[] = {
    {0, 2, 0, nullptr, kSkill104E0},
};
// Skill 105: group 34, level 6.
inline constexpr EffectRecord kSkill105E0[] = {E(1, 20), E(2, 20)};
inline constexpr EffectClause kSkill105[] = {
    {0, 2, 0, nullptr, kSkill105E0},
};
// Skill 106: group 34, level 7.
inline constexpr EffectRecord kSkill106E0[] = {E(1, 20), E(2, 20), E(60, 1, 0, -2)};
// As in skill 97, the first two values stay where they were, here at 20, and the third effect
// comes in with selector -2.
inline constexpr EffectClause kSkill106[] = {
    {0, 3, 0, nullptr, kSkill106E0},
};
// Skill 107: group 34, level 8.
inline constexpr EffectRecord kSkill107E0[] = {E(1, 24), E(2, 24), E(60, 1, 0, -2)};
// Types 1 and 2 go up to 24 here and the third effect stays at 1; skill 108 holds the same values.
inline constexpr EffectClause kSkill107[] = {
    {0, 3, 0, nullptr, kSkill107E0},
};
// Skill 108: group 34, level 9.
inline constexpr EffectRecord kSkill108E0[] = {E(1, 24), E(2, 24), E(60, 1, 0, -2)};
inline constexpr EffectClause kSkill108[] = {
    {0, 3, 0, nullptr, kSkill108E0},
};
// Skill 110: group 39, level 2.
inline constexpr EffectRecord kSkill110E0[] = {E(1, 2), E(2, 2), E(8, 1)};
// Types 1 and 2 hold 2 * (level - 1) and type 8 holds one less, so level 2 has 2, 2 and 1. Type 85
// is missing at this level and the count is 3, while the levels above have four effects.
inline constexpr EffectClause kSkill110[] = {
    {0, 3, 0, nullptr, kSkill110E0},
};
// Skill 111: group 39, level 3.
inline constexpr EffectRecord kSkill111E0[] = {E(85, 100), E(1, 4), E(2, 4), E(8, 3)};
// Type 85 comes in first, ahead of the other three. Its value is 100 times the level divided by 3,
// rounded down: 100 for levels 3 to 5, 200 for levels 6 to 8, 300 for level 9.
inline constexpr EffectClause kSkill111[] = {
    {0, 4, 0, nullptr, kSkill111E0},
};
// Skill 112: group 39, level 4.
inline constexpr EffectRecord kSkill112E0[] = {E(85, 100), E(1, 6), E(2, 6), E(8, 5)};
inline constexpr EffectClause kSkill112[] = {
    {0, 4, 0, nullptr, kSkill112E0},
};
// Skill 113: group 39, level 5.
inline constexpr EffectRecord kSkill113E0[] = {E(85, 100), E(1, 8), E(2, 8), E(8, 7)};
inline constexpr EffectClause kSkill113[] = {
    {0, 4, 0, nullptr, kSkill113E0},
};
// Skill 114: group 39, level 6.
inline constexpr EffectRecord kSkill114E0[] = {E(85, 200), E(1, 10), E(2, 10), E(8, 9)};
inline constexpr EffectClause kSkill114[] = {
    {0, 4, 0, nullptr, kSkill114E0},
};
// Skill 115: group 39, level 7.
inline constexpr EffectRecord kSkill115E0[] = {E(85, 200), E(1, 12), E(2, 12), E(8, 11)};
inline constexpr EffectClause kSkill115[] = {
    {0, 4, 0, nullptr, kSkill115E0},
};
// Skill 116: group 39, level 8.
inline constexpr EffectRecord kSkill116E0[] = {E(85, 200), E(1, 14), E(2, 14), E(8, 13)};
inline constexpr EffectClause kSkill116[] = {
    {0, 4, 0, nullptr, kSkill116E0},
};
// Skill 117: group 39, level 9.
inline constexpr EffectRecord kSkill117E0[] = {E(85, 300), E(1, 16), E(2, 16), E(8, 15)};
// The top level checks both formulas: 2 * (9 - 1) = 16, one less is 15, and 9 / 3 = 3 gives 300.
inline constexpr EffectClause kSkill117[] = {
    {0, 4, 0, nullptr, kSkill117E0},
};
// Skill 118: group 40, level 1.
inline constexpr EffectCondition kSkill118C0[] = {C(7, 110)};
// The seven conditions of this skill share kind 7, with values from 110 to 170 in steps of 10. The
// first clause has 2 for all three effects; the six after it have 2, 3 and 3. Were all seven to
// apply together, type 20 would add up to 14 and types 18 and 19 to 20 each.
inline constexpr EffectRecord kSkill118E0[] = {E(20, 2, 1), E(18, 2, 1), E(19, 2, 1)};
inline constexpr EffectCondition kSkill118C1[] = {C(7, 120)};
inline constexpr EffectRecord kSkill118E1[] = {E(20, 2, 1), E(18, 3, 1), E(19, 3, 1)};
inline constexpr EffectCondition kSkill118C2[] = {C(7, 130)};
inline constexpr EffectRecord kSkill118E2[] = {E(20, 2, 1), E(18, 3, 1), E(19, 3, 1)};
inline constexpr EffectCondition kSkill118C3[] = {C(7, 140)};
inline constexpr EffectRecord kSkill118E3[] = {E(20, 2, 1), E(18, 3, 1), E(19, 3, 1)};
inline constexpr EffectCondition kSkill118C4[] = {C(7, 150)};
inline constexpr EffectRecord kSkill118E4[] = {E(20, 2, 1), E(18, 3, 1), E(19, 3, 1)};
inline constexpr EffectCondition kSkill118C5[] = {C(7, 160)};
inline constexpr EffectRecord kSkill118E5[] = {E(20, 2, 1), E(18, 3, 1), E(19, 3, 1)};
inline constexpr EffectCondition kSkill118C6[] = {C(7, 170)};
inline constexpr EffectRecord kSkill118E6[] = {E(20, 2, 1), E(18, 3, 1), E(19, 3, 1)};
// The rows run from the lowest condition value to the highest. With seven of them, the case for id
// 118 in SkillClausesOf must return 7, or the last rows are never handed out.
inline constexpr EffectClause kSkill118[] = {
    {1, 3, 0, kSkill118C0, kSkill118E0},
    {1, 3, 0, kSkill118C1, kSkill118E1},
    {1, 3, 0, kSkill118C2, kSkill118E2},
    {1, 3, 0, kSkill118C3, kSkill118E3},
    {1, 3, 0, kSkill118C4, kSkill118E4},
    {1, 3, 0, kSkill118C5, kSkill118E5},
    {1, 3, 0, kSkill118C6, kSkill118E6},
};
// Skill 119: group 41, level 1.
inline constexpr EffectCondition kSkill119C0[] = {C(28, 0), C(30, 0, 0, 1, 3)};
// The types run 130, 131, 134, 135, 132, 133, so the last two pairs are not in numeric order and
// should be left that way. All six records carry flags 2, a value no other skill here uses.
inline constexpr EffectRecord kSkill119E0[] = {E(130, 5, 2), E(131, 5, 2), E(134, 5, 2),
                                               E(135, 5, 2), E(132, 5, 2), E(133, 5, 2)};
// The condition pair is the same as that of skill 88, but it governs six effects here, so the
// effect count has to be 6.
inline constexpr EffectClause kSkill119[] = {
    {2, 6, 0, kSkill119C0, kSkill119E0},
};
// Skill 120: group 42, level 1.
inline constexpr EffectRecord kSkill120E0[] = {E(103, 20)};
inline constexpr EffectClause kSkill120[] = {
    {0, 1, 0, nullptr, kSkill120E0},
};
// Skill 122: group 49, level 1.
inline constexpr EffectCondition kSkill122C0[] = {C(29, 0), C(30, 0, 0, 1, 2), C(31, 1)};
// In this group the r of the second condition is twice the level, and the effects are plus and
// minus five times the level. Skill 124 at level 3 has r = 6 with 15 and -15. The first and third
// conditions are the same at all four levels.
inline constexpr EffectRecord kSkill122E0[] = {E(5, 5), E(6, -5)};
inline constexpr EffectClause kSkill122[] = {
    {3, 2, 0, kSkill122C0, kSkill122E0},
};
// Skill 123: group 49, level 2.
inline constexpr EffectCondition kSkill123C0[] = {C(29, 0), C(30, 0, 0, 1, 4), C(31, 1)};
inline constexpr EffectRecord kSkill123E0[] = {E(5, 10), E(6, -10)};
inline constexpr EffectClause kSkill123[] = {
    {3, 2, 0, kSkill123C0, kSkill123E0},
};
// Skill 124: group 49, level 3.
inline constexpr EffectCondition kSkill124C0[] = {C(29, 0), C(30, 0, 0, 1, 6), C(31, 1)};
inline constexpr EffectRecord kSkill124E0[] = {E(5, 15), E(6, -15)};
inline constexpr EffectClause kSkill124[] = {
    {3, 2, 0, kSkill124C0, kSkill124E0},
};
// Skill 125: group 49, level 4.
inline constexpr EffectCondition kSkill125C0[] = {C(29, 0), C(30, 0, 0, 1, 8), C(31, 1)};
// Level 4 has r = 2 * 4 = 8 and the values 20 and -20. The two values mirror each other at each
// level, so they are normally changed as a pair.
inline constexpr EffectRecord kSkill125E0[] = {E(5, 20), E(6, -20)};
inline constexpr EffectClause kSkill125[] = {
    {3, 2, 0, kSkill125C0, kSkill125E0},
};

// Pairs a pointer to the first clause with the number of clauses, because the arrays have
// different lengths and lose them when they become pointers. It owns nothing; the clauses it
// points at are static data and need no release.
struct SkillClauseArray {
    const EffectClause* clauses;
    // Must equal the number of rows in the array, and is 1, not 0, for the shared empty clause.
    int32_t count;
};

// The clauses of a skill id; the shared empty clause for ids 22..31.
constexpr SkillClauseArray SkillClausesOf(int32_t skillId) {
    // Each case repeats its skill id in the array name, and the two have to agree: a wrong pair
    // would compile and give one skill the clauses of another. The function is constexpr, so a
    // table can be filled from it at compile time.
    switch (skillId) {
    case 1: return {kSkill001, 1};
    case 2: return {kSkill002, 1};
    case 5: return {kSkill005, 1};
    case 6: return {kSkill006, 1};
    case 7: return {kSkill007, 1};
    case 9: return {kSkill009, 1};
    // The counts are literals that the compiler does not compare with the arrays. Most skills have
    // one clause; ids 10, 17, 67 and 118 have more and need extra care when rows are added or
    // removed.
    case 10: return {kSkill010, 3};
    case 11: return {kSkill011, 1};
    case 13: return {kSkill013, 1};
    case 14: return {kSkill014, 1};
    case 16: return {kSkill016, 1};
    case 17: return {kSkill017, 2};
    case 19: return {kSkill019, 1};
    // Ids jump from 19 to 32 here. The numbers left out have no arrays and take the default below.
    case 32: return {kSkill032, 1};
    case 33: return {kSkill033, 1};
    case 34: return {kSkill034, 1};
    case 35: return {kSkill035, 1};
    case 36: return {kSkill036, 1};
    case 37: return {kSkill037, 1};
    case 38: return {kSkill038, 1};
    case 39: return {kSkill039, 1};
    case 40: return {kSkill040, 1};
    case 41: return {kSkill041, 1};
    case 42: return {kSkill042, 1};
    case 43: return {kSkill043, 1};
    case 44: return {kSkill044, 1};
    case 45: return {kSkill045, 1};
    case 46: return {kSkill046, 1};
    case 47: return {kSkill047, 1};
    case 48: return {kSkill048, 1};
    case 49: return {kSkill049, 1};
    case 50: return {kSkill050, 1};
    case 51: return {kSkill051, 1};
    case 52: return {kSkill052, 1};
    case 53: return {kSkill053, 1};
    case 54: return {kSkill054, 1};
    case 55: return {kSkill055, 1};
    case 56: return {kSkill056, 1};
    case 57: return {kSkill057, 1};
    case 58: return {kSkill058, 1};
    case 59: return {kSkill059, 1};
    case 60: return {kSkill060, 1};
    case 61: return {kSkill061, 1};
    case 62: return {kSkill062, 1};
    case 63: return {kSkill063, 1};
    case 64: return {kSkill064, 1};
    case 65: return {kSkill065, 1};
    case 66: return {kSkill066, 1};
    case 67: return {kSkill067, 3};
    case 72: return {kSkill072, 1};
    case 73: return {kSkill073, 1};
    case 74: return {kSkill074, 1};
    case 75: return {kSkill075, 1};
    case 76: return {kSkill076, 1};
    case 77: return {kSkill077, 1};
    case 78: return {kSkill078, 1};
    case 79: return {kSkill079, 1};
    case 80: return {kSkill080, 1};
    case 81: return {kSkill081, 1};
    case 82: return {kSkill082, 1};
    case 84: return {kSkill084, 1};
    case 85: return {kSkill085, 1};
    case 86: return {kSkill086, 1};
    case 87: return {kSkill087, 1};
    case 88: return {kSkill088, 1};
    case 89: return {kSkill089, 1};
    case 90: return {kSkill090, 1};
    case 92: return {kSkill092, 1};
    case 93: return {kSkill093, 1};
    case 94: return {kSkill094, 1};
    case 95: return {kSkill095, 1};
    case 96: return {kSkill096, 1};
    case 97: return {kSkill097, 1};
    case 98: return {kSkill098, 1};
    case 99: return {kSkill099, 1};
    case 101: return {kSkill101, 1};
    case 102: return {kSkill102, 1};
    case 103: return {kSkill103, 1};
    case 104: return {kSkill104, 1};
    case 105: return {kSkill105, 1};
    case 106: return {kSkill106, 1};
    case 107: return {kSkill107, 1};
    case 108: return {kSkill108, 1};
    case 110: return {kSkill110, 1};
    case 111: return {kSkill111, 1};
    case 112: return {kSkill112, 1};
    case 113: return {kSkill113, 1};
    case 114: return {kSkill114, 1};
    case 115: return {kSkill115, 1};
    case 116: return {kSkill116, 1};
    case 117: return {kSkill117, 1};
    case 118: return {kSkill118, 7};
    case 119: return {kSkill119, 1};
    case 120: return {kSkill120, 1};
    case 122: return {kSkill122, 1};
    case 123: return {kSkill123, 1};
    case 124: return {kSkill124, 1};
    case 125: return {kSkill125, 1};
    // Reached by any id without a case: 22..31, but also numbers such as 91, 100 and 109, and ids
    // outside 1..126. A skill whose arrays exist but whose case was forgotten would end up here
    // too, without an error.
    default: break;
    }
    // The result is never a null pointer or a zero count, so callers can read the first clause
    // without a test. Ids that come this way all share one object, and its address stays the same
    // for each of them.
    return {&kEmptyEffectClause, 1};
}

}  // namespace skill_clause_data
