#include "script/events/event_layer_state.h"

#include "base/standin_calls.h"

namespace {

EventLayerState g_eventLayerState;

}  // namespace

EventLayerState& GetEventLayerState() { return g_eventLayerState; }

// The soft reset's teardown is checked in order through the call log of the providers not built yet; these steps
// note themselves there too, so that order stays visible.
void ReleaseScriptObjectPools() {
    NoteStandInCall("ReleaseScriptObjectPools");
    for (auto& table : g_eventLayerState.objectTables) {
        for (std::unique_ptr<ScriptObject>& object : table) object.reset();
    }
}

void ResetEventStartState() {
    NoteStandInCall("ResetEventStartState");
    g_eventLayerState.eventStarted = 0;
}

void ClearEventQueryPointer() {
    NoteStandInCall("ClearEventQueryPointer");
    g_eventLayerState.queryPointer = nullptr;
}

void ResetGameControlContinuations() {
    NoteStandInCall("ResetGameControlContinuations");
    g_eventLayerState.gameControl.fill(GameControlContinuation{});
}

void ReleaseEventLayerObject() {
    NoteStandInCall("ReleaseEventLayerObject");
    g_eventLayerState.presentationObject.reset();
}

int EventLayerResetStub() { return 0; }
void EventTickStub() {}
void AddOnResetStub() {}
