// Stand-in: no dialogue state exists.
#include "dialogue/dialogue_layer.h"

#include "app/flow/standin_calls.h"

void ResetDialogueLayer() { NoteStandInCall("ResetDialogueLayer"); }
