// Stand-in: the sortie screens open nothing and report closed at the first update; the set-ups they were opened
// with are not kept.
#include "script/entry/sortie_screens.h"

void OpenSortiePreparation(const SortieSetup&, uint8_t) {}
int32_t UpdateSortiePreparation() { return 1; }
void OpenCarrierSortie(const SortieSetup&) {}
int32_t UpdateCarrierSortie() { return 1; }
