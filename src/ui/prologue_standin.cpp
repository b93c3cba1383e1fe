// Stand-in: no prologue runs yet, so there is no manager to close.
#include "ui/prologue.h"

#include "app/flow/standin_calls.h"

void ClosePrologue() { NoteStandInCall("ClosePrologue"); }
