// Stand-in: unit development's unlock checks are not built; the call is noted and unlocks nothing.
#include "script/flow/unlock_checks.h"

#include "base/standin_calls.h"

void RunUnlockChecks() { NoteStandInCall("RunUnlockChecks"); }
