// Stand-in: no event manager exists; nothing runs or needs releasing, and nothing skips unless a test says so.
#include "script/event_manager.h"
#include "script/event_manager_standin.h"

#include "base/standin_calls.h"

namespace {

int g_standInSkipFrames = 0;
std::vector<int32_t> g_standInArmedChecks;

}  // namespace

void standin::SetEventSkipFrames(int frames) { g_standInSkipFrames = frames; }
const std::vector<int32_t>& standin::ArmedEventChecks() { return g_standInArmedChecks; }
void standin::ResetArmedEventChecks() { g_standInArmedChecks.clear(); }

bool IsEventSkipping() { return g_standInSkipFrames > 0; }
void ResetEventSkip() { g_standInSkipFrames = 0; }

void RunEventManagerFrame() {
    if (g_standInSkipFrames > 0) --g_standInSkipFrames;
}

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
void ReleaseStagePackage() { NoteStandInCall("ReleaseStagePackage"); }
void ReleaseEventLayerObject() { NoteStandInCall("ReleaseEventLayerObject"); }
