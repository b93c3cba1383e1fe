// Start-up of the battle layer.
#pragma once

// Creates the battle objects: the live and simulation preparation states and calculations.
void InitBattleAndMapRules();
