// The selection of a list window that shows a long list one page of rows at a time: page and row, the item count,
// and how the repeat set of the input manager moves them. Rows can be skipped by a predicate; paging can wrap
// from the last page to the first. Every move restarts pulse timer 1 so the highlight starts bright.
#pragma once
#include <cstdint>

// Non-zero: the item is skipped.
using PagedListSkipFn = int (*)(int32_t item, void* context);

// Result flags of HandleInput.
inline constexpr int kPagedMovedUp = 1;
inline constexpr int kPagedMovedDown = 2;
inline constexpr int kPagedBack = 4;
inline constexpr int kPagedForward = 8;
inline constexpr int kPagedWrappedOrPaged = 0x100;

struct PagedListCursor {
    int32_t wrap;          // 1: paging past the last page goes to the first and back
    int32_t page;
    int32_t row;
    int32_t itemCount;
    int32_t pageCount;     // item count / rows per page, one more for a remainder
    int32_t lastPageRows;  // item count mod rows per page (0: the last page is full)
    int32_t rowsPerPage;

    void Clear();
    // Returns item count / rows per page (0 without rows).
    int32_t Init(int32_t wrapMode, int32_t count, int32_t rows, int32_t startRow, int32_t startPage);
    // A new item count; page and row stay. Returns item count / rows per page.
    int32_t SetCount(int32_t count);
    // Selects an item (outside the list: item 0); returns the page.
    int32_t SetIndex(int32_t index);
    int32_t Index() const { return page * rowsPerPage + row; }
    int32_t RowsOnPage(int32_t p) const;
    // First item when anything else is selected, else the last item.
    void ToggleFirstLast();
    // Reads up (bit 2), down (3), previous and next page (4, 5) and, with a page step, back and forward by the step
    // (9, 8) from the repeat set; the first that applies acts. Returns the kPaged* flags, 0 when nothing acted.
    int HandleInput(PagedListSkipFn skip, void* context, int32_t pageStep);
    // 0x100 when the page changed, 0 when it could not.
    int PageBack(PagedListSkipFn skip, void* context, int32_t step);
    int PageForward(PagedListSkipFn skip, void* context, int32_t step);
    // The mouse over a list whose rows start at (left, top), `width` wide and `rowHeight` apart (normalised): a
    // left click on a row of the page selects it (result 1); a click on a page arrow of the arrow kind (0..2) or a
    // wheel step pages (no wrap) and keeps the row inside the list; hovering moves the row (cue 5). `enabled` gates
    // everything. Returns 1 only for a clicked row.
    int HandlePointer(float left, float top, float width, float rowHeight, bool enabled, int32_t arrowKind);

private:
    void Derive();
    // An empty list has no item to ask about.
    bool Skipped(PagedListSkipFn skip, void* context) const {
        return skip != nullptr && itemCount > 0 && skip(Index(), context) != 0;
    }
    // Steps the row up while it is above 0 and its item is skipped.
    void RiseWhileSkipped(PagedListSkipFn skip, void* context);
    int StepRow(int delta, PagedListSkipFn skip, void* context);
};
