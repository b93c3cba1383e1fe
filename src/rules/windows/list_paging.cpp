/*
 * Index arithmetic for a paged list, working only on the integers passed in and on the two
 * cursors' own row and page. GetLastPageIndex gives the last page that the moves take as a limit,
 * and GetPageSlice turns a page into the rows to show. The row moves wrap, whereas the page moves
 * stop at the ends.
 */
#include "rules/windows/list_paging.h"

#include <algorithm>

namespace {

// The number of rows on the last page: total mod perPage, or a full page when that is 0.
int32_t RowsOnLastPage(int32_t total, int32_t perPage) {
    const int32_t rest = perPage != 0 ? total % perPage : 0;
    return rest != 0 ? rest : perPage;
}

}  // namespace

void GetLastPageIndex(int32_t& outFirst, int32_t& outLast, int32_t count, int32_t perPage) {
    outFirst = 0;
    outLast = perPage != 0 ? (count - 1) / perPage : 0;
}

void GetPageSlice(int32_t& outStart, int32_t& outCount, int32_t page, int32_t total, int32_t perPage) {
    outStart = page * perPage;
    outCount = std::min(perPage, total - outStart);
}

bool ListRowCursor::StepUp(int32_t page, int32_t lastPage, int32_t perPage, int32_t total) {
    const int32_t old = row;
    --row;
    if (row < 0) {
        const int32_t rest = perPage != 0 ? total % perPage : 0;
        // With 23 rows, 10 per page, going up from row 0 lands on row 2 on page 2 but on row 9 on
        // pages 0 and 1.
        row = page == lastPage && rest != 0 ? rest - 1 : perPage - 1;
    }
    return row != old;
}

bool ListRowCursor::StepDown(int32_t page, int32_t perPage, int32_t total) {
    const int32_t old = row;
    ++row;
    if (row >= perPage || page * perPage + row >= total) row = 0;
    return row != old;
}

bool ToggleFirstLastPosition(int32_t& page, int32_t lastPage, int32_t total, int32_t perPage, int32_t& row) {
    const int32_t oldPage = page;
    const int32_t oldRow = row;
    if (page != 0 || row != 0) {
        page = 0;
        row = 0;
    } else {
        page = lastPage;
        row = RowsOnLastPage(total, perPage) - 1;
    }
    return page != oldPage || row != oldRow;
}

bool ListPageCursor::PageUp() {
    if (page <= 0) return false;
    --page;
    return true;
}

bool ListPageCursor::PageDown(int32_t lastPage, int32_t total, int32_t perPage, int32_t& row) {
    if (page >= lastPage) return false;
    ++page;
    // Only a short last page can need this: with 23 rows, 10 per page, row 7 carried to page 2
    // would be 27, so it becomes 2.
    if (page * perPage + row >= total) row = RowsOnLastPage(total, perPage) - 1;
    return true;
}
