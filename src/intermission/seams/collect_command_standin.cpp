// Stand-in: no collection window; the command does nothing.
#include "intermission/seams/collect_command.h"

int32_t OpenCollectCommand(KZT_CommandMenuMng*, int32_t, void*) { return 0; }
