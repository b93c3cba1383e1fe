// The 335 native script commands and the 308 named constants of the event scripts. Command names are upper case
// with the prefix "SC_" and a family word (SC_GAME_OVER_SET belongs to GAME); "_B" names suspend the script until
// their job is done, "_N" names start a job without waiting. Constants name sound-effect cues "SE_<cue, four
// digits>" and BGM ids "BGM_<id, three digits>": the stage scripts and the scripted battle use these names.
#pragma once
#include "script/lua/lua_host.h"

#include <cstdint>

inline constexpr int kScriptCommandCount = 335;
inline constexpr int kScriptConstantCount = 308;

// Each followed by its end pair ({null, null} and {null, -1}).
extern const ScriptCommand ScriptCommands[kScriptCommandCount + 1];
extern const ScriptConstant ScriptConstants[kScriptConstantCount + 1];

// The value of the named constant; false when there is none.
bool FindScriptConstant(const char* name, int32_t& value);
