// The unit commands of the event scripts (the UNIT family): removals, flags, forms, squad moves, parameters, spirit
// and repair effects, pilot and robot queries, partners, growth copies, ailments and carriers.
#pragma once
#include <cstdint>

struct lua_State;
struct ScriptKey;
namespace vela::mt {
class Coordinator;
}

// Pushes the pilot key string of the unit ("pid_Invalid" for no unit, nil for a pilot without key string); 1.
int PushUnitPilotKey(lua_State* state, const vela::mt::Coordinator* unit);

int ScUnitFormChange(lua_State* state);
int ScUnitFlagSet(lua_State* state);
int ScUnitBombB(lua_State* state);
int ScUnitEscapeB(lua_State* state);
int ScUnitJoinToTag(lua_State* state);
int ScUnitLeaveFromTag(lua_State* state);
int ScUnitParamGet(lua_State* state);
int ScUnitParamCtrl(lua_State* state);
int ScUnitSpEffectB(lua_State* state);
int ScUnitSpReflect(lua_State* state);
int ScUnitRepairEffectB(lua_State* state);
int ScUnitGetTagpos(lua_State* state);
int ScUnitSetTagpos(lua_State* state);
int ScUnitTypeCheck(lua_State* state);
int ScUnitGetPid(lua_State* state);
int ScUnitGetRid(lua_State* state);
int ScUnitGetPartnerPid(lua_State* state);
int ScUnitGetPartnerRid(lua_State* state);
int ScUnitReplaceTwoUnit(lua_State* state);
int ScUnitRideOnRobot(lua_State* state);
int ScUnitGrowthCopy(lua_State* state);
int ScUnitIsBording(lua_State* state);
int ScUnitGetCustomMoney(lua_State* state);
int ScUnitSetSpwp(lua_State* state);
int ScUnitChkExaction(lua_State* state);
int ScUnitChgCarryMother(lua_State* state);

// The partner of the squad the key selects (in play, else among all squads): for n 1 or 2 the slot-0 unit when the
// slot-1 unit is selected by the key, else for n 0 or 2 the slot-1 unit when the slot-0 unit is; null otherwise.
vela::mt::Coordinator* GetPartnerUnit(const ScriptKey& key, int32_t n, bool& found);
// The unit leaves its squad into a new squad (kind 4, number 20) placed at the old squad's cell; false (nothing
// changed) when its squad holds only this unit.
bool LeaveFromTag(vela::mt::Coordinator* unit, const char* name);
// Position 0 or 1 equal to the unit's slot: nothing; otherwise a squad of several units selects its first slot.
void SetUnitTagPosition(vela::mt::Coordinator* unit, int32_t position);
