// Walking a squad list without touching its cursor, so that a caller that walks the same global list around an
// effect evaluation keeps its place.
#pragma once
#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_registry.h"

// Calls visit(tag) for every squad of the list in order, in place; a visit that answers true ends the walk. The walk
// covers the squads the list held when it began: squads a visit appends are not visited. A visit must not remove
// squads from the list (ForEachTagOfSnapshot is for those).
template <class Visit>
void ForEachTagOf(const TagListMng& list, Visit&& visit) {
    list.ForEachInPlace(visit);
}

// The same over the squads the list held when the walk began, for visits that may change the list (effects that
// run commands on units).
template <class Visit>
void ForEachTagOfSnapshot(const TagListMng& list, Visit&& visit) {
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(list)) {
        if (visit(tag)) return;
    }
}
