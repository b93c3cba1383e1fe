/*
 * Holds the event layer's one state for the whole process, together with the separate steps a
 * reset runs on it. Each step deletes or clears just its own part, so a caller can run one without
 * losing the rest.
 */
#include "script/events/event_layer_state.h"

namespace {

EventLayerState g_eventLayerState;

}  // namespace

EventLayerState& GetEventLayerState() { return g_eventLayerState; }

void ReleaseScriptObjectPools() {
    for (auto& table : g_eventLayerState.objectTables) {
        for (std::unique_ptr<ScriptObject>& object : table) object.reset();
    }
}

void ResetEventStartState() {
    g_eventLayerState.eventStarted = 0;
}

void ClearEventQueryPointer() {
    g_eventLayerState.queryPointer = nullptr;
}

void ResetGameControlContinuations() {
    g_eventLayerState.gameControl.fill(GameControlContinuation{});
}

void ReleaseEventLayerObject() {
    g_eventLayerState.presentationObject.reset();
}

int EventLayerResetStub() { return 0; }
void EventTickStub() {}
void AddOnResetStub() {}
