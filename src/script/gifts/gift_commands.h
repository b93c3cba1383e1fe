// SC_GIFT_EXEC_B: hands out what a gift table lists, showing it in the gift window first when anything is to be
// shown.
#pragma once

struct lua_State;

int ScGiftExecB(lua_State* state);
