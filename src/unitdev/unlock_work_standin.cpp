// Stand-in: the unlock layer is not active, so there is never pending work.
#include "unitdev/unlock_work.h"

void StartUnlockWork() {}
void PrepareUnlockWork() {}
bool IsUnlockWorkReady() { return true; }
