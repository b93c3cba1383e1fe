// The sort of a unit or tag list by a sort row: the first `fixedCount` elements keep their place, the row's pre-pass
// runs over the rest, then they are placed in the order of a stable insertion, one by one in list order (equal
// elements keep their order). The rows themselves are the sort orders' tables.
#pragma once
#include <cstdint>

#include "data/lists/unit_list_mng.h"

// What a row's comparator is, which decides how its sort runs. Over a strict weak order the insertion and a stable
// merge sort place every element alike, so the merge sort (O(n log n)) runs; any other order is placed by the
// insertion itself (O(n^2)), whose sequence no library sort promises for it. A row that does not say takes the
// insertion.
enum class SortOrder : uint8_t {
    kInsertionOnly,
    kStrictWeak,
    // A strict weak order while the list holds no null element (its comparator treats a null element apart); a
    // list that holds one is placed by the insertion.
    kStrictWeakWithoutNull,
};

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
    SortOrder order = SortOrder::kInsertionOnly;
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
    SortOrder order = SortOrder::kInsertionOnly;
};

// Nothing happens without a row or comparator.
void SortUnitList(CoordinatorListMng& list, const UnitSortRow* row, void* argument, int32_t fixedCount);
void SortTagList(TagListMng& list, const TagSortRow* row, void* argument, int32_t fixedCount);
