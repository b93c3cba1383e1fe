// An event's script on a Lua host with the command catalogue and constants registered: a body defined as the global
// function `ev` and run a frame at a time until it ends, with the frame's end the test gives, and the globals it set.
#pragma once
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "script/commands/script_tables.h"
#include "script/lua/lua_host.h"

namespace mapviewtest {

inline constexpr int kScriptFrameLimit = 2000;

class ScriptRunner {
public:
    // Called after each poll that leaves the script waiting.
    using FrameEnd = void (*)();

    explicit ScriptRunner(FrameEnd frameEnd) : frameEnd_(frameEnd) {}

    // A fresh state with the catalogue and the constants; false when they could not be registered.
    bool Open() {
        return host.NewState() != nullptr && host.RegisterCommands(ScriptCommands) == kScriptCommandCount &&
               host.RegisterConstants(ScriptConstants) == kScriptConstantCount;
    }
    void Define(const std::string& body) {
        const std::string source = "function ev()\n" + body + "\nend";
        lua_State* state = host.MainState();
        ASSERT_EQ(luaL_loadbufferx(state, source.c_str(), source.size(), "=ev", "t"), LUA_OK);
        ASSERT_EQ(lua_pcall(state, 0, 0, 0), LUA_OK) << lua_tostring(state, -1);
    }
    // Runs the global function until it ends; the frames it waited (0: it ended in its first run).
    int RunThread(const char* name) {
        host.StartThread(name, nullptr);
        int frames = 0;
        while (host.Resume() == kResumeRunning && frames < kScriptFrameLimit) {
            frameEnd_();
            ++frames;
        }
        return frames;
    }
    int Run(const std::string& body) {
        Define(body);
        return RunThread("ev");
    }
    // A global number the script set; -99999 when it is not a number.
    double Global(const char* name) {
        lua_State* state = host.MainState();
        lua_getglobal(state, name);
        const double value = lua_isnumber(state, -1) ? lua_tonumber(state, -1) : -99999.0;
        lua_pop(state, 1);
        return value;
    }

    TQLuaMng host;

private:
    FrameEnd frameEnd_;
};

}  // namespace mapviewtest
