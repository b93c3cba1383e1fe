// The simplified battle display's state as the map sequence creates, runs and releases it.
#pragma once
#include <cstdint>

void CreateEasyBattleState();
// One frame; 1 once the display is over.
int32_t UpdateEasyBattle();
// Releases the display's state and the action records.
void ReleaseEasyBattleState();
