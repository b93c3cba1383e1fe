/*
 * Both helpers create a Lua state on the event manager and define their test functions in it as
 * globals, through which the event code reaches them by name. The manager is shared by the whole
 * program and is destroyed by either helper's destructor, so two of them must not be alive at
 * once.
 */
#include "support/running_event.h"

#include "data/event_manager.h"
#include "script/events/event_mng.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace testsupport {

RunningEvent::RunningEvent() {
    lua_State* state = CreateOrGetEventManager().NewState();
    // The function must be defined before StartNamedEvent asks for it by name.
    EXPECT_EQ(luaL_dostring(state, "function test_wait() while true do coroutine.yield() end end"), LUA_OK);
    // Started as by name: the event keeps the map view as it is.
    EXPECT_TRUE(StartNamedEvent("test_wait", nullptr, 0, 1, false));
}

RunningEvent::~RunningEvent() { Stop(); }

// Also run by the destructor, so after an explicit Stop the destroy is called a second time.
void RunningEvent::Stop() { DestroyEventManager(); }

}  // namespace testsupport

namespace testsupport {

RecordingEventChecks::RecordingEventChecks() {
    lua_State* state = CreateOrGetEventManager().NewState();
    // A hold is used up by the check that finds it: after HoldAfterCheck(3, 2) the next check of
    // kind 3 returns "test_hold", which yields twice, and the one after returns nil.
    std::string script =
        "test_checks = {}\n"
        "test_holds = {}\n"
        "test_hold_frames = 0\n"
        "function test_hold() for i = 1, test_hold_frames do coroutine.yield() end end\n"
        "local function check(kind)\n"
        "  test_checks[#test_checks + 1] = kind\n"
        "  local frames = test_holds[kind] or 0\n"
        "  if frames <= 0 then return nil end\n"
        "  test_holds[kind] = nil\n"
        "  test_hold_frames = frames\n"
        "  return \"test_hold\"\n"
        "end\n";
    // Kinds start at 1, so entry 0 of the names gets no function.
    for (int kind = 1; kind < kEventCheckKindCount; ++kind) {
        script += "function " + std::string(EventCheckNames[kind]) + "() return check(" + std::to_string(kind) + ") end\n";
    }
    EXPECT_EQ(luaL_dostring(state, script.c_str()), LUA_OK);
    lua_settop(state, 0);
}

RecordingEventChecks::~RecordingEventChecks() { DestroyEventManager(); }

void RecordingEventChecks::HoldAfterCheck(int kind, int frames) {
    lua_State* state = GetEventLuaState();
    ASSERT_NE(state, nullptr);
    lua_getglobal(state, "test_holds");
    lua_pushinteger(state, frames);
    // The table lies below the pushed number, hence index -2; the call pops the number and leaves
    // the table for lua_pop.
    lua_rawseti(state, -2, kind);
    lua_pop(state, 1);
}

std::vector<int32_t> RecordingEventChecks::Checks() const {
    std::vector<int32_t> kinds;
    lua_State* state = GetEventLuaState();
    if (state == nullptr) return kinds;
    lua_getglobal(state, "test_checks");
    const lua_Integer count = static_cast<lua_Integer>(lua_rawlen(state, -1));
    for (lua_Integer i = 1; i <= count; ++i) {
        lua_rawgeti(state, -1, i);
        kinds.push_back(static_cast<int32_t>(lua_tointeger(state, -1)));
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
    return kinds;
}

void RecordingEventChecks::Clear() {
    lua_State* state = GetEventLuaState();
    if (state == nullptr) return;
    // The check function looks test_checks up as a global on each run, so it writes to the new
    // table. Holds not yet used stay armed.
    lua_newtable(state);
    lua_setglobal(state, "test_checks");
}

}  // namespace testsupport
