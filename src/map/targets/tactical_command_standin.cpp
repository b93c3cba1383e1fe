// Stand-in: the unit rules' tactical-command state of the pilots is not built. The call is noted; no pilot changes.
#include "base/standin_calls.h"
#include "map/targets/target_commands.h"

void ApplyTacticalCommand(TagListMng&, int32_t) { NoteStandInCall("ApplyTacticalCommand"); }
