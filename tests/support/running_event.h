// An event that runs until the object goes: a Lua state on the event manager (no stage loaded) and a started event
// that gives its frame back forever.
#pragma once
#include <cstdint>
#include <vector>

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

namespace testsupport {

// An event manager (no stage loaded) whose ten check functions note their kind and start no event, unless a test
// has a kind's next check start an event that holds the layer for a number of frames (one yield a frame).
class RecordingEventChecks {
public:
    RecordingEventChecks();
    ~RecordingEventChecks();
    RecordingEventChecks(const RecordingEventChecks&) = delete;
    RecordingEventChecks& operator=(const RecordingEventChecks&) = delete;

    // The next check of `kind` starts an event that keeps IsEventLayerBusy true for `frames` calls.
    void HoldAfterCheck(int kind, int frames);
    // The kinds of the checks run since the start or the last Clear, in order.
    std::vector<int32_t> Checks() const;
    void Clear();
};

}  // namespace testsupport
