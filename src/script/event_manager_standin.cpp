// Stand-in: the event layer's object tables, start flag, query pointer, game-control continuations and presentation
// object do not exist yet; the soft reset's calls are only noted.
#include "script/event_manager.h"

#include "base/standin_calls.h"

void ReleaseScriptObjectPools() { NoteStandInCall("ReleaseScriptObjectPools"); }
void ResetEventStartState() { NoteStandInCall("ResetEventStartState"); }
void ClearEventQueryPointer() { NoteStandInCall("ClearEventQueryPointer"); }
void ResetGameControlContinuations() { NoteStandInCall("ResetGameControlContinuations"); }
void ReleaseEventLayerObject() { NoteStandInCall("ReleaseEventLayerObject"); }
