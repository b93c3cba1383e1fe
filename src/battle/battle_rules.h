// Start-up of the battle layer.
#pragma once

// Creates the battle objects (preparation and calculation) and runs the battle and map rules' initialisers.
void InitBattleAndMapRules();
