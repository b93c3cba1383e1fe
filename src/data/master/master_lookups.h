// Lookups of master rows by id through the id indexes. FindPilotNameRecord is declared in data/pilot_names.h.
#pragma once
#include <cstdint>

#include "data/records/master_rows.h"

// The pilot definition of a pilot id ("pidividx"); -1 or an id without a pair gives the first definition; null only
// when there is no pilot table.
PilotDefinition* FindPilotDefinition(int32_t pilotId);
// The robot definition of a robot id ("ridividx"); null for -1, an unknown id or a missing table.
RobotDefinition* FindRobotMasterRecord(int32_t robotId);
// The robot definition of a robot number (what the motion robot lists and the battle scene's unit entries hold) in
// the given form (its form among the robots sharing the number, 0 the first): the first such row of the robot table;
// null for number 0 (none) or outside 1..65535, when no robot has the number in that form, or without a table.
RobotDefinition* FindRobotByNumber(int32_t robotNumber, int32_t form);
// The "wpn-1r" weapon set whose robot id equals the argument; null otherwise.
WeaponSet* FindWeaponOneRecord(int32_t robotId);
