// The tag-list commands: an event script builds numbered lists of squads from the squads in play, combines them
// like sets, and acts on every member at once: withdrawals, layer changes, moves out of a rectangle, boarding and
// launching, turns, map effects and moves to given cells; flags, sides, actions, selectability, unit parameters,
// ailments and spirit effects; random picks and a kill-count query. The blocking ones fill the map-action job with
// a loop over the list and yield with its continuation.
#pragma once

struct lua_State;

// Building and combining lists (taglist_commands.cpp).
int ScTaglistAssign(lua_State* state);
int ScTaglistClear(lua_State* state);
int ScTaglistInclude(lua_State* state);
int ScTaglistExclude(lua_State* state);
int ScTaglistSqueeze(lua_State* state);
int ScTaglistCalc(lua_State* state);
int ScTaglistCarryOver(lua_State* state);
int ScTaglistAssignToTagctrl(lua_State* state);
// Settings and values of every member (taglist_commands.cpp).
int ScTaglistFlagSet(lua_State* state);
int ScTaglistSetBelong(lua_State* state);
int ScTaglistActnumSet(lua_State* state);
int ScTaglistPieceColSet(lua_State* state);
int ScTaglistParamCtrl(lua_State* state);
int ScTaglistSetSpwp(lua_State* state);
int ScTaglistSpReflect(lua_State* state);
int ScTaglistRemoveRandPid(lua_State* state);
int ScTaglistRemoveRandPidX2(lua_State* state);
int ScTaglistGetMinimumShootNum(lua_State* state);
int ScTaglistMapeffStickTagN(lua_State* state);
int ScTaglistMapeffStickTagStop(lua_State* state);
// Map actions (taglist_action_commands.cpp).
int ScTaglistEscapeB(lua_State* state);
int ScTaglistLayerChangeB(lua_State* state);
int ScTaglistMoveoutRectB(lua_State* state);
int ScTaglistBoardingB(lua_State* state);
int ScTaglistDepartureB(lua_State* state);
int ScTaglistDirection(lua_State* state);
int ScTaglistDirectionTo(lua_State* state);
int ScTaglistMapeffB(lua_State* state);
int ScTaglistMoveN(lua_State* state);
int ScTaglistWaitB(lua_State* state);
