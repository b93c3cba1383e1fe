// The search grid's cursor: items stand column by column (item i of a page in column i / items per column, row
// i % items per column), a page holding items per column x columns items. Each move answers the new item and
// whether it moved (the grid plays the cursor sound only then).
#pragma once
#include <cstdint>

struct SearchGridShape {
    int32_t count;
    int32_t itemsPerColumn;
    int32_t columns;
};

struct SearchGridMove {
    int32_t item;
    bool moved;
};

// Up and Down stay in the item's column, from its first item to its last and back.
SearchGridMove SearchGridUp(const SearchGridShape& shape, int32_t item);
SearchGridMove SearchGridDown(const SearchGridShape& shape, int32_t item);
// One column back: before the first column a single page wraps to the same row of the last column (the column
// before it when the last is shorter); with more pages the item stays.
SearchGridMove SearchGridLeft(const SearchGridShape& shape, int32_t item);
// One column on: past the end a single page wraps to the same row of the first column; with more pages, leaving
// page 0 for a second page shorter than a column goes to the last item, otherwise the item stays.
SearchGridMove SearchGridRight(const SearchGridShape& shape, int32_t item);
// One page on when that item exists; else the last item when the last page is partly filled and the item lies before
// it.
SearchGridMove SearchGridNextPage(const SearchGridShape& shape, int32_t item);
SearchGridMove SearchGridPrevPage(const SearchGridShape& shape, int32_t item);
// Pages of the category (items / items per page, rounded up).
int32_t SearchGridPageCount(const SearchGridShape& shape);
