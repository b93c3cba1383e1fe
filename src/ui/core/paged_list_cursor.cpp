/*
 * Keeps a cursor as a page and a row over a list split into pages, and moves it by keys or by
 * mouse. Derive works out the page figures from the item count and rows per page, and the moves
 * rely on them, so Init or SetCount has to come first. HandleInput sends one key move per call to
 * StepRow, PageBack or PageForward; HandlePointer handles clicks, page arrows, the wheel and
 * hovering.
 */
#include "ui/core/paged_list_cursor.h"

#include "base/main_sequence_services.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "base/pulse_timers.h"
#include "base/design_screen.h"

#include <algorithm>

namespace {

constexpr int kCursorBitUp = 2;
constexpr int kCursorBitDown = 3;
constexpr int kCursorBitPreviousPage = 4;
constexpr int kCursorBitNextPage = 5;
constexpr int kCursorBitForwardByStep = 8;
constexpr int kCursorBitBackByStep = 9;

void RestartCursorPulse() { RestartPulseTimer(1, true); }

// The page arrows of the list windows by arrow kind: y band, previous-page x band, next-page x band.
struct ArrowBands {
    // The pointer has to be strictly inside a band, in the coordinates DesignToSkinCentred
    // returns.
    float top, bottom, previousLeft, previousRight, nextLeft, nextRight;
};
constexpr ArrowBands kArrowBands[3] = {
    {-0.96f, -0.85f, 0.65f, 0.73f, 0.86f, 0.94f},
    {-0.93f, -0.82f, 0.68f, 0.76f, 0.83f, 0.91f},
    {-0.72f, -0.60f, 0.55f, 0.62f, 0.76f, 0.83f},
};

bool Between(float value, float low, float high) { return value > low && value < high; }

}  // namespace

void PagedListCursor::Clear() { *this = PagedListCursor{}; }

// 23 items at 10 rows give 3 pages with 3 rows on the last. 20 items give 2 pages and lastPageRows
// 0, which means that the last page is full.
void PagedListCursor::Derive() {
    if (rowsPerPage <= 0) {
        pageCount = 0;
        lastPageRows = 0;
        return;
    }
    lastPageRows = itemCount % rowsPerPage;
    pageCount = itemCount / rowsPerPage + (lastPageRows != 0 ? 1 : 0);
}

// Returns the number of full pages, not pageCount: 2 for 23 items at 10 rows. The start row and
// page are stored as given, so they must exist in the list.
int32_t PagedListCursor::Init(int32_t wrapMode, int32_t count, int32_t rows, int32_t startRow, int32_t startPage) {
    wrap = wrapMode;
    itemCount = count;
    rowsPerPage = rows;
    row = startRow;
    page = startPage;
    Derive();
    return rowsPerPage > 0 ? itemCount / rowsPerPage : 0;
}

// Leaves row and page alone; after shortening a list the cursor has to be placed again, for
// instance with SetIndex.
int32_t PagedListCursor::SetCount(int32_t count) {
    itemCount = count;
    Derive();
    return rowsPerPage > 0 ? itemCount / rowsPerPage : 0;
}

// An index outside the list falls back to the first item. At 10 rows per page, index 17 becomes
// page 1, row 7.
int32_t PagedListCursor::SetIndex(int32_t index) {
    if (index < 0 || index >= itemCount) index = 0;
    if (rowsPerPage == 0) {
        page = 0;
        row = 0;
        return 0;
    }
    page = index / rowsPerPage;
    row = index % rowsPerPage;
    return page;
}

int32_t PagedListCursor::RowsOnPage(int32_t p) const {
    return p == pageCount - 1 && lastPageRows != 0 ? lastPageRows : rowsPerPage;
}

void PagedListCursor::ToggleFirstLast() {
    // An empty list also takes this branch, which keeps the page from becoming -1.
    if (page != 0 || row != 0 || pageCount == 0) {
        page = 0;
        row = 0;
    } else {
        page = pageCount - 1;
        row = RowsOnPage(page) - 1;
    }
    RestartCursorPulse();
}

// Stops at row 0 even if that row is to be skipped.
void PagedListCursor::RiseWhileSkipped(PagedListSkipFn skip, void* context) {
    while (row > 0 && Skipped(skip, context)) --row;
}

// Moves within the current page and wraps at its ends, without changing the page: from the last
// row a step down lands on row 0.
int PagedListCursor::StepRow(int delta, PagedListSkipFn skip, void* context) {
    const int32_t rows = RowsOnPage(page);
    const int32_t start = row;
    int flags = 0;
    // Coming back to the starting row ends the search, so a page whose rows are all skipped does
    // not loop forever.
    do {
        row += delta;
        if (row < 0) {
            row = rows - 1;
            flags |= kPagedWrappedOrPaged;
        } else if (row >= rows) {
            row = 0;
            flags |= kPagedWrappedOrPaged;
        }
    } while (Skipped(skip, context) && row != start);
    RestartCursorPulse();
    return flags;
}

// The first key that matches wins. The two step keys are read only when pageStep is not 0.
int PagedListCursor::HandleInput(PagedListSkipFn skip, void* context, int32_t pageStep) {
    InputManager& input = GetInputManager();
    if (input.IsRepeated(kCursorBitUp)) return StepRow(-1, skip, context) | kPagedMovedUp;
    if (input.IsRepeated(kCursorBitDown)) return StepRow(1, skip, context) | kPagedMovedDown;
    if (input.IsRepeated(kCursorBitPreviousPage)) return PageBack(skip, context, 0) | kPagedBack;
    if (input.IsRepeated(kCursorBitNextPage)) return PageForward(skip, context, 0) | kPagedForward;
    if (pageStep == 0) return 0;
    if (input.IsRepeated(kCursorBitBackByStep)) return PageBack(skip, context, pageStep) | kPagedBack;
    if (input.IsRepeated(kCursorBitForwardByStep)) return PageForward(skip, context, pageStep) | kPagedForward;
    return 0;
}

int PagedListCursor::PageBack(PagedListSkipFn skip, void* context, int32_t step) {
    if (page == 0) {
        if (wrap != 1) {
            RestartCursorPulse();
            return 0;
        }
        page = pageCount - 1;
        // The last page may be shorter than the one left, so the row is pulled up to its last row.
        row = std::min(row, RowsOnPage(page) - 1);
        RiseWhileSkipped(skip, context);
    } else if (skip != nullptr) {
        // With a skip function the step is ignored and the cursor moves one page. The row needs no
        // limit, as pages before the last are full.
        --page;
        RiseWhileSkipped(skip, context);
    } else {
        page = step != 0 ? std::max(page - step, 0) : page - 1;
    }
    RestartCursorPulse();
    return kPagedWrappedOrPaged;
}

int PagedListCursor::PageForward(PagedListSkipFn skip, void* context, int32_t step) {
    if (page < pageCount - 1) {
        if (skip == nullptr && step != 0) {
            page = std::min(page + step, pageCount - 1);
        } else {
            ++page;
        }
        // With 3 rows on the last page, row 7 becomes row 2.
        row = std::min(row, RowsOnPage(page) - 1);
        RiseWhileSkipped(skip, context);
    } else {
        if (wrap != 1) {
            RestartCursorPulse();
            return 0;
        }
        // The row comes from the last page, which has no more rows than the first, so it stays
        // valid.
        page = 0;
        RiseWhileSkipped(skip, context);
    }
    RestartCursorPulse();
    return kPagedWrappedOrPaged;
}

// Returns 1 only for a click on a row; paging and hovering return 0.
int PagedListCursor::HandlePointer(float left, float top, float width, float rowHeight, bool enabled,
                                  int32_t arrowKind) {
    const MouseState& mouse = GetMouseState();
    const bool mouseOn = enabled && mouse.enabled != 0 && GetInputManager().enabled != 0;
    const SkinSpacePoint pointer =
        DesignToSkinCentred(static_cast<float>(mouse.posX), static_cast<float>(mouse.posY));
    const float x = pointer.x;
    const float y = pointer.y;
    const bool onLastPage = pageCount >= 1 && page == pageCount - 1;
    // On a short last page the empty space below the items does not count as rows.
    const int32_t rowsHere = onLastPage && lastPageRows >= 1 ? lastPageRows : rowsPerPage;
    const bool inside = Between(x, left, left + width);
    const auto rowAt = [&]() -> int32_t {
        for (int32_t i = 0; i < rowsHere; ++i) {
            const float rowTop = top + static_cast<float>(i) * rowHeight;
            if (Between(y, rowTop, rowTop + rowHeight)) return i;
        }
        return -1;
    };
    // Tells later steps whether an arrow already turned the page, so that the wheel does not turn
    // it again in the same call.
    const int32_t startPage = page;
    if (mouseOn && (mouse.buttonsPressed & 1u) != 0) {
        if (inside) {
            if (const int32_t i = rowAt(); i >= 0) {
                row = i;
                return 1;
            }
        }
        if (arrowKind >= 0 && arrowKind < 3) {
            const ArrowBands& bands = kArrowBands[arrowKind];
            if (Between(y, bands.top, bands.bottom)) {
                if (Between(x, bands.previousLeft, bands.previousRight) && page > 0) --page;
                if (Between(x, bands.nextLeft, bands.nextRight) && page < pageCount - 1) ++page;
            }
        }
    }
    if (mouseOn && pageCount >= 2 && page == startPage) {
        if (mouse.wheel < 0 && page < pageCount - 1) ++page;
        if (mouse.wheel > 0 && page > 0) --page;
    }
    if (page != startPage) {
        // Keeps the row where the new page has it and otherwise takes the last item: with 23 items
        // at 10 rows, row 7 moved to page 2 gives index 27, cut to 22, so row 2.
        SetIndex(std::min(row + page * rowsPerPage, itemCount - 1));
        return 0;
    }
    // Hovering counts only when the mouse has moved, so a resting pointer does not undo a move
    // made by keys.
    if (mouseOn && mouse.moved != 0 && inside) {
        if (const int32_t i = rowAt(); i >= 0 && i != row) {
            row = i;
            PlaySystemSe(5);
            RestartPulseTimer(6, true);
        }
    }
    return 0;
}
