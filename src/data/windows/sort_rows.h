// The sort orders of the list windows: the rows of unit lists (80) and of squad (tag) lists (41). A row names its
// comparator, its key, an optional pre-pass that caches a key in each element's sort scratch word first, and up to
// two rows that break its ties. SortUnitList / SortTagList (data/lists/list_sort.h) run a row.
//
// A window sorting by key k sorts stably by its default row, then by k's second tie-break row and its tie-break row
// (when above 0), then by k, then (when its list asks for it) by unit row 78 or tag row 39: the last step decides
// first. Keys above 79 (units) or 40 (tags) are ignored.
#pragma once
#include <array>
#include <cstdint>

#include "data/lists/list_sort.h"

inline constexpr int32_t kUnitSortRowCount = 80;
inline constexpr int32_t kTagSortRowCount = 41;

extern const std::array<UnitSortRow, kUnitSortRowCount> UnitSortRows;
extern const std::array<TagSortRow, kTagSortRowCount> TagSortRows;

// The category value that unit row 64 puts first (pilots of category value + 1); set before sorting by row 64.
void SetCurrentSortIndex(int32_t value);

// The order of a squad's kind in lists: 0 carriers (kind 3) without the marked flag (0x10000000), 1 kind-2 squads
// and marked carriers, 2 player squads and any other kind, 3 kind 4, 4 enemies (kind 5), which take 0 or 1 like
// carriers while their slot-0 unit shows icon state 2. 2 for null.
int32_t GetTagKindOrder(const rask::mt::TagDun* tag);

// The element array of the spirit-command window that owns a list (the argument of tag row 32): a squad's position
// there orders it; one not in the array counts 32.
struct SortWindowElements {
    rask::mt::TagDun* const* elements;
    int32_t count;
};
// The position (0..31) of a squad in the window's elements, written to *index, and the address of its slot; null
// (index untouched) when absent, for no window or a null index.
rask::mt::TagDun* const* FindOrderedSelectionIndex(const SortWindowElements* window, const rask::mt::TagDun* element,
                                                   int32_t* index);
