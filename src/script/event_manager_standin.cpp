// Stand-in: no event manager exists; nothing runs or needs releasing.
#include "script/event_manager.h"
#include "script/event_manager_standin.h"

#include "base/standin_calls.h"

namespace {

std::vector<int32_t> g_standInArmedChecks;

}  // namespace

const std::vector<int32_t>& standin::ArmedEventChecks() { return g_standInArmedChecks; }
void standin::ResetArmedEventChecks() { g_standInArmedChecks.clear(); }

void RunEventManagerFrame() {}

int ArmEventCheck(int kind, int) {
    NoteStandInCall("ArmEventCheck");
    g_standInArmedChecks.push_back(kind);
    return 0;
}

void ResetEventManager() { NoteStandInCall("ResetEventManager"); }
void ReleaseScriptObjectPools() { NoteStandInCall("ReleaseScriptObjectPools"); }
void ResetEventStartState() { NoteStandInCall("ResetEventStartState"); }
void ClearEventQueryPointer() { NoteStandInCall("ClearEventQueryPointer"); }
void ResetGameControlContinuations() { NoteStandInCall("ResetGameControlContinuations"); }
void ReleaseEventLayerObject() { NoteStandInCall("ReleaseEventLayerObject"); }
