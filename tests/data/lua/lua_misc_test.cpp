// Lua states owned by LuaMisc, and scripts run from the data folder.
#include "data/lua/lua_misc.h"
#include "support/data_folder.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace {

using vela::mt::LuaMisc;

// Runs small scripts on Lua states obtained from a LuaMisc and checks what a state offers, what a
// call may spend and when the states close. The states belong to the LuaMisc that made them, so no
// test closes one; finalisers planted in two of them write to this list when their owner is
// destroyed. The later tests write scripts to a data folder, run them by path and read the results
// from Lua globals.
std::vector<std::string> g_finalised;

int NoteFinalised(lua_State* state) {
    g_finalised.emplace_back(lua_tostring(state, lua_upvalueindex(1)));
    return 0;
}

// Leaves in `state` a global whose finaliser records `name` when the state is closed.
void PlantFinaliser(lua_State* state, const char* name) {
    lua_newtable(state);
    lua_newtable(state);
    lua_pushstring(state, name);
    lua_pushcclosure(state, NoteFinalised, 1);
    // __gc has to be in the metatable before lua_setmetatable attaches it, because Lua marks an
    // object for finalisation at that moment and ignores a field added later.
    lua_setfield(state, -2, "__gc");
    lua_setmetatable(state, -2);
    // The global keeps the table reachable, so no earlier collection can run the finaliser.
    lua_setglobal(state, "watched");
}

TEST(LuaMiscTest, StatesHaveTheDataLibrariesAndCloseWithTheObjectInOrder) {
    g_finalised.clear();
    {
        LuaMisc misc;
        lua_State* first = misc.NewState();
        lua_State* second = misc.NewState();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second);
        EXPECT_EQ(misc.StateCount(), 2);
        ASSERT_EQ(luaL_dostring(first, "v = string.format('%03d', 7) .. table.concat({'a','b'})"), 0);
        lua_getglobal(first, "v");
        EXPECT_STREQ(lua_tostring(first, -1), "007ab");
        lua_pop(first, 1);
        PlantFinaliser(first, "first");
        PlantFinaliser(second, "second");
        // Both watched tables are still referenced here, so the names compared after the block can
        // only come from the destructor of misc, in the order the states were created.
        EXPECT_TRUE(g_finalised.empty());
    }
    EXPECT_EQ(g_finalised, (std::vector<std::string>{"first", "second"}));
}

// What a data script can reach: no file, system, module or debug library, nothing that loads code.
TEST(LuaMiscTest, AScriptCannotReachTheMachine) {
    LuaMisc misc;
    lua_State* state = misc.NewState();
    ASSERT_NE(state, nullptr);
    for (const char* name : {"io", "os", "package", "require", "debug", "math", "coroutine", "load", "loadstring",
                             "loadfile", "dofile", "collectgarbage"}) {
        lua_getglobal(state, name);
        EXPECT_TRUE(lua_isnil(state, -1)) << name;
        lua_pop(state, 1);
    }
    ASSERT_EQ(luaL_dostring(state, "dump = type(string.dump)"), LUA_OK);
    lua_getglobal(state, "dump");
    EXPECT_STREQ(lua_tostring(state, -1), "nil");
    lua_pop(state, 1);
    for (const char* name : {"ipairs", "pairs", "setmetatable", "string", "table"}) {
        lua_getglobal(state, name);
        EXPECT_FALSE(lua_isnil(state, -1)) << name;
        lua_pop(state, 1);
    }
    // A finaliser would run with no instruction budget: none may be set from a script.
    ASSERT_EQ(luaL_loadstring(state, "setmetatable({}, {__gc = function() while true do end end})"), LUA_OK);
    // If the metatable were accepted, this call would end with LUA_OK, so the error shows that
    // setmetatable itself refused __gc.
    EXPECT_EQ(LuaMisc::Call(state, 0, 0), LUA_ERRRUN);
    lua_pop(state, 1);
    ASSERT_EQ(luaL_loadstring(state, "v = getmetatable(setmetatable({}, {__index = {}})) ~= nil"), LUA_OK);
    EXPECT_EQ(LuaMisc::Call(state, 0, 0), LUA_OK);
}

// A script that loops or grows without end fails its call; the state goes on working.
TEST(LuaMiscTest, ACallThatRunsOrGrowsPastItsBudgetFails) {
    LuaMisc misc;
    lua_State* state = misc.NewState();
    ASSERT_NE(state, nullptr);
    // Ignores the status of the nested call, so a spent budget must also stop the outer loop,
    // which would otherwise go on calling.
    lua_register(state, "again", [](lua_State* s) -> int {
        lua_getglobal(s, "noop");
        LuaMisc::Call(s, 0, 0);
        return 0;
    });
    // The cases share one state and run in order, so the last one, which succeeds, also shows that
    // the failures before it did not use up its budget or memory. In the pcall case the script
    // catches the inner error and loops again, so the failure has to get past pcall to end the
    // call.
    const struct {
        const char* script;
        int status;
    } cases[] = {
        {"while true do end", LUA_ERRRUN},
        {"local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 100000) .. i end", LUA_ERRMEM},
        {"s = string.rep('x', 64 * 1024 * 1024)", LUA_ERRMEM},
        // The game's functions that the script calls and that call Lua again run on the script's budget.
        {"function noop() end while true do again() end", LUA_ERRRUN},
        {"while true do pcall(function() while true do end end) end", LUA_ERRRUN},
        {"v = 0 for i = 1, 10000 do v = v + i end", LUA_OK},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(luaL_loadstring(state, c.script), LUA_OK) << c.script;
        EXPECT_EQ(LuaMisc::Call(state, 0, 0), c.status) << c.script;
        lua_settop(state, 0);
    }
    // The sum is 10000 * 10001 / 2 = 50005000, so the loop ran to its end.
    lua_getglobal(state, "v");
    EXPECT_EQ(lua_tointeger(state, -1), 50005000);
}

class LuaRunFileTest : public testing::Test {
protected:
    void SetUp() override {
        state_ = misc_.NewState();
        ASSERT_NE(state_, nullptr);
    }
    void Write(const std::string& relative, const std::string& text) {
        ASSERT_TRUE(folder_.Dir().WriteFile(relative, text));
    }
    // Runs `path` and checks that the stack is as deep as before.
    int Run(const char* path) {
        // With one value already on the stack, a RunFile that pops too much shows up as a depth of
        // 0 instead of 1.
        lua_pushinteger(state_, 41);
        const int top = lua_gettop(state_);
        const int status = LuaMisc::RunFile(state_, path);
        EXPECT_EQ(lua_gettop(state_), top) << path;
        lua_pop(state_, 1);
        return status;
    }
    std::string Global(const char* name) {
        lua_getglobal(state_, name);
        // The text is copied before the pop, after which Lua may free the string.
        std::string text = lua_isstring(state_, -1) ? lua_tostring(state_, -1) : "(none)";
        lua_pop(state_, 1);
        return text;
    }

    testsupport::DataFolder folder_;
    LuaMisc misc_;
    lua_State* state_ = nullptr;
};

TEST_F(LuaRunFileTest, RunsTheFileUnderTheDataFolderWhateverItsLetterCase) {
    Write("commondata/MTDATA/Lua_Pool/set.lua", "value = 'from the data folder'");
    EXPECT_EQ(Run("/CommonData/MtData/lua_pool/set.lua"), LUA_OK);
    EXPECT_EQ(Global("value"), "from the data folder");
    Write("CommonData/second.lua", "value = 'again'");
    EXPECT_EQ(Run("\\CommonData\\second.lua"), LUA_OK);
    EXPECT_EQ(Global("value"), "again");
}

TEST_F(LuaRunFileTest, FailuresAnswerTheLuaStatusAndLeaveTheStack) {
    Write("bad_syntax.lua", "value = = 1");
    // The global is set before the error, and this file runs before binary.lua, so finding 'ran'
    // at the end shows that the binary chunk was not executed.
    Write("raises.lua", "value = 'ran'; error('stop here')");
    // A precompiled chunk is refused: only source text is loaded.
    lua_State* helper = luaL_newstate();
    luaL_openlibs(helper);
    ASSERT_EQ(luaL_dostring(helper, "chunk = string.dump(function() value = 'binary' end)"), 0);
    lua_getglobal(helper, "chunk");
    std::size_t size = 0;
    // The dump can contain zero bytes, so its length is taken along, and the bytes are copied out
    // before lua_close frees them.
    const char* bytes = lua_tolstring(helper, -1, &size);
    Write("binary.lua", std::string(bytes, size));
    lua_close(helper);

    const struct {
        const char* path;
        int status;
    } cases[] = {{"/missing.lua", LUA_ERRFILE},
                 {"/bad_syntax.lua", LUA_ERRSYNTAX},
                 {"/raises.lua", LUA_ERRRUN},
                 {"/binary.lua", LUA_ERRSYNTAX}};
    for (const auto& test : cases) EXPECT_EQ(Run(test.path), test.status) << test.path;
    EXPECT_EQ(Global("value"), "ran");
    EXPECT_EQ(LuaMisc::RunFile(nullptr, "/raises.lua"), LUA_ERRFILE);
    EXPECT_EQ(LuaMisc::RunFile(state_, nullptr), LUA_ERRFILE);
}

TEST_F(LuaRunFileTest, APathOutgrowingThePathLimitIsAMissingFile) {
    // 1 + 300 + 4 = 305 characters. The answer is the same status as for /missing.lua, and Run
    // checks the stack here too.
    const std::string path = "/" + std::string(300, 'a') + ".lua";
    EXPECT_EQ(Run(path.c_str()), LUA_ERRFILE);
}

}  // namespace
