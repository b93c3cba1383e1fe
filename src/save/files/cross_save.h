// The cross-save access interval and its state.
#pragma once

// Seconds left of the cross-save access interval; 0 when it is over or unset.
int GetAccessCooldownSeconds();
// Posts the cross-save notice with the interval, minutes and seconds left; true when posted.
bool PostAccessIntervalNotice();
void ResetCrossSaveStateAtStart();
// The same after deleting an existing cross-save object.
void ResetCrossSaveState();
