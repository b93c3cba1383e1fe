/*
 * Cursor arithmetic on an item index: each move takes the grid's shape and the current item, works
 * out the target and keeps no state. Column and page come from dividing the index, and numbering
 * runs on from page to page, so Left and Right can cross into a neighbouring page.
 */
#include "unitdev/search/search_grid.h"

#include <algorithm>

namespace {

int32_t SearchPerPage(const SearchGridShape& s) { return s.itemsPerColumn * s.columns; }

SearchGridMove SearchMoveTo(int32_t from, int32_t to) { return {to, to != from}; }

// The first and last item of the item's column.
void SearchColumnBounds(const SearchGridShape& s, int32_t item, int32_t& first, int32_t& last) {
    // With 10 items in columns of 4, item 9 gives first 8 and last 9, because the count cuts the
    // last column short.
    first = item - item % s.itemsPerColumn;
    last = std::min(first + s.itemsPerColumn, s.count) - 1;
}

}  // namespace

int32_t SearchGridPageCount(const SearchGridShape& shape) {
    const int32_t perPage = SearchPerPage(shape);
    return perPage > 0 ? (shape.count + perPage - 1) / perPage : 0;
}

SearchGridMove SearchGridUp(const SearchGridShape& shape, int32_t item) {
    int32_t first = 0;
    int32_t last = 0;
    SearchColumnBounds(shape, item, first, last);
    return SearchMoveTo(item, item == first ? last : item - 1);
}

SearchGridMove SearchGridDown(const SearchGridShape& shape, int32_t item) {
    int32_t first = 0;
    int32_t last = 0;
    SearchColumnBounds(shape, item, first, last);
    return SearchMoveTo(item, item >= last ? first : item + 1);
}

SearchGridMove SearchGridLeft(const SearchGridShape& shape, int32_t item) {
    const int32_t target = item - shape.itemsPerColumn;
    if (target >= 0) return SearchMoveTo(item, target);
    if (SearchGridPageCount(shape) > 1) return {item, false};
    const int32_t row = item % shape.itemsPerColumn;
    const int32_t lastColumnStart = (shape.count - 1) / shape.itemsPerColumn * shape.itemsPerColumn;
    int32_t wrapped = lastColumnStart + row;
    // With 10 items in columns of 4, row 3 gives 8 + 3 = 11, past the end, so the cursor lands on
    // 7.
    if (wrapped >= shape.count) wrapped -= shape.itemsPerColumn;
    return SearchMoveTo(item, wrapped);
}

SearchGridMove SearchGridRight(const SearchGridShape& shape, int32_t item) {
    const int32_t target = item + shape.itemsPerColumn;
    if (target < shape.count) return SearchMoveTo(item, target);
    if (SearchGridPageCount(shape) > 1) {
        const int32_t perPage = SearchPerPage(shape);
        const bool onFirstPage = item < perPage;
        const bool secondPageShort = shape.count - perPage < shape.itemsPerColumn;
        // With 12 to a page and 14 items, item 11 has no neighbour at 15 and goes to 13.
        if (onFirstPage && secondPageShort) return SearchMoveTo(item, shape.count - 1);
        return {item, false};
    }
    return SearchMoveTo(item, item % shape.itemsPerColumn);
}

SearchGridMove SearchGridNextPage(const SearchGridShape& shape, int32_t item) {
    const int32_t perPage = SearchPerPage(shape);
    if (item + perPage < shape.count) return SearchMoveTo(item, item + perPage);
    const int32_t lastPage = SearchGridPageCount(shape) - 1;
    // With 12 to a page and 14 items, item 5 finds no item 17 and goes to 13; an item already on
    // page 1 stays.
    if (shape.count % perPage != 0 && item / perPage < lastPage) return SearchMoveTo(item, shape.count - 1);
    return {item, false};
}

SearchGridMove SearchGridPrevPage(const SearchGridShape& shape, int32_t item) {
    const int32_t perPage = SearchPerPage(shape);
    if (item - perPage >= 0) return SearchMoveTo(item, item - perPage);
    return {item, false};
}
