// The ability table: every ability that feeds the effect engine (the empty entry, the 126 skills, the 191 pilot
// abilities and the 107 robot abilities), and the ability index through which runtime records name an ability by a
// small category-local number (skill slots, the pilot-ability byte, the robot-ability byte).
#pragma once
#include <array>
#include <cstdint>

#include "rules/effects/effect_records.h"

inline constexpr int32_t kSkillCount = 126;
inline constexpr int32_t kPilotAbilityCount = 191;
inline constexpr int32_t kRobotAbilityCount = 107;
inline constexpr int32_t kAbilityTableSize = 1 + kSkillCount + kPilotAbilityCount + kRobotAbilityCount;  // 425
inline constexpr int32_t kAbilityIndexSize = kAbilityTableSize + 3;                                       // 428
inline constexpr int32_t kAbilityCategoryCount = 4;

// Position 0 the empty entry, 1..126 the skills, 127..317 the pilot abilities, 318..424 the robot abilities.
extern const std::array<AbilityEntry, kAbilityTableSize> AbilityTable;
// Four runs separated by category-0 entries at 0, 127, 319 and 427; the entry pointers are null until resolved.
// Read-only here: the index changes only through the calls below, each of which takes a new stamp.
extern const std::array<AbilityIndexEntry, kAbilityIndexSize>& AbilityIndex;
// Per category {first, last}; all zero until resolved, then {0, 0}, {0, 127}, {127, 319}, {319, 427}.
extern const std::array<AbilityCategoryRange, kAbilityCategoryCount>& AbilityCategoryRanges;

// Resolves the index once at start-up: the category ranges from the separators, and each entry's pointer to the
// table entry of the same category and id (null when none matches).
void BuildAbilityIndex();
// Back to the unresolved index of the program's start: every range zero, every entry pointer null.
void ResetAbilityIndex();
// Puts `entry` behind ability number n of category c (1..3, 1 <= n < the category's span); a number outside the
// category is left alone. Tests put entries of their own behind a number this way.
void SetAbilityIndexEntry(int32_t category, int32_t number, const AbilityEntry* entry);
// A value that changes whenever the index or the ranges change (never repeats); what is worked out from the index
// stays valid while the stamp is the one it was worked out under.
uint32_t GetAbilityIndexStamp();

// The entry of ability number n of category c (1..3); null for 0, a number outside the category's range, an
// unresolved entry or one without clauses.
const AbilityEntry* LookUpAbility(int32_t category, int32_t number);
// The category-local number of the entry with that id; 0 when the category has none.
int32_t FindAbilityNumber(int32_t category, int32_t id);
