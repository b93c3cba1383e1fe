// Start-up of the battle layer.
#pragma once

// Creates the battle objects (the live and simulation preparation states and calculations) and loads the map pieces'
// data and sheets.
void InitBattleAndMapRules();
