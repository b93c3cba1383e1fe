// Stand-in: no event manager exists; nothing runs or needs releasing.
#include "script/event_manager.h"

#include "base/standin_calls.h"

void RunEventManagerFrame() {}

int ArmEventCheck(int, int) {
    NoteStandInCall("ArmEventCheck");
    return 0;
}

void ResetEventManager() { NoteStandInCall("ResetEventManager"); }
void ReleaseScriptObjectPools() { NoteStandInCall("ReleaseScriptObjectPools"); }
void ResetEventStartState() { NoteStandInCall("ResetEventStartState"); }
void ClearEventQueryPointer() { NoteStandInCall("ClearEventQueryPointer"); }
void ResetGameControlContinuations() { NoteStandInCall("ResetGameControlContinuations"); }
void ReleaseEventLayerObject() { NoteStandInCall("ReleaseEventLayerObject"); }
