/*
 * Fills the loader's think records from tables that Lua scripts define. Load first runs the AI
 * runtime data set to see whether Lua data is wanted, then takes one of two paths: it asks script
 * functions in the AI data's own state for the tables matching a think id, or it reads fixed table
 * names, chosen by switches, in a fresh state. Both paths put the filled records into one list,
 * which GetThinkRecordList hands out as an array. Global reads, calls and table walks run
 * protected, so a script error turns into a failed read.
 */
#include "data/ai/ai_by_lua.h"

#include "app/progress/game_progress.h"
#include "data/ai/ai_data.h"
#include "data/director/startup_values.h"
#include "data/heap_singleton.h"
#include "data/lua/lua_misc.h"
#include "data/lua/lua_protected.h"
#include "platform/os/log_sink.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace rask::mt {

namespace {

using vela::mt::LuaMisc;
using vela::mt::RunProtected;

// A global switch and the global table that is read when the switch is on.
struct UseMode {
    const char* switchName;
    const char* tableName;
};

// A row's position is also the index of the record it fills, so changing the order would send
// tables to other records: thru_turn_only goes to Record(2).
constexpr UseMode kUseModes[kAiThinkRecordCount] = {
    {"UseDefault", "default_only"},   {"UseFlag", "flag_only"},         {"UseThruTurn", "thru_turn_only"},
    {"UseNotExist", "not_exist_only"}, {"UseArrived", "arrived_only"},
};

// Nil, booleans, numbers, strings and light userdata all give false.
bool IsReferenceValue(int type) {
    return type == LUA_TTABLE || type == LUA_TFUNCTION || type == LUA_TUSERDATA || type == LUA_TTHREAD;
}

// The text belongs to the value on top of the stack, so it must be used before the stack is cut
// back.
const char* ErrorText(lua_State* state) {
    const char* text = lua_tostring(state, -1);
    return text != nullptr ? text : "(error object is not a string)";
}

// Calls the global `name` with the `argumentCount` values on top of the stack (which it takes) and one result.
// Returns the Lua status; the result, or the error object, is left on top.
int CallGlobal(lua_State* state, const char* name, int argumentCount) {
    // The global is looked up inside the called function because the lookup itself can raise an
    // error through a metamethod; here that error becomes a status like any other. The lambda
    // cannot capture, so the name travels as a light userdata argument.
    lua_pushcfunction(state, [](lua_State* s) -> int {
        const char* global = static_cast<const char*>(lua_touserdata(s, 1));
        lua_remove(s, 1);
        lua_getglobal(s, global);
        lua_insert(s, 1);
        lua_call(s, lua_gettop(s) - 1, 1);
        return 1;
    });
    // With arguments a and b, the two inserts turn the stack from a, b into function, name, a, b.
    lua_insert(state, -argumentCount - 1);
    lua_pushlightuserdata(state, const_cast<char*>(name));
    lua_insert(state, -argumentCount - 1);
    return LuaMisc::Call(state, argumentCount + 1, 1);
}

struct GlobalRead {
    const char* name = nullptr;
    bool flag = false;
    bool isText = false;
    std::string text;
};

// Follows Lua's truth rule, by which only nil and false are false, so a switch set to 0 counts as
// on. A number also passes as text. The text is copied because Lua owns the original.
void ReadGlobalBody(lua_State* state, GlobalRead& read) {
    lua_getglobal(state, read.name);
    read.flag = lua_toboolean(state, -1) != 0;
    read.isText = lua_isstring(state, -1) != 0;
    if (read.isText) read.text = lua_tostring(state, -1);
}

// Reads a global of `state`; false when reading it raised an error.
bool ReadGlobal(lua_State* state, const char* name, GlobalRead& read) {
    read.name = name;
    return RunProtected(state, ReadGlobalBody, read);
}

// Runs the AI runtime data set in a fresh state and reads one boolean of it; false when the set did not run.
bool ReadRuntimeSetFlag(const char* name, bool& value) {
    // The return value tells whether the set ran and `value` what the flag was: an error while
    // reading the global gives true with `value` false.
    value = false;
    LuaMisc misc;
    lua_State* state = misc.NewState();
    if (state == nullptr || LuaMisc::RunFile(state, kAiRuntimeDataSetPath) != LUA_OK) return false;
    GlobalRead read;
    if (ReadGlobal(state, name, read)) value = read.flag;
    return true;
}

// The running scenario's key, as the progress record keeps it (up to 8 characters).
std::string CurrentScenarioKey() {
    const char* key = GetGameProgress().currentScenario;
    // A key of full length may have no terminator, so the length is bounded by the field.
    return std::string(key, strnlen(key, sizeof GetGameProgress().currentScenario));
}

// Bundles what the protected walks need, since they receive one object. ReadModeSwitches fills
// `switches` and ReadModeTables acts on them.
struct TableWalk {
    AI_ByLua* loader = nullptr;
    std::vector<AiThinkData*>* loaded = nullptr;
    bool switches[kAiThinkRecordCount] = {};
};

// Reads the global named `name` (nil for none) into `record`, and lists the record as loaded whatever the table held.
void ReadNamedTable(lua_State* state, const char* name, AiThinkData& record, std::vector<AiThinkData*>& loaded) {
    if (name != nullptr) {
        lua_getglobal(state, name);
    } else {
        lua_pushnil(state);
    }
    ReadThinkRecord(state, -1, record);
    lua_pop(state, 1);
    loaded.push_back(&record);
}

// Expects the table of names at stack index 1. Records are filled in the order of the walk, not by
// key, until none is left; a value that is not a name still uses up a record, read from nil.
void WalkPlatoonNames(lua_State* state, TableWalk& walk) {
    int filled = 0;
    lua_pushnil(state);
    while (filled < kAiThinkRecordCount && lua_next(state, 1) != 0) {
        const char* name = lua_tostring(state, -1);
        ReadNamedTable(state, name, walk.loader->Record(filled), *walk.loaded);
        ++filled;
        // Drops the value but leaves the key, which lua_next needs to find the next entry.
        lua_pop(state, 1);
    }
}

void ReadModeSwitches(lua_State* state, TableWalk& walk) {
    for (int i = 0; i < kAiThinkRecordCount; ++i) {
        lua_getglobal(state, kUseModes[i].switchName);
        walk.switches[i] = lua_toboolean(state, -1) != 0;
        lua_pop(state, 1);
    }
    lua_getglobal(state, "UseVirtualTimer");  // read by the data set's users; no effect here
    lua_pop(state, 1);
}

void ReadModeTables(lua_State* state, TableWalk& walk) {
    for (int i = 0; i < kAiThinkRecordCount; ++i) {
        // The record index follows the mode while the list stays compact: with only UseFlag and
        // UseArrived on, records 1 and 4 are filled and the list has two entries.
        if (walk.switches[i]) ReadNamedTable(state, kUseModes[i].tableName, walk.loader->Record(i), *walk.loaded);
    }
}

}  // namespace

AI_ByLua* AI_ByLua::Instance() { return HeapSingleton<AI_ByLua>::Get(); }
void AI_ByLua::DestroyInstance() { HeapSingleton<AI_ByLua>::Destroy(); }

AI_ByLua::AI_ByLua() { loaded_.reserve(7); }

// Empties the lists of pointers only; the records keep their contents.
void AI_ByLua::ClearLists() {
    std::fill(std::begin(handOver_), std::end(handOver_), nullptr);
    loaded_.clear();
}

// When Lua data is not wanted it returns before clearing, so the list of an earlier load stays.
// The think id matters only on the path through GetAiDataFromLuaFile.
bool AI_ByLua::Load(int32_t thinkId) {
    bool useLua = false;
    if (!ReadRuntimeSetFlag("UseThinkDataForLua", useLua) || !useLua) return false;
    ClearLists();
    bool buildData = false;
    if (ReadRuntimeSetFlag("Call_BuildData_Func", buildData) && buildData) {
        return GetAiDataFromLuaFile(thinkId, AI_Data::GetLuaState());
    }
    return ReadUseModeTables();
}

bool AI_ByLua::LoadWithFixedKey(int32_t thinkId) {
    // MakeAiBehaviourFileName reads this mark in place of a parameter; it is taken back after the
    // load so that later loads use the scenario's key again.
    fixedKey_ = 1;
    const bool loaded = Load(thinkId);
    fixedKey_ = 0;
    return loaded;
}

// The array is a member that each call refills, so a caller must not hold it across calls. Two
// loaded records give two pointers followed by nulls.
AiThinkData* const* AI_ByLua::GetThinkRecordList() {
    if (loaded_.empty()) return nullptr;
    std::fill(std::begin(handOver_), std::end(handOver_), nullptr);
    for (std::size_t i = 0; i < loaded_.size() && i < kAiThinkRecordCount; ++i) handOver_[i] = loaded_[i];
    return handOver_;
}

bool AI_ByLua::GetAiDataFromLuaFile(int32_t thinkId, lua_State* state) {
    if (state == nullptr || thinkId < 0) return false;
    char fileName[512];
    if (!MakeAiBehaviourFileName(fileName, sizeof fileName)) return false;

    // The state is the caller's and lives on, so each exit from here restores the stack to this
    // height.
    const int top = lua_gettop(state);
    auto fail = [&] {
        lua_settop(state, top);
        return false;
    };
    if (CallGlobal(state, "GetAiDataFromLuaFile", 0) != LUA_OK) {
        plat::os::LogOut("GetAiDataFromLuaFile() 関数呼び出し失敗\n");
        plat::os::LogOut("error : %s\n", ErrorText(state));
        return fail();
    }
    if (!IsReferenceValue(lua_type(state, -1))) return fail();
    // An absolute index, which stays right while later steps push more values.
    const int data = lua_gettop(state);
    if (LuaMisc::RunFile(state, kAiRuntimeDataSetPath) != LUA_OK) return fail();

    constexpr const char* kPlatoonFunction = "found_matched_platoon_data";
    // Pushes a copy, because CallGlobal takes its arguments off the stack.
    lua_pushvalue(state, data);
    lua_pushinteger(state, thinkId);
    if (CallGlobal(state, kPlatoonFunction, 2) != LUA_OK) {
        plat::os::LogOut("'%s' 関数呼び出し失敗\n", kPlatoonFunction);
        plat::os::LogOut("error : %s\n", ErrorText(state));
        return fail();
    }
    // Only a table lists names; any other value has nothing to walk.
    if (!lua_istable(state, -1)) return fail();

    ClearLists();
    TableWalk walk{this, &loaded_};
    // The -1 passes the table on top to the walk, which sees it as index 1. If the walk fails
    // midway, the records read so far stay listed.
    const bool walked = RunProtected(state, WalkPlatoonNames, walk, -1);
    lua_settop(state, top);
    return walked;
}

// Switches and tables are read from the same state, so they come from one run of the data set. All
// switches are read before the first table, so an error among them leaves the list empty.
bool AI_ByLua::ReadUseModeTables() {
    LuaMisc misc;
    lua_State* state = misc.NewState();
    if (state == nullptr || LuaMisc::RunFile(state, kAiRuntimeDataSetPath) != LUA_OK) return false;
    loaded_.clear();
    GlobalRead useLua;
    if (!ReadGlobal(state, "UseThinkDataForLua", useLua) || !useLua.flag) return false;
    TableWalk walk{this, &loaded_};
    if (!RunProtected(state, ReadModeSwitches, walk)) return false;
    return RunProtected(state, ReadModeTables, walk);
}

// One script's function turns the key into a file name, and a second script in the same state
// supplies the folder; an expanded folder .\pool and the name a.lua give .\pool\a.lua.
bool AI_ByLua::MakeAiBehaviourFileName(char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) return false;
    const std::string key = fixedKey_ != 0 ? std::string(kAiFixedKey) : CurrentScenarioKey();

    LuaMisc misc;
    lua_State* state = misc.NewState();
    if (state == nullptr || LuaMisc::RunFile(state, kAiConfigurationScriptPath) != LUA_OK) return false;
    lua_pushstring(state, key.c_str());
    if (CallGlobal(state, "make_ai_behavior_file_name", 1) != LUA_OK || !lua_isstring(state, -1)) return false;
    // Copied before the pop, after which Lua may free its string.
    const std::string name = lua_tostring(state, -1);
    lua_pop(state, 1);

    if (LuaMisc::RunFile(state, kDataModelConfigurationScriptPath) != LUA_OK) return false;
    GlobalRead pool;
    if (!ReadGlobal(state, "PathOf_AI_Lua_Pool", pool) || !pool.isText || pool.text.empty()) return false;
    lua_pushstring(state, ".\\");
    lua_pushstring(state, pool.text.c_str());
    if (CallGlobal(state, "expand_path", 2) != LUA_OK || !lua_isstring(state, -1)) return false;
    const int written = std::snprintf(buffer, size, "%s%s%s", lua_tostring(state, -1), "\\", name.c_str());
    // A cut name would name another file.
    if (written < 0 || static_cast<std::size_t>(written) >= size) {
        // The terminator needs room too, so a 512-byte buffer takes at most 511 characters.
        buffer[0] = '\0';
        return false;
    }
    return true;
}

}  // namespace rask::mt
