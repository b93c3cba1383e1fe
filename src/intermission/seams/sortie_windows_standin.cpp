// Stand-in: no sortie preparation; no selection list and nobody chosen unless a test says so.
#include "intermission/seams/sortie_windows.h"

SortieWindowSet& GetSortieWindowSet() {
    static SortieWindowSet set;
    return set;
}
