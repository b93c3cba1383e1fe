// Stand-in: there are no shared servicer instances yet; callers build their servicers on the stack.
#include "data/roster/servicers.h"

void CreateServicers() {}
void DestroyServicers() {}
