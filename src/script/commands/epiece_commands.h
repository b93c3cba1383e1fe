// The enemy piece commands of the event scripts (the EPIECE family): place pieces from an enemy placement table,
// move one, wait for one or for all, withdraw one and set a piece's colour.
#pragma once

struct lua_State;

int ScEpieceScramble(lua_State* state);
int ScEpieceMove(lua_State* state);
int ScEpieceWait(lua_State* state);
int ScEpieceEscape(lua_State* state);
int ScEpiecePieceColSet(lua_State* state);
