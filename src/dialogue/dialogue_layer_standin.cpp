// Stand-in: no dialogue state exists.
#include "dialogue/dialogue_layer.h"

#include "base/standin_calls.h"

void ResetDialogueLayer() { NoteStandInCall("ResetDialogueLayer"); }
