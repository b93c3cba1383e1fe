// What the progress records tell the unlock layer of intermission unit development.
#pragma once

// When the unlock layer is active, tells it that a progress value changed (its unlock rules run).
void NotifyValueForUnlocks(int value);
// When the unlock layer is active, let it re-check its money, chip and point rules.
void NotifyMoneyChanged();
void NotifyChipsChanged();
void NotifyPointsChanged();
// Called after a change of the 320-bit progress set.
void UnlockStub();
