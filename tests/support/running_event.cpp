#include "support/running_event.h"

#include "script/event_manager.h"
#include "script/events/event_mng.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace testsupport {

RunningEvent::RunningEvent() {
    lua_State* state = CreateOrGetEventManager().NewState();
    EXPECT_EQ(luaL_dostring(state, "function test_wait() while true do coroutine.yield() end end"), LUA_OK);
    EXPECT_TRUE(StartNamedEvent("test_wait", nullptr, 0, 0, false));
}

RunningEvent::~RunningEvent() { Stop(); }

void RunningEvent::Stop() { DestroyEventManager(); }

}  // namespace testsupport
