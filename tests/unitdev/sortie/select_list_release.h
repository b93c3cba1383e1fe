// The static sortie selection list let go of at a test's end: it outlives the test's squads and list node pool, so
// it forgets the lists it was given, closes its ability window and empties its own lists and the selection.
#pragma once
#include "unitdev/sortie/select_list.h"

namespace sortietest {

inline void ReleaseSortieSelectList() {
    KZT_UIT_SortieSelectList& list = GetSortieSelectList();
    list.tags = nullptr;
    list.units = nullptr;
    list.parent = nullptr;
    list.stateFlags = 0;
    list.abilityWindow.Close(0);
    list.openChild = nullptr;
    list.abilityUnits.Clear();
    list.ownUnits.Clear();
    list.ownTags.Clear();
    list.scratchUnits.Clear();
    ClearSortieSelection();
}

}  // namespace sortietest
