// An event that runs until the object goes: a Lua state on the event manager (no stage loaded) and a started event
// that gives its frame back forever.
#pragma once

namespace testsupport {

class RunningEvent {
public:
    RunningEvent();
    ~RunningEvent();
    RunningEvent(const RunningEvent&) = delete;
    RunningEvent& operator=(const RunningEvent&) = delete;

    // Ends the event the way a soft reset does (the manager is destroyed).
    void Stop();
};

}  // namespace testsupport
