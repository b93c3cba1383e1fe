// The two constant tables that give pilot skills their structure and texts: the key sets of the 60 skill groups and
// the level table (one row per skill: its group, its level within the group and five text keys). The skills'
// effects are category-1 entries of the ability table (ability_table.h); a skill id is also its local number.
#pragma once
#include <array>
#include <cstdint>

#include "rules/effects/effect_records.h"
#include "data/unit_rules.h"

struct SkillLevelRow {
    int32_t id;
    int32_t group;  // 1..49; 0 in the placeholder row
    int32_t level;  // from 1 within the group
    TextKeyBlock textKeys;  // name, group name, program text, group text, description
};

inline constexpr int32_t kSkillLevelRowCount = 117;
inline constexpr int32_t kSkillGroupCount = 60;

// Row 0 the placeholder ("Com_Bar11", "Com_Bar11", "Com_Blank", "Com_Blank", "Com_Bar7"); rows 1..116 grouped by
// ascending group, levels ascending without gaps.
extern const std::array<SkillLevelRow, kSkillLevelRowCount> SkillLevelTable;
// Per group 0..59: key 1 the group name, key 2 the skill-program text, key 3 the group text.
extern const std::array<TextKeyBlock, kSkillGroupCount> SkillGroupKeys;

// The index of the first row with the id; 0 (the placeholder row) when none has it.
int32_t FindSkillLevelRowIndex(int32_t id);
const SkillLevelRow& FindSkillLevelRow(int32_t id);
// The key set of a group; null for a group outside 0..59.
const TextKeyBlock* GetSkillGroupKeys(int32_t group);
// n levels above the id within its group, capped at the group's top level; the id itself for n < 1; 0 for an id
// without a row.
int32_t AdvanceSkillId(int32_t id, int32_t n);
// The first row of the group; 0 (none) for group 0 and a group without rows.
int32_t FindFirstSkillRowOfGroup(int32_t group);
// The contiguous rows of the group from its first row; 0 for group 0 and for a group without rows.
int32_t CountSkillLevels(int32_t group);
