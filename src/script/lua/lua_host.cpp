#include "script/lua/lua_host.h"

#include "data/lua/event_skip.h"
#include "app/boot/debug_trace.h"
#include "data/lua/lua_limits.h"
#include "platform/os/log_sink.h"

#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

uint8_t DoneAtOnce(TQLuaMng*) { return 0; }

// The registry key under which the values last read by ReadResults / ReadStackValues stay referenced, so that the
// string pointers handed out remain valid after the stack has been emptied, until the next read.
const char kResultAnchorKey = 0;

void AnchorReadValues(lua_State* state, int count) {
    lua_createtable(state, count, 0);
    for (int i = 1; i <= count; ++i) {
        lua_pushvalue(state, i);
        lua_rawseti(state, -2, i);
    }
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kResultAnchorKey);
}

int ReadAndEmpty(lua_State* state, TaggedValue* out, int count) {
    const int height = lua_gettop(state);
    if (out == nullptr) {
        lua_settop(state, 0);
        return height;
    }
    const int read = ReadTaggedValues(state, out, count);
    AnchorReadValues(state, height);
    lua_settop(state, 0);
    return read;
}

}  // namespace

void ReportScriptFailure(lua_State* state, lua_State* failed, const char* function) {
    const char* message = lua_type(failed, -1) == LUA_TSTRING ? lua_tostring(failed, -1) : nullptr;
    plat::os::LogError("Lua: the stage script's function \"%s\" %s: %s\n", function != nullptr ? function : "",
                       vela::mt::RanPastBudget(state) ? "was stopped" : "failed",
                       message != nullptr ? message : "(no message)");
}

void PushRawGlobal(lua_State* state, const char* name) {
    lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushstring(state, name != nullptr ? name : "");
    lua_rawget(state, -2);
    lua_remove(state, -2);
}

const ScriptContinuation kContinueNextFrame{DoneAtOnce};

int YieldWithContinuation(lua_State* state, const ScriptContinuation& continuation) {
    lua_pushlightuserdata(state, const_cast<ScriptContinuation*>(&continuation));
    return lua_yieldk(state, 1, 0, nullptr);
}

TQLuaMng::~TQLuaMng() { Close(); }

lua_State* TQLuaMng::NewState() {
    Close();
    memory_.used = 0;
    lua_State* state = lua_newstate(vela::mt::BudgetedAlloc, &memory_);
    if (state == nullptr) return nullptr;
    lua_atpanic(state, [](lua_State* s) -> int {
        const char* error = lua_tolstring(s, -1, nullptr);
        std::fprintf(stderr, "Lua: unprotected error in the event script state: %s\n",
                     error != nullptr ? error : "(not a string)");
        return 0;
    });
    if (!vela::mt::OpenLimitedLibraries(state, vela::mt::LuaLibrarySet::Stage, kScriptInstructionBudget)) {
        lua_close(state);
        return nullptr;
    }
    state_ = state;
    return state;
}

void TQLuaMng::Close() {
    if (state_ != nullptr) lua_close(state_);
    state_ = nullptr;
    coroutine_ = nullptr;
    coroutineRef_ = LUA_NOREF;
    continuation_ = nullptr;
    startArgumentCount_ = 0;
}

int TQLuaMng::RegisterCommands(const ScriptCommand* table) {
    if (state_ == nullptr) return -1;
    int count = 0;
    for (const ScriptCommand* c = table; c != nullptr && c->name != nullptr; ++c, ++count) {
        lua_pushcclosure(state_, c->function, 0);
        lua_setglobal(state_, c->name);
    }
    return count;
}

int TQLuaMng::RegisterConstants(const ScriptConstant* table) {
    if (state_ == nullptr) return -1;
    lua_settop(state_, 0);
    int count = 0;
    for (const ScriptConstant* c = table; c != nullptr && c->name != nullptr; ++c, ++count) {
        lua_pushnumber(state_, static_cast<lua_Number>(c->value));
        lua_setglobal(state_, c->name);
    }
    return count;
}

void TQLuaMng::DropCoroutine() {
    if (state_ != nullptr && coroutineRef_ != LUA_NOREF) luaL_unref(state_, LUA_REGISTRYINDEX, coroutineRef_);
    coroutineRef_ = LUA_NOREF;
    coroutine_ = nullptr;
    startArgumentCount_ = 0;
    coroutineName_[0] = '\0';
}

void TQLuaMng::StartThread(const char* name, const TaggedValue* values) {
    if (state_ == nullptr) return;
    DropCoroutine();
    lua_State* coroutine = lua_newthread(state_);
    coroutineRef_ = luaL_ref(state_, LUA_REGISTRYINDEX);  // anchors the coroutine until it ends
    coroutine_ = coroutine;
    std::snprintf(coroutineName_, sizeof coroutineName_, "%s", name != nullptr ? name : "");
    PushRawGlobal(coroutine, name);
    startArgumentCount_ = PushTaggedValues(coroutine, values);
    lua_settop(state_, 0);
    continuation_ = nullptr;
}

int TQLuaMng::Resume() {
    if (coroutine_ == nullptr) return kResumeFailed;
    if (continuation_ != nullptr) {
        const uint8_t polled = continuation_->poll != nullptr ? continuation_->poll(this) : 0;
        if (polled == kContinuationWaiting) return kResumeRunning;
        continuation_ = nullptr;
    }
    ResetSkipState();
    const int arguments = startArgumentCount_;
    startArgumentCount_ = 0;
    const int status = vela::mt::ResumeWithinBudget(coroutine_, arguments, kScriptInstructionBudget);
    if (status == LUA_YIELD) {
        if (lua_gettop(coroutine_) > 0 && lua_type(coroutine_, -1) == LUA_TLIGHTUSERDATA) {
            continuation_ = static_cast<const ScriptContinuation*>(lua_touserdata(coroutine_, -1));
        }
        lua_settop(coroutine_, 0);  // the next resume hands the command no values
        return kResumeRunning;
    }
    if (status == LUA_OK) {
        if (OnFinished()) return kResumeRunning;
        continuation_ = nullptr;
        DropCoroutine();
        return kResumeFinished;
    }
    // A run-time error: the message goes to standard error and the debug trace, and the coroutine is dropped.
    const char* message = lua_type(coroutine_, -1) == LUA_TSTRING ? lua_tostring(coroutine_, -1) : nullptr;
    DebugTraceF("script error: %s", message != nullptr ? message : "(no message)");
    ReportScriptFailure(state_, coroutine_, coroutineName_);
    continuation_ = nullptr;
    DropCoroutine();
    return kResumeFailed;
}

int TQLuaMng::CallGlobal(const char* name, const TaggedValue* values) {
    if (state_ == nullptr) return kCallGlobalFailed;
    lua_settop(state_, 0);
    PushRawGlobal(state_, name);
    const int arguments = PushTaggedValues(state_, values);
    if (vela::mt::CallWithinBudget(state_, arguments, LUA_MULTRET, kScriptInstructionBudget) == LUA_OK) {
        return kCallGlobalOk;
    }
    ReportScriptFailure(state_, state_, name != nullptr ? name : "");
    return kCallGlobalFailed;
}

int TQLuaMng::ReadResults(TaggedValue* out, int count) {
    if (state_ == nullptr) return 0;
    return ReadAndEmpty(state_, out, count);
}

int TQLuaMng::ReadStackValues(int which, TaggedValue* out, int count) {
    lua_State* state = which == 1 ? state_ : coroutine_;
    if (state == nullptr) return 0;
    return ReadAndEmpty(state, out, count);
}

bool TQLuaMng::OnFinished() {
    TaggedValue first;
    if (ReadStackValues(0, &first, 1) != 1 || first.type != kTaggedString || first.value.text == nullptr) return false;
    // The name is copied before the finished coroutine is dropped.
    char name[256];
    const std::size_t length = std::strlen(first.value.text);
    if (length >= sizeof name) return false;
    std::memcpy(name, first.value.text, length + 1);
    StartThread(name, nullptr);
    return true;
}
