// The sort of a unit or tag list by a sort row: the first `fixedCount` elements keep their place, the row's pre-pass
// runs over the rest, then a stable insertion places them one by one in list order (equal elements keep their
// order). The rows themselves are the sort orders' tables.
#pragma once
#include <cstdint>

#include "data/lists/unit_list_mng.h"

// A unit row as the sort reads it; the comparator answers whether a comes after b.
using UnitKeyGetter = int32_t (*)(vela::mt::Coordinator* unit);
using UnitComparator = bool (*)(vela::mt::Coordinator* a, vela::mt::Coordinator* b, void* argument,
                                UnitKeyGetter key);
using UnitPrepass = void (*)(CoordinatorListMng& list, UnitKeyGetter argument);
struct UnitSortRow {
    UnitComparator compare;
    UnitKeyGetter key;
    UnitPrepass prepass;            // or null
    UnitKeyGetter prepassArgument;  // or null
    int32_t tieBreakRow;            // 0 none
    int32_t secondTieBreakRow;      // 0 none
};

// A tag row; `parameter` is a unit slot of the tag or -1.
using TagKeyGetter = int32_t (*)(rask::mt::TagDun* tag, int32_t parameter);
using TagComparator = bool (*)(rask::mt::TagDun* a, rask::mt::TagDun* b, int32_t parameter, void* argument,
                               TagKeyGetter key);
using TagPrepass = void (*)(TagListMng& list, void* argument);
struct TagSortRow {
    TagComparator compare;
    int32_t parameter;
    TagKeyGetter key;
    TagPrepass prepass;     // or null
    void* prepassArgument;
    int32_t tieBreakRow;
    int32_t secondTieBreakRow;
};

// Nothing happens without a row or comparator.
void SortUnitList(CoordinatorListMng& list, const UnitSortRow* row, void* argument, int32_t fixedCount);
void SortTagList(TagListMng& list, const TagSortRow* row, void* argument, int32_t fixedCount);
