// Lua states owned by LuaMisc, and scripts run from the data folder.
#include "data/lua/lua_misc.h"
#include "support/data_folder.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace {

using vela::mt::LuaMisc;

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
    lua_setfield(state, -2, "__gc");
    lua_setmetatable(state, -2);
    lua_setglobal(state, "watched");
}

TEST(LuaMiscTest, StatesHaveTheStandardLibrariesAndCloseWithTheObjectInOrder) {
    g_finalised.clear();
    {
        LuaMisc misc;
        lua_State* first = misc.NewState();
        lua_State* second = misc.NewState();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second);
        EXPECT_EQ(misc.StateCount(), 2);
        ASSERT_EQ(luaL_dostring(first, "v = string.format('%03d', math.floor(7.5)) .. table.concat({'a','b'})"), 0);
        lua_getglobal(first, "v");
        EXPECT_STREQ(lua_tostring(first, -1), "007ab");
        lua_pop(first, 1);
        PlantFinaliser(first, "first");
        PlantFinaliser(second, "second");
        EXPECT_TRUE(g_finalised.empty());
    }
    EXPECT_EQ(g_finalised, (std::vector<std::string>{"first", "second"}));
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
        lua_pushinteger(state_, 41);
        const int top = lua_gettop(state_);
        const int status = LuaMisc::RunFile(state_, path);
        EXPECT_EQ(lua_gettop(state_), top) << path;
        lua_pop(state_, 1);
        return status;
    }
    std::string Global(const char* name) {
        lua_getglobal(state_, name);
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
    Write("raises.lua", "value = 'ran'; error('stop here')");
    // A precompiled chunk is refused: only source text is loaded.
    lua_State* helper = misc_.NewState();
    ASSERT_EQ(luaL_dostring(helper, "chunk = string.dump(function() value = 'binary' end)"), 0);
    lua_getglobal(helper, "chunk");
    std::size_t size = 0;
    const char* bytes = lua_tolstring(helper, -1, &size);
    Write("binary.lua", std::string(bytes, size));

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
    const std::string path = "/" + std::string(300, 'a') + ".lua";
    EXPECT_EQ(Run(path.c_str()), LUA_ERRFILE);
}

}  // namespace
