// Stand-in: the unlock layer is not active, so nothing is re-checked and nothing is reset.
#include "unitdev/unlock_notify.h"

void NotifyValueForUnlocks(int) {}
void NotifyMoneyChanged() {}
void NotifyChipsChanged() {}
void NotifyPointsChanged() {}
void UnlockStub() {}
