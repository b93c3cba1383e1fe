// Stand-in: there is no carry-over selection scene; it ends at its first step and ending it applies nothing. Each
// call is noted.
#include "script/flow/takeover_scene.h"

#include "base/standin_calls.h"

void StartTakeoverScene() { NoteStandInCall("StartTakeoverScene"); }

int StepTakeoverScene() { return -2; }

void EndTakeoverScene() { NoteStandInCall("EndTakeoverScene"); }
