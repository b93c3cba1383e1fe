// Pilot display names composed in the language's name order, and the safe pilot accessors of the status screens.
#pragma once
#include <cstdint>
#include <string>

#include "data/records/unit_objects.h"

// Orders the two name parts for the current language and joins them: languages 0, 3 and 4 put (a, b) together
// with flag 1, else (b, a) around "Com_NameBullet"; languages 1 and 2 give (a, b) with flag 1, else (b, a), around
// "Com_Blank". A null part or "-" is absent; only one part present gives that part, none gives "Com_Blank".
void ComposeNameParts(int32_t flag, const char* a, const char* b, std::string& out);
// The same into a caller buffer (cleared first, always terminated); nothing for a null buffer or a length <= 0.
void ComposeNameToBuffer(int32_t flag, const char* a, const char* b, char* buffer, int32_t length);
// The pilot's surname and given name in the name record's order (in language 1 order flag 0 unless the
// definition is name-editable, flag 0x20000); "Com_Blank" without pilot, runtime record, definition or name record.
void ComposePilotDisplayName(const PilotObject* pilot, std::string& out);

// 0 without pilot or runtime record.
int32_t GetPilotMaxSpOrZero(const PilotObject* pilot);
int32_t GetPilotExpOrZero(const PilotObject* pilot);
int32_t GetPilotLevelOrZero(const PilotObject* pilot);
int32_t GetPilotSpOrZero(const PilotObject* pilot);
int32_t GetPilotWillOrZero(const PilotObject* pilot);
int32_t GetPilotExpToNextOrZero(const PilotObject* pilot);
// Will >= value (0 >= value without runtime record).
bool IsPilotWillAtLeast(const PilotObject* pilot, int32_t value);
// 50 for a pilot with a kill rank whose id family is 0x99D0 or 0x9B10; else 0.
int32_t GetHeroRankBonus(const PilotObject* pilot);

namespace vela::mt {
class Coordinator;
}

// GetPilotMaxWill; 0 without pilot or runtime record.
int32_t GetPilotMaxWillOrZero(const PilotObject* pilot);
// The first text of the pilot's name record (null without one); the same for the name row of a pilot id (null for
// -1); the text of "BTKW_DISPNAME_NOPILOT".
const char* GetPilotDataText32(const PilotObject* pilot);
const char* GetPilotNameTextById(int32_t pilotId);
const char* GetNoPilotDisplayName();
// The name text of the robot's definition; null without one.
const char* GetRobotObjectName(const RobotObject* robot);

// Kill-rank tests on a runtime record (false for null) and on a unit's pilot.
bool PilotDataHasKillRank(const PilotData* data);
bool PilotDataIsKillRank2(const PilotData* data);
bool HasUnitPilotKillRank(const vela::mt::Coordinator* unit);
// A fixed pilot (definition flag 0x80000) while bit 17 of the game-state flag word is clear.
bool IsFixedPilotInPlay(const PilotObject* pilot);

// Runtime record and definition through out-parameters; true when both exist.
bool GetPilotDataAndDefinition(const PilotObject* pilot, PilotData*& data, PilotDefinition*& definition);
bool GetUnitPilotDataAndDefinition(const vela::mt::Coordinator* unit, PilotData*& data, PilotDefinition*& definition);
bool GetRobotDataAndDefinition(const RobotObject* robot, RobotData*& data, RobotDefinition*& definition);
bool GetUnitRobotDataAndDefinition(const vela::mt::Coordinator* unit, RobotData*& data, RobotDefinition*& definition);

// The id family (the upper 16 bits of the id) through the out-parameter; false (family untouched) when the id is -1
// (no part or definition).
bool GetPilotIdFamily(const PilotObject* pilot, int32_t& family);
bool GetUnitPilotIdFamily(const vela::mt::Coordinator* unit, int32_t& family);
bool GetRobotIdFamily(const RobotObject* robot, int32_t& family);
bool GetUnitRobotIdFamily(const vela::mt::Coordinator* unit, int32_t& family);

// Crew roles that grey out pilot values. A non-combat pilot's definition has base stat 1 = 0; a linked unit's
// relation entry is linked or linked to a reserved seat.
bool IsNonCombatOrLinkedPilotUnit(const vela::mt::Coordinator* unit);
bool IsNonCombatLinkedPilotUnit(const vela::mt::Coordinator* unit);
// No unit of the director's placed lists carries the pilot, linked units aside.
bool IsPilotWithoutOwnUnit(const PilotObject* pilot);
bool IsSpareNonCombatPilot(const PilotObject* pilot);
