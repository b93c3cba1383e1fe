#include "data/lua/lua_limits.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <initializer_list>
#include <new>

namespace vela::mt {

namespace {

// Instructions between two looks at the budget.
constexpr int kBudgetStep = 1000;

struct InstructionBudget {
    int64_t perCall = 0;
    int64_t left = 0;
    int32_t depth = 0;  // calls from the game running now (one, plus those a
                        // command of the game made inside it)
    bool ranPast = false;
};

// The budget's key in the registry; the budget itself is a full userdata there, so it lives as long as the state.
const char kBudgetKey = 0;

InstructionBudget* BudgetOf(lua_State* state) {
    lua_rawgetp(state, LUA_REGISTRYINDEX, &kBudgetKey);
    auto* budget = static_cast<InstructionBudget*>(lua_touserdata(state, -1));
    lua_settop(state, -2);
    return budget;
}

// The count hook of every thread of a limited state. Without a budget (a state made elsewhere) the hook's count was the
// whole budget. Once the budget is spent the hook runs after every instruction, so a script that catches the error
// cannot go on.
void SpendInstructions(lua_State* state, lua_Debug*);

// Fails the running call as run past its budget, naming where (the function at `level`) it stopped.
[[noreturn]] void StopAtBudget(lua_State* state, int level) {
    lua_sethook(state, SpendInstructions, LUA_MASKCOUNT, 1);
    luaL_where(state, level);
    lua_pushliteral(state, "the script ran past its instruction budget");
    lua_concat(state, 2);
    lua_error(state);
    std::abort();  // lua_error does not return
}

void SpendInstructions(lua_State* state, lua_Debug*) {
    if (InstructionBudget* budget = BudgetOf(state); budget != nullptr) {
        budget->left -= lua_gethookcount(state);
        if (budget->left > 0) {
            if (lua_gethookcount(state) != kBudgetStep) {
                lua_sethook(state, SpendInstructions, LUA_MASKCOUNT, kBudgetStep);
            }
            return;
        }
        budget->ranPast = true;
    }
    StopAtBudget(state, 0);
}

// coroutine.create and coroutine.wrap, charging a whole step for the new coroutine: its hook counts from zero, and a
// coroutine that ends before its first step would otherwise run uncounted. The original is upvalue 1.
int StartCoroutineCharged(lua_State* state) {
    if (InstructionBudget* budget = BudgetOf(state); budget != nullptr) {
        budget->left -= kBudgetStep;
        if (budget->left <= 0) {
            budget->ranPast = true;
            StopAtBudget(state, 1);
        }
    }
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

// Replaces setmetatable with one that refuses a metatable with a finaliser: finalisers run with hooks off, so the
// instruction budget could not stop one that loops.
constexpr const char* kNoFinalisers =
    "local set = setmetatable\n"
    "setmetatable = function(t, m)\n"
    "  if type(m) == 'table' and rawget(m, '__gc') ~= nil then error('no finalisers') end\n"
    "  return set(t, m)\n"
    "end\n";

// load(chunk [, name [, mode [, env]]]) with the mode forced to text; the original load is upvalue 1. An absent
// environment stays absent (an explicit nil one is kept as nil).
int LoadTextOnly(lua_State* state) {
    if (lua_gettop(state) < 3) lua_settop(state, 3);
    lua_pushliteral(state, "t");
    lua_replace(state, 3);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

// ---- pattern matching ----
//
// string.find, match, gmatch and gsub match a pattern inside one C call, where the instruction budget's hook never
// runs: a pattern that backtracks over a long subject ("a*a*a*b" on 10000 'a's) would hold the game for hours. Before
// the match, the most work it can take is worked out from the pattern and the subject's length, and a match that
// could take more than kPatternWorkLimit steps is refused with an error, as a script that ran too long is stopped.
// The bound: every start position (one for an anchored pattern) times, for every item that can take a varying
// length ('*', '+', '-', a balance "%b", a back reference), the subject's length plus one, and two for every '?'.

constexpr double kPatternWorkLimit = 1e8;
// A match that is let run is charged to the instruction budget as one instruction for this many steps of its bound, so
// a loop of matches each under the limit is stopped like any other loop.
constexpr double kPatternStepsPerInstruction = 4.0;

// Past the set that starts at pattern[i] ('['): a ']' right after "[" or "[^" is a member, escapes are skipped.
std::size_t SkipSet(std::string_view pattern, std::size_t i) {
    ++i;
    if (i < pattern.size() && pattern[i] == '^') ++i;
    do {
        i += i < pattern.size() && pattern[i] == '%' ? 2 : 1;
    } while (i < pattern.size() && pattern[i] != ']');
    return i + 1;
}

// The bound above for `pattern` over a subject of `length` bytes; `anchorCounts` is false for gmatch, which takes a
// leading '^' as a plain character.
double PatternWorkBound(std::string_view pattern, std::size_t length, bool anchorCounts) {
    const double span = static_cast<double>(length) + 1.0;
    double work = span;
    std::size_t i = 0;
    if (anchorCounts && !pattern.empty() && pattern[0] == '^') {
        work = 1.0;
        i = 1;
    }
    auto multiply = [&](double factor) { work = std::min(work * factor, kPatternWorkLimit * 2.0); };
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '(' || c == ')') {
            ++i;
            continue;
        }
        if (c == '%' && i + 1 < pattern.size()) {
            const char next = pattern[i + 1];
            if (next == 'b' || (next >= '0' && next <= '9')) {  // a balance or a back reference: any length
                multiply(span);
                i += next == 'b' ? 4 : 2;
                continue;
            }
            if (next == 'f') {  // a frontier: its set, and no quantifier
                i += 2;
                if (i < pattern.size() && pattern[i] == '[') i = SkipSet(pattern, i);
                continue;
            }
            i += 2;  // a class or an escaped character
        } else if (c == '[') {
            i = SkipSet(pattern, i);
        } else {
            ++i;
        }
        if (i >= pattern.size()) break;
        const char quantifier = pattern[i];
        if (quantifier == '*' || quantifier == '+' || quantifier == '-') {
            multiply(span);
            ++i;
        } else if (quantifier == '?') {
            multiply(2.0);
            ++i;
        }
    }
    return work;
}

// The string library's find, match, gmatch or gsub (upvalue 1) behind the bound's check; upvalue 2 is the function's
// name, upvalue 3 whether a leading '^' anchors.
int MatchWithinBound(lua_State* state) {
    const char* name = lua_tostring(state, lua_upvalueindex(2));
    const bool plainFind = lua_toboolean(state, 4) != 0 && std::strcmp(name, "find") == 0;
    const int subjectType = lua_type(state, 1);
    const int patternType = lua_type(state, 2);
    if (!plainFind && (subjectType == LUA_TSTRING || subjectType == LUA_TNUMBER) &&
        (patternType == LUA_TSTRING || patternType == LUA_TNUMBER)) {
        std::size_t length = 0;
        std::size_t patternLength = 0;
        lua_tolstring(state, 1, &length);
        const char* pattern = lua_tolstring(state, 2, &patternLength);
        const double bound =
            PatternWorkBound({pattern, patternLength}, length, lua_toboolean(state, lua_upvalueindex(3)) != 0);
        if (bound > kPatternWorkLimit) {
            return luaL_error(state, "string.%s: the pattern could take too long over a subject of %d bytes, refused",
                              name, static_cast<int>(length));
        }
        if (InstructionBudget* budget = BudgetOf(state); budget != nullptr) {
            budget->left -= static_cast<int64_t>(bound / kPatternStepsPerInstruction);
            if (budget->left <= 0) {
                budget->ranPast = true;
                StopAtBudget(state, 1);
            }
        }
    }
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

// Puts the string library's matching functions behind MatchWithinBound (method calls on strings reach them too: the
// strings' metatable indexes the library's table).
void BoundPatternMatching(lua_State* state) {
    lua_getglobal(state, LUA_STRLIBNAME);
    for (const char* name : {"find", "match", "gmatch", "gsub"}) {
        lua_getfield(state, -1, name);
        lua_pushstring(state, name);
        lua_pushboolean(state, std::strcmp(name, "gmatch") != 0);
        lua_pushcclosure(state, MatchWithinBound, 3);
        lua_setfield(state, -2, name);
    }
    lua_settop(state, 0);
}

void SetGlobalNil(lua_State* state, const char* name) {
    lua_pushnil(state);
    lua_setglobal(state, name);
}

// The os library reduced to time and clock, as the global and as the loaded module.
void KeepTimeAndClockOfOs(lua_State* state) {
    lua_getglobal(state, LUA_OSLIBNAME);
    lua_createtable(state, 0, 2);
    for (const char* kept : {"time", "clock"}) {
        lua_getfield(state, -2, kept);
        lua_setfield(state, -2, kept);
    }
    lua_pushvalue(state, -1);
    lua_setglobal(state, LUA_OSLIBNAME);
    luaL_getsubtable(state, LUA_REGISTRYINDEX, "_LOADED");
    lua_insert(state, -2);
    lua_setfield(state, -2, LUA_OSLIBNAME);
    lua_settop(state, 0);
}

struct OpenRequest {
    LuaLibrarySet set;
    int64_t instructionsPerCall;
};

int OpenProtected(lua_State* state) {
    const OpenRequest request = *static_cast<const OpenRequest*>(lua_touserdata(state, 1));
    lua_settop(state, 0);
    const bool stage = request.set == LuaLibrarySet::Stage;
    const luaL_Reg libraries[] = {{"_G", luaopen_base},
                                  {LUA_TABLIBNAME, luaopen_table},
                                  {LUA_STRLIBNAME, luaopen_string},
                                  {LUA_COLIBNAME, luaopen_coroutine},
                                  {LUA_MATHLIBNAME, luaopen_math},
                                  {LUA_BITLIBNAME, luaopen_bit32},
                                  {LUA_OSLIBNAME, luaopen_os}};
    for (const luaL_Reg& library : libraries) {
        if (!stage && library.func != luaopen_base && library.func != luaopen_table && library.func != luaopen_string) {
            continue;
        }
        luaL_requiref(state, library.name, library.func, 1);
        lua_settop(state, 0);
    }
    for (const char* name : {"dofile", "loadfile", "collectgarbage"}) SetGlobalNil(state, name);
    lua_getglobal(state, LUA_STRLIBNAME);
    lua_pushnil(state);
    lua_setfield(state, -2, "dump");
    lua_settop(state, 0);
    BoundPatternMatching(state);
    if (stage) {
        KeepTimeAndClockOfOs(state);
        lua_getglobal(state, LUA_COLIBNAME);
        for (const char* name : {"create", "wrap"}) {
            lua_getfield(state, -1, name);
            lua_pushcclosure(state, StartCoroutineCharged, 1);
            lua_setfield(state, -2, name);
        }
        lua_settop(state, 0);
        lua_getglobal(state, "load");
        lua_pushcclosure(state, LoadTextOnly, 1);
        lua_pushvalue(state, -1);
        lua_setglobal(state, "load");
        lua_getglobal(state,
                      "loadstring");  // the compatibility name, when this Lua has it
        const bool hasLoadString = !lua_isnil(state, -1);
        lua_settop(state, -2);
        if (hasLoadString) lua_setglobal(state, "loadstring");
        lua_settop(state, 0);
    } else {
        for (const char* name : {"load", "loadstring"}) SetGlobalNil(state, name);
    }
    if (luaL_loadbufferx(state, kNoFinalisers, std::strlen(kNoFinalisers), "=setup", "t") != LUA_OK) {
        return lua_error(state);
    }
    lua_call(state, 0, 0);

    void* place = lua_newuserdata(state, sizeof(InstructionBudget));
    auto* budget = new (place) InstructionBudget{};
    budget->perCall = request.instructionsPerCall;
    budget->left = request.instructionsPerCall;
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kBudgetKey);
    // Threads take their creator's hook: every coroutine made from now on counts against the budget.
    lua_sethook(state, SpendInstructions, LUA_MASKCOUNT, kBudgetStep);
    return 0;
}

// Runs `run` as a call from the game on `thread`: see the header.
template <class Run>
int32_t WithinBudget(lua_State* thread, int64_t fallbackBudget, Run run) {
    InstructionBudget* budget = BudgetOf(thread);
    if (budget == nullptr) {
        if (lua_gethook(thread) == SpendInstructions) return run();  // inside a call that has its budget
        const lua_Hook hook = lua_gethook(thread);
        const int mask = lua_gethookmask(thread);
        const int count = lua_gethookcount(thread);
        lua_sethook(thread, SpendInstructions, LUA_MASKCOUNT, static_cast<int>(fallbackBudget));
        const int32_t status = run();
        lua_sethook(thread, hook, mask, count);
        return status;
    }
    const bool outermost = budget->depth++ == 0;
    if (outermost) {
        budget->left = budget->perCall;
        budget->ranPast = false;
    }
    // A call inside another leaves the count of a counting thread alone: starting it again would let a script that
    // calls the game in a loop run uncounted.
    if (outermost || lua_gethook(thread) != SpendInstructions) {
        lua_sethook(thread, SpendInstructions, LUA_MASKCOUNT, kBudgetStep);
    }
    const int32_t status = run();
    if (--budget->depth == 0) {
        // Between calls from the game the budget is whole again (a script run some other way gets a full one too),
        // and a thread stopped by the budget counts in steps again.
        budget->left = budget->perCall;
        lua_sethook(thread, SpendInstructions, LUA_MASKCOUNT, kBudgetStep);
    }
    return status;
}

}  // namespace

void* BudgetedAlloc(void* budget, void* block, std::size_t oldSize, std::size_t newSize) {
    LuaMemoryBudget& memory = *static_cast<LuaMemoryBudget*>(budget);
    const std::size_t old = block != nullptr ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        memory.used -= old;
        return nullptr;
    }
    if (newSize > old && newSize - old > memory.limit - std::min(memory.used, memory.limit)) return nullptr;
    void* resized = std::realloc(block, newSize);
    if (resized != nullptr) memory.used = memory.used - old + newSize;
    return resized;
}

bool OpenLimitedLibraries(lua_State* state, LuaLibrarySet set, int64_t instructionsPerCall) {
    OpenRequest request{set, instructionsPerCall};
    lua_pushcfunction(state, OpenProtected);
    lua_pushlightuserdata(state, &request);
    const bool opened = lua_pcall(state, 1, 0, 0) == LUA_OK;
    lua_settop(state, 0);
    return opened;
}

int32_t CallWithinBudget(lua_State* state, int arguments, int results, int64_t fallbackBudget) {
    return WithinBudget(state, fallbackBudget, [&] { return lua_pcall(state, arguments, results, 0); });
}

int32_t ResumeWithinBudget(lua_State* thread, int arguments, int64_t fallbackBudget) {
    return WithinBudget(thread, fallbackBudget, [&] { return lua_resume(thread, nullptr, arguments); });
}

bool RanPastBudget(lua_State* state) {
    const InstructionBudget* budget = BudgetOf(state);
    return budget != nullptr && budget->ranPast;
}

}  // namespace vela::mt
