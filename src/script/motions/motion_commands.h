// The MOTION script commands: test, activate (with its cut-in), reverse, forbid and unlimit the special unit motions
// of a group number (0 to 13; any other number does nothing).
#pragma once

struct lua_State;

int ScMotionCheck(lua_State* state);
int ScMotionExec(lua_State* state);
int ScMotionReverse(lua_State* state);
int ScMotionFlagSet(lua_State* state);
int ScMotionForbidLimiterSet(lua_State* state);
