// The script rule that keeps the next joining unit's data locked (no BGM unlock, no encyclopedia mark) and its
// candidate pilots hidden.
#pragma once

// Arms the one-shot switch that the next join request takes.
void SuppressNextJoinUnlock();
