// The sortie preparation's window set as the common windows see it.
#pragma once
#include <cstdint>

class KZT_UITask;

struct SortieWindowSet {
    KZT_UITask* selectionList = nullptr;  // the list of units chosen for the sortie
    int32_t chosenCount = 0;              // units chosen in it; 0 disables sortie option 0
};

SortieWindowSet& GetSortieWindowSet();
