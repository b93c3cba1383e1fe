#include "script/commands/script_tables.h"
#include "script/lua/lua_host.h"
#include "data/lua/tagged_value.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>
#include <string>

namespace {

// The polls of the test continuation and what it answers.
int g_polls = 0;
uint8_t g_pollAnswer = 0;
uint8_t CountingPoll(TQLuaMng*) {
    ++g_polls;
    return g_pollAnswer;
}
const ScriptContinuation kCountingContinuation{CountingPoll};

// A blocking command of the protocol: empties its stack, then yields with its continuation.
int WaitCommand(lua_State* state) {
    lua_settop(state, 0);
    return YieldWithContinuation(state, kCountingContinuation);
}

const ScriptCommand kTestCommands[] = {{"TEST_WAIT_B", WaitCommand}, {nullptr, nullptr}};

class LuaHostTest : public testing::Test {
protected:
    void SetUp() override {
        g_polls = 0;
        g_pollAnswer = 0;
        ASSERT_NE(host.NewState(), nullptr);
        ASSERT_EQ(host.RegisterCommands(kTestCommands), 1);
    }

    void Run(const char* source) {
        lua_State* state = host.MainState();
        ASSERT_EQ(luaL_loadbufferx(state, source, std::strlen(source), "=test", "t"), LUA_OK);
        ASSERT_EQ(lua_pcall(state, 0, 0, 0), LUA_OK) << lua_tostring(state, -1);
    }

    std::string Global(const char* name) {
        lua_State* state = host.MainState();
        lua_getglobal(state, name);
        const char* text = lua_tostring(state, -1);
        std::string value = text != nullptr ? text : (lua_isnil(state, -1) ? "nil" : "?");
        lua_pop(state, 1);
        return value;
    }

    TQLuaMng host;
};

TEST_F(LuaHostTest, RegistersTheCatalogueAndTheConstants) {
    lua_State* state = host.MainState();
    EXPECT_EQ(host.RegisterCommands(ScriptCommands), 335);
    lua_pushnumber(state, 1);  // something left on the stack: registering constants empties it
    EXPECT_EQ(host.RegisterConstants(ScriptConstants), 308);
    EXPECT_EQ(lua_gettop(state), 0);
    Run("F = type(SC_WAIT_B) .. type(SC_SCREEN_Y) .. type(print) .. type(SCDEB_TEAM_DISSOLUTION)");
    EXPECT_EQ(Global("F"), "functionfunctionfunctionfunction");
    Run("V = table.concat({SE_0003, SE_0024, SE_0175, SE_0588, SE_8671, BGM_000, BGM_130}, ',')");
    EXPECT_EQ(Global("V"), "3,24,175,588,8671,0,130");
    Run("N = tostring(SE_0023) .. tostring(SE_0026) .. tostring(BGM_131)");
    EXPECT_EQ(Global("N"), "nilnilnil");

    const ScriptConstant empty[] = {{nullptr, -1}};
    lua_pushnumber(state, 1);
    EXPECT_EQ(host.RegisterConstants(empty), 0);
    EXPECT_EQ(lua_gettop(state), 0);

    // The scripted battle looks BGM constants up by the same names.
    int32_t value = -1;
    EXPECT_TRUE(FindScriptConstant("BGM_077", value));
    EXPECT_EQ(value, 77);
    EXPECT_FALSE(FindScriptConstant("BGM_77", value));
    EXPECT_FALSE(FindScriptConstant(nullptr, value));

    TQLuaMng none;
    EXPECT_EQ(none.RegisterCommands(ScriptCommands), -1);
    EXPECT_EQ(none.RegisterConstants(ScriptConstants), -1);
}

// A command that answers nothing (the debug dissolution, print) leaves no result on the stack and runs to its end
// within the one resume.
TEST_F(LuaHostTest, CommandsWithoutAResultLeaveNothingOnTheStackAndNeverSuspend) {
    ASSERT_EQ(host.RegisterCommands(ScriptCommands), 335);
    Run("function ev() N = select('#', SCDEB_TEAM_DISSOLUTION(30)) + select('#', print('a', 2, {})) DONE = 1 end");
    host.StartThread("ev", nullptr);
    EXPECT_EQ(host.Resume(), kResumeFinished);
    EXPECT_EQ(Global("N"), "0");
    EXPECT_EQ(Global("DONE"), "1");
}

TEST_F(LuaHostTest, AContinuationIsPolledFromTheNextFrameAndOnlyOneAnsweringWaitingHolds) {
    Run("function ev() STEP = 1 TEST_WAIT_B() STEP = 2 TEST_WAIT_B() STEP = 3 end");
    host.StartThread("ev", nullptr);
    EXPECT_EQ(host.Resume(), kResumeRunning);
    EXPECT_EQ(Global("STEP"), "1");
    EXPECT_EQ(g_polls, 0);  // not polled in the frame it yielded
    EXPECT_EQ(host.Continuation(), &kCountingContinuation);

    g_pollAnswer = kContinuationWaiting;
    EXPECT_EQ(host.Resume(), kResumeRunning);
    EXPECT_EQ(host.Resume(), kResumeRunning);
    EXPECT_EQ(g_polls, 2);
    EXPECT_EQ(Global("STEP"), "1");

    g_pollAnswer = 2;  // anything but 1 is done
    EXPECT_EQ(host.Resume(), kResumeRunning);
    EXPECT_EQ(Global("STEP"), "2");
    g_pollAnswer = 0;
    EXPECT_EQ(host.Resume(), kResumeFinished);
    EXPECT_EQ(Global("STEP"), "3");
    EXPECT_EQ(host.Coroutine(), nullptr);
    EXPECT_EQ(host.Resume(), kResumeFailed);  // nothing left to run
}

TEST_F(LuaHostTest, StartArgumentsReachOnlyTheFirstResume) {
    Run("function ev(a, b, c) ARGS = tostring(a) .. ',' .. tostring(b) .. ',' .. tostring(c) "
        "AFTER = select('#', TEST_WAIT_B()) end");
    const TaggedValue values[] = {TaggedValue::Number(7), TaggedValue::String("two"), TaggedValue::Boolean(true),
                                  TaggedValue::End(-1.0)};
    host.StartThread("ev", values);
    EXPECT_EQ(host.StartArgumentCount(), 3);
    EXPECT_EQ(host.Resume(), kResumeRunning);
    EXPECT_EQ(Global("ARGS"), "7,two,true");
    EXPECT_EQ(host.Resume(), kResumeFinished);
    EXPECT_EQ(Global("AFTER"), "0");
}

TEST_F(LuaHostTest, AStringResultStartsThatFunctionInTheSameCall) {
    Run("function first() return 'second' end function second() SECOND = 'ran' end");
    host.StartThread("first", nullptr);
    EXPECT_EQ(host.Resume(), kResumeRunning);  // the follow-up is started, not yet run
    EXPECT_NE(host.Coroutine(), nullptr);
    EXPECT_EQ(Global("SECOND"), "nil");
    EXPECT_EQ(host.Resume(), kResumeFinished);
    EXPECT_EQ(Global("SECOND"), "ran");
}

TEST_F(LuaHostTest, ARunTimeErrorDropsTheCoroutine) {
    Run("function ev() TEST_WAIT_B() error('broken') end");
    host.StartThread("ev", nullptr);
    EXPECT_EQ(host.Resume(), kResumeRunning);
    EXPECT_EQ(host.Resume(), kResumeFailed);
    EXPECT_EQ(host.Coroutine(), nullptr);
    EXPECT_EQ(host.Continuation(), nullptr);
    host.StartThread("missing_function", nullptr);
    EXPECT_EQ(host.Resume(), kResumeFailed);
}

TEST_F(LuaHostTest, TheRunningCoroutineSurvivesACollection) {
    Run("function ev() local t = {} TEST_WAIT_B() DONE = 'yes' end");
    host.StartThread("ev", nullptr);
    EXPECT_EQ(host.Resume(), kResumeRunning);
    lua_gc(host.MainState(), LUA_GCCOLLECT, 0);
    lua_gc(host.MainState(), LUA_GCCOLLECT, 0);
    EXPECT_EQ(host.Resume(), kResumeFinished);
    EXPECT_EQ(Global("DONE"), "yes");
}

TEST_F(LuaHostTest, CallGlobalRunsUnderProtectionAndCannotSuspend) {
    Run("function sum(a, b) return a + b, 'text' end function waits() TEST_WAIT_B() end");
    const TaggedValue values[] = {TaggedValue::Number(2), TaggedValue::Number(40), TaggedValue::End()};
    ASSERT_EQ(host.CallGlobal("sum", values), kCallGlobalOk);
    TaggedValue results[4];
    ASSERT_EQ(host.ReadResults(results, 4), 2);
    EXPECT_EQ(results[0].type, kTaggedNumber);
    EXPECT_EQ(results[0].value.number, 42.0);
    ASSERT_EQ(results[1].type, kTaggedString);
    lua_gc(host.MainState(), LUA_GCCOLLECT, 0);
    EXPECT_STREQ(results[1].value.text, "text");  // kept alive until the next read
    EXPECT_EQ(lua_gettop(host.MainState()), 0);

    EXPECT_EQ(host.CallGlobal("waits", nullptr), kCallGlobalFailed);
    EXPECT_EQ(host.CallGlobal("no_such_function", nullptr), kCallGlobalFailed);
    EXPECT_EQ(host.ReadResults(nullptr, 0), 1);  // the error message
    EXPECT_EQ(lua_gettop(host.MainState()), 0);
}

TEST_F(LuaHostTest, TheStageStateOffersNoWayOutOfTheGame) {
    Run("R = tostring(os.execute) .. tostring(io) .. tostring(package) .. type(string.format)");
    EXPECT_EQ(Global("R"), "nilnilnilfunction");
}

TEST(TaggedValues, ReadAndPushByType) {
    lua_State* state = luaL_newstate();
    TaggedValue out[8];
    EXPECT_EQ(ReadTaggedValues(state, out, 1), 0);  // empty stack: nothing written

    const int marker = 0;
    const TaggedValue values[] = {TaggedValue::Number(-2.5), TaggedValue::String("abc"), TaggedValue::Boolean(true),
                                  TaggedValue::LightUserdata(&marker), TaggedValue::End(), TaggedValue::Number(9)};
    EXPECT_EQ(PushTaggedValues(state, values), 4);  // up to the first nil record
    EXPECT_EQ(PushTaggedValues(state, nullptr), 0);
    lua_newtable(state);
    EXPECT_EQ(ReadTaggedValues(state, out, 3), 3);  // bounded by the count
    EXPECT_EQ(ReadTaggedValues(state, out, 8), 5);  // bounded by the stack
    EXPECT_EQ(out[0].type, kTaggedNumber);
    EXPECT_EQ(out[0].value.number, -2.5);
    EXPECT_STREQ(out[1].value.text, "abc");
    EXPECT_EQ(out[2].type, kTaggedBoolean);
    EXPECT_EQ(out[2].value.boolean, 1);
    EXPECT_EQ(out[3].type, kTaggedLightUserdata);
    EXPECT_EQ(out[3].value.pointer, &marker);
    EXPECT_EQ(out[4].type, kTaggedTable);

    TaggedValue arg = TaggedValue::Number(5);
    EXPECT_EQ(ReadTaggedArg(state, &arg, 6), -1);  // absent: left as it was
    EXPECT_EQ(arg.value.number, 5.0);
    EXPECT_EQ(ReadTaggedArg(state, &arg, 2), kTaggedString);
    lua_close(state);
}

}  // namespace
