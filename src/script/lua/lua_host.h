// The host of one Lua 5.2 state: creates it, registers the native script commands and named constants as globals,
// calls global functions under protection and runs one global function at a time as a coroutine that native
// commands may suspend.
//
// Blocking-command protocol: a command that must wait reads its arguments, empties its stack, starts its job and, when
// there is something to wait for, pushes the job's continuation record as light userdata and returns
// `lua_yieldk(state, 1, 0, nullptr)`. The host then polls the record's function once a frame (Resume) and resumes the
// coroutine when it returns anything but kContinuationWaiting.
//
// Lua raises errors with longjmp: no C++ object with a destructor may be live across a Lua call that can raise.
#pragma once
#include "data/lua/lua_limits.h"
#include "data/lua/tagged_value.h"

#include <cstddef>
#include <cstdint>

class TQLuaMng;

// A continuation's poll result while its job still runs; any other value means done.
inline constexpr uint8_t kContinuationWaiting = 1;

// A command's continuation: a static record holding the job's per-frame poll. The record (never the function) is
// what travels through Lua as light userdata.
struct ScriptContinuation {
    uint8_t (*poll)(TQLuaMng* host);
};

// The shared continuation that gives the frame back once (done at once).
extern const ScriptContinuation kContinueNextFrame;

// Yields the running coroutine with the continuation on top (step 4 of the protocol); the command returns this.
int YieldWithContinuation(lua_State* state, const ScriptContinuation& continuation);

// Pushes the global `name` without metamethods (a script's metatable on the globals cannot raise here).
void PushRawGlobal(lua_State* state, const char* name);

// The command table: pairs ended by a pair whose name is null.
struct ScriptCommand {
    const char* name;
    LuaNativeFunction function;
};

// The constant table: pairs ended by {null, -1}.
struct ScriptConstant {
    const char* name;
    int32_t value;
};

// Resume's results.
inline constexpr int kResumeFinished = 0;
inline constexpr int kResumeRunning = 1;
inline constexpr int kResumeFailed = 2;

// CallGlobal's results.
inline constexpr int kCallGlobalOk = 0;
inline constexpr int kCallGlobalFailed = 2;

// Lua instructions one call from the game into a stage script (a check, a synchronous call, one resume of an event)
// may run, all its coroutines together; a script that runs past it is stopped and named on standard error.
inline constexpr int64_t kScriptInstructionBudget = 10000000;
// Memory the stage's state may hold, every chunk, table and string of its scripts together.
inline constexpr std::size_t kScriptMemoryBudget = std::size_t{64} << 20;

// Names a call into the stage script that failed on standard error: the function, whether the instruction budget
// stopped it, and Lua's message (which starts with the chunk and line it stopped at). `state` is the main state,
// `failed` the thread whose stack holds the message.
void ReportScriptFailure(lua_State* state, lua_State* failed, const char* function);

class TQLuaMng {
public:
    TQLuaMng() = default;
    // Closes the state.
    virtual ~TQLuaMng();
    TQLuaMng(const TQLuaMng&) = delete;
    TQLuaMng& operator=(const TQLuaMng&) = delete;

    // Closes an existing state, then makes a new one with what stage scripts need of the standard libraries
    // (LuaLibrarySet::Stage of data/lua/lua_limits.h: no files, modules, debug library, system calls or precompiled
    // chunks) under kScriptInstructionBudget and kScriptMemoryBudget; null when Lua cannot allocate.
    lua_State* NewState();
    // Closes the state (any coroutine goes with it).
    void Close();

    // -1 without a state; otherwise stores each function as the global of its name; the number registered.
    int RegisterCommands(const ScriptCommand* table);
    // -1 without a state; otherwise empties the main stack and stores each value as a number under its name; the
    // number registered (a name listed twice is assigned twice).
    int RegisterConstants(const ScriptConstant* table);

    // Makes the global function `name` the current coroutine with `values` (null: none) as its start arguments; an
    // earlier coroutine is abandoned. Runs nothing: Resume does.
    void StartThread(const char* name, const TaggedValue* values);
    // Once a frame while an event runs: kResumeFinished (ended, no follow-up), kResumeRunning, kResumeFailed (a
    // run-time error, named on standard error, or no coroutine).
    int Resume();
    // Calls the global function under protection, its results left on the main stack: kCallGlobalOk, or
    // kCallGlobalFailed (named on standard error; the message stays on the stack until the next call). It cannot
    // suspend.
    int CallGlobal(const char* name, const TaggedValue* values);
    // Up to `count` values from the bottom of the main stack, then empties it; the number read (with a null `out`,
    // the number of values on the stack).
    int ReadResults(TaggedValue* out, int count);
    // The same for the main state (which == 1) or the coroutine (any other value).
    int ReadStackValues(int which, TaggedValue* out, int count);

    // Called when the coroutine has returned; true when it started a follow-up coroutine. The base starts the global
    // function named by a first result that is a string.
    virtual bool OnFinished();

    lua_State* MainState() const { return state_; }
    lua_State* Coroutine() const { return coroutine_; }
    const ScriptContinuation* Continuation() const { return continuation_; }
    int32_t StartArgumentCount() const { return startArgumentCount_; }

protected:
    // Drops the coroutine and its anchor.
    void DropCoroutine();

private:
    lua_State* state_ = nullptr;
    lua_State* coroutine_ = nullptr;
    int32_t startArgumentCount_ = 0;
    int coroutineRef_ = -2;  // LUA_NOREF
    char coroutineName_[64] = {};  // the global function the coroutine started with, for reports
    const ScriptContinuation* continuation_ = nullptr;
    vela::mt::LuaMemoryBudget memory_{kScriptMemoryBudget};
};
