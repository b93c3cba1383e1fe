// Stand-in: no pilots exist to take the names.
#include "rules/protagonist_names.h"

#include "app/flow/standin_calls.h"

void ApplyProtagonistNames() { NoteStandInCall("ApplyProtagonistNames"); }
