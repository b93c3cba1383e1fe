// The event manager's class: a Lua host set up for one stage, running its event checks and one event coroutine.
#pragma once
#include "script/lua/lua_host.h"

#include <cstdint>

class TQEventMng : public TQLuaMng {
public:
    // Stores the flags and the stage id, clears the event state and the error, makes a new state with the commands
    // and constants, queues the stage's automatic entries, runs the common chunks and queues the flagged chunks.
    void Setup(const char* stageId, uint32_t loadFlags);
    // One frame; true while busy.
    bool Update();
    // Without force an armed kind wins. Otherwise the kind becomes the armed and the current kind.
    void ArmCheck(int kind, bool force);
    // Runs the armed check function; true when it started an event.
    bool RunEventCheck();
    bool StartEvent(const char* name, const TaggedValue* values, int count, int viewArgument, bool light);
    // Calls a global at once with {type, value} arguments (3 a number, 4 a string; others skipped); true on success.
    bool CallFunctionNow(const char* name, const TaggedValue* arguments, int count);
    // A number n starts "event_%03d"; a string starts that function.
    bool OnFinished() override;

    bool running() const { return running_ != 0; }
    bool errorShown() const { return errorFlag_ != 0; }
    int currentKind() const { return currentKind_; }
    int armedKind() const { return armedKind_; }
    uint32_t loadFlags() const { return loadFlags_; }
    const char* stageId() const { return stageId_; }
    void setFrameCallback(uint8_t (*callback)()) { frameCallback_ = callback; }

private:
    void FailCheck();

    uint8_t running_ = 0;
    uint8_t viewSaved_ = 0;
    char stageId_[8] = {};
    uint32_t loadFlags_ = 0;
    int32_t armedKind_ = 0;
    int32_t currentKind_ = 0;
    uint8_t (*frameCallback_)() = nullptr;
    char errorText_[256] = {};
    uint8_t errorFlag_ = 0;
};

// The manager, null when none exists.
TQEventMng* GetEventManager();
// The manager, created when none exists (not set up).
TQEventMng& CreateOrGetEventManager();
