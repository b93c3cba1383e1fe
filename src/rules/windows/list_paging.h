// Paging over the rows of a list window: a list of `total` rows shown `perPage` rows at a time. Pages and rows count
// from 0; each move answers whether the cursor changed so the window knows to redraw.
#pragma once
#include <cstdint>

// first = 0, last = (count - 1) / perPage (truncating: -1 for no rows and one row per page, else 0).
void GetLastPageIndex(int32_t& outFirst, int32_t& outLast, int32_t count, int32_t perPage);
// The rows of a page: start = page x perPage, count = min(perPage, total - start).
void GetPageSlice(int32_t& outStart, int32_t& outCount, int32_t page, int32_t total, int32_t perPage);

// The row within the shown page.
struct ListRowCursor {
    int32_t row = 0;

    // Up one row; above the first it wraps to the page's last row (the last filled row on a short last page).
    bool StepUp(int32_t page, int32_t lastPage, int32_t perPage, int32_t total);
    // Down one row; past the page's end or the list's last row it wraps to row 0.
    bool StepDown(int32_t page, int32_t perPage, int32_t total);
};

// From anywhere but page 0 row 0 to there; from there to the last row of the last page.
bool ToggleFirstLastPosition(int32_t& page, int32_t lastPage, int32_t total, int32_t perPage, int32_t& row);

struct ListPageCursor {
    int32_t page = 0;

    // Back one page, not below 0.
    bool PageUp();
    // On one page, at most lastPage; a row past the list's end moves to the last row of the new page.
    bool PageDown(int32_t lastPage, int32_t total, int32_t perPage, int32_t& row);
};
