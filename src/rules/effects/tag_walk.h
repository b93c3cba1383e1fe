// Walking a squad list without touching its cursor: the walk goes over a copy, so a caller that walks the same
// global list around an effect evaluation keeps its place.
#pragma once
#include "data/lists/unit_list_mng.h"

// Calls visit(tag) for every squad of the list in order; a visit that answers true ends the walk.
template <class Visit>
void ForEachTagOf(const TagListMng& list, Visit&& visit) {
    TagListMng copy;
    list.CopyTo(copy);
    copy.Begin(nullptr);
    for (rask::mt::TagDun* tag = copy.Next(); tag != nullptr; tag = copy.Next()) {
        if (visit(tag)) return;
    }
}
