// The sortie screens of the intermission that the event scripts open: the sortie preparation and the carrier
// sortie. Each update answers 1 when its screen has closed.
#pragma once
#include <cstdint>

#include "script/entry/placement_records.h"

void OpenSortiePreparation(const SortieSetup& setup, uint8_t resumed);
int32_t UpdateSortiePreparation();
void OpenCarrierSortie(const SortieSetup& setup);
int32_t UpdateCarrierSortie();
