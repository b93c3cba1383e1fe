/*
 * Checks the arithmetic behind paged lists: the last page index, the slice of items on a page, the
 * jump between first and last entry, and the row and page cursors. Pages and rows count from 0,
 * and the last page may be partly filled, which is where most of the edge cases lie. The free
 * functions return their results through reference parameters, while the cursors keep their own
 * position between calls, so the order of steps inside a test matters.
 */
#include "rules/windows/list_paging.h"

#include <gtest/gtest.h>

namespace {

TEST(ListPagingTest, LastPageAndSlices) {
    struct Case {
        int32_t count, perPage, last;
    };
    // The last index behaves as (count - 1) / perPage with truncation toward zero: 6 items at 5
    // per page give 5 / 5 = 1. An empty list therefore gives 0 at 5 per page, but -1 at 1 per
    // page.
    const Case cases[] = {{0, 5, 0}, {0, 1, -1}, {1, 5, 0}, {5, 5, 0}, {6, 5, 1}, {11, 5, 2}};
    for (const Case& c : cases) {
        // Both start at a value no case expects, so an output left unwritten fails the test.
        int32_t first = -9;
        int32_t last = -9;
        GetLastPageIndex(first, last, c.count, c.perPage);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(last, c.last) << c.count << "/" << c.perPage;
    }
    int32_t start = 0;
    int32_t count = 0;
    GetPageSlice(start, count, 2, 11, 5);
    EXPECT_EQ(start, 10);
    EXPECT_EQ(count, 1);
    GetPageSlice(start, count, 1, 11, 5);
    EXPECT_EQ(count, 5);
}

TEST(ListPagingTest, ToggleFirstLastLandsOnTheLastFilledRow) {
    struct Case {
        int32_t total, perPage, lastPage, row;
    };
    // The row is (total - 1) % perPage: 13 items give 12 % 5 = 2, and 11 items leave a single one
    // on page 2, at row 0.
    const Case cases[] = {{10, 5, 1, 4}, {11, 5, 2, 0}, {13, 5, 2, 2}, {3, 5, 0, 2}};
    for (const Case& c : cases) {
        int32_t page = 0;
        int32_t row = 0;
        EXPECT_TRUE(ToggleFirstLastPosition(page, c.lastPage, c.total, c.perPage, row));
        EXPECT_EQ(page, c.lastPage) << c.total;
        EXPECT_EQ(row, c.row) << c.total;
        EXPECT_TRUE(ToggleFirstLastPosition(page, c.lastPage, c.total, c.perPage, row));
        EXPECT_EQ(page, 0);
        EXPECT_EQ(row, 0);
    }
    int32_t page = 0;
    int32_t row = 0;
    EXPECT_FALSE(ToggleFirstLastPosition(page, 0, 1, 5, row));  // one row: first is last
}

TEST(ListPagingTest, RowAndPageCursorsWrapAtTheListsEnd) {
    // 13 rows, 5 per page: pages 0, 1 full, page 2 holds rows 0..2.
    ListRowCursor cursor;
    // Going up from row 0 of the last page lands on row 2, its last filled row, and not on row 4.
    EXPECT_TRUE(cursor.StepUp(2, 2, 5, 13));
    EXPECT_EQ(cursor.row, 2);
    EXPECT_TRUE(cursor.StepDown(2, 5, 13));
    EXPECT_EQ(cursor.row, 0);
    cursor.row = 0;
    EXPECT_TRUE(cursor.StepUp(1, 2, 5, 13));
    EXPECT_EQ(cursor.row, 4);
    EXPECT_TRUE(cursor.StepDown(1, 5, 13));
    EXPECT_EQ(cursor.row, 0);
    cursor.row = 0;
    EXPECT_FALSE(cursor.StepDown(0, 5, 1));  // a single row stays put

    ListPageCursor pages;
    EXPECT_FALSE(pages.PageUp());
    int32_t row = 4;
    EXPECT_TRUE(pages.PageDown(2, 13, 5, row));
    EXPECT_EQ(row, 4);
    // Page 2 has only rows 0 to 2, so row 4 is pulled back to 2. The step before it reached a full
    // page and left the row alone.
    EXPECT_TRUE(pages.PageDown(2, 13, 5, row));
    EXPECT_EQ(pages.page, 2);
    EXPECT_EQ(row, 2);
    EXPECT_FALSE(pages.PageDown(2, 13, 5, row));
    EXPECT_TRUE(pages.PageUp());
    EXPECT_EQ(pages.page, 1);
}

}  // namespace
