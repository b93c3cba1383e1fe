// Stand-in: the data model has no relation rebuild or name reset of its own yet and the AI layer offers no stage
// teardown to the event layer; each call is noted.
#include "script/flow/stage_end_services.h"

#include "base/standin_calls.h"

void RebuildTagUnitLists() { NoteStandInCall("RebuildTagUnitLists"); }
void ResetPlayerTagNames() { NoteStandInCall("ResetPlayerTagNames"); }
void DestroyStageAiData() { NoteStandInCall("DestroyStageAiData"); }
