// The battle-event query commands of the event scripts (the BTLBEF, BTLAFT and BOMBEF families): what the check
// functions around a fight ask of it. They read the current battle (battle_event_context.h) and change nothing but
// the battle-message choice.
#pragma once

struct lua_State;

int ScBtlbefChkBtlmess(lua_State* state);
int ScBtlbefGetBtlmessNo(lua_State* state);
int ScBtlbefUseWeaponChk(lua_State* state);
int ScBtlbefIsJoinId(lua_State* state);
int ScBtlbefIsJoinTag(lua_State* state);
int ScBattleIsMapwep(lua_State* state);
// SC_BTLAFT_IS_MAXBREAK and SC_BOMBEF_IS_MAXBREAK.
int ScBattleIsMaxbreak(lua_State* state);
int ScBtlbefGetPlacement(lua_State* state);
int ScBtlaftUsedWeaponChk(lua_State* state);
int ScBtlaftIsJoinId(lua_State* state);
int ScBtlaftDeadChk(lua_State* state);
int ScBtlaftHitChk(lua_State* state);
int ScBombefDeadChk(lua_State* state);
int ScBombefDestroyChk(lua_State* state);
int ScBombefShotdownChk(lua_State* state);
int ScBombefGetShotdownPid(lua_State* state);
int ScBombefGetShotdownCountupPid(lua_State* state);
int ScBombefGetBombPid(lua_State* state);
int ScBombefSongChk(lua_State* state);
int ScBombefTettaiChk(lua_State* state);
