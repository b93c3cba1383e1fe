// The personal ability of a pilot or robot: the byte of its runtime record that names a category-2 (pilot) or
// category-3 (robot) entry of the ability table, its display text and value, and its assignment from the owner's id
// family. A byte that names another owner's entry (left over from an earlier owner of the record) is repaired when
// its text is asked for.
#pragma once
#include <cstdint>
#include <span>

#include "data/coordinator.h"
#include "data/unit_rules.h"

// The text (from the scene text table) and value of the pilot's ability:
//   no pilot or record, or the generic pilot family: "Com_Blank", 1;
//   no ability: "Com_Bar7" (or "Com_Q7" while the definition's stat 1 is set or the pilot is held excluded), 1;
//   the pilot's own entry: the text and value of its name key ("Com_Blank", 1 when the table lacks the key);
//   a stale byte: "Com_Blank", 1, and the byte is reassigned (pilot with a kill rank) or cleared.
// A placeholder key the table lacks is written as the key itself.
void GetPilotAbilityText(PilotObject* pilot, std::span<char, kAbilityTextSize> outText, int32_t& outValue);
// The same text in a shared buffer that the next call overwrites.
const char* GetPilotAbilityTextBuffer(PilotObject* pilot);
// As the pilot's, over the robot families; no ability reads "Com_Q7", and a stale byte is reassigned only when all
// five upgrade levels are at least 5.
void GetRobotAbilityText(RobotObject* robot, std::span<char, kAbilityTextSize> outText, int32_t& outValue);

// Set the ability byte to the local number of the entry of the owner's id family (0 when none); the generic
// families and objects without a runtime record are left alone.
void AssignPilotAbility(PilotObject* pilot);
void AssignRobotAbility(RobotObject* robot);

bool HasPilotAbility(const PilotObject* pilot);
bool HasRobotAbility(const RobotObject* robot);
bool HasUnitRobotAbility(const vela::mt::Coordinator* unit);

// Whether all five upgrade levels of the robot (HP, EN, sight, mobility, armour) are at least 5.
bool IsRobotFullyUpgraded(const RobotData* robot);
