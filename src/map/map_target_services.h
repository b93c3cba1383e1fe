// What the map target windows ask of the target commands: the supply's and the parts' confirmations for the chosen
// squad and the tactics area's candidates at a cell. (The event layer's record of the pair about to fight is
// RecordEventUnits, map/providers/map_positions.h.)
#pragma once
#include <cstdint>

class KZT_UIT_SelectMapTarget;

// The supply command's confirmation for the window's selection at the cursor cell; the window's update result.
int ConfirmSupply(KZT_UIT_SelectMapTarget* window, int32_t x, int32_t y);
// The parts command's confirmation for the window's selected squad at the cursor cell; the update result.
int UsePartOnSelectedTag(KZT_UIT_SelectMapTarget* window, int32_t x, int32_t y);
// The tactics area's candidates at the cell, into the window's squad list.
void BuildTacticsCandidatesAt(KZT_UIT_SelectMapTarget* window, int32_t x, int32_t y);
