// The hints list's rows and cursor; see hints_list.h.
#include "intermission/screens/hints_list.h"

#include <algorithm>

#include "app/progress/game_progress.h"

HintsList BuildHintsList() {
    HintsList list;
    for (int32_t n = 0; n < kHintCount; ++n) {
        if (TestProgressBit160(n) == 0) continue;
        // The count doubles as the next free index, so rows stay packed in hint order; entries
        // past it keep a null record.
        list.entries[static_cast<std::size_t>(list.count++)] = {n, GetHintRecord(n)};
    }
    return list;
}

int32_t HintsPageCount(int32_t count) { return count <= 0 ? 0 : (count - 1) / kHintsRowsPerPage + 1; }

int32_t MoveHintsCursor(int32_t cursor, int32_t count, HintsCursorMove move) {
    if (count <= 0) return cursor;
    const int32_t last = count - 1;
    const int32_t first = cursor / kHintsRowsPerPage * kHintsRowsPerPage;
    // This is the full page size, not the rows left on the page, hence the clamps to last: with 30
    // hints, Up from 24 aims at 35 and lands on 29.
    const int32_t rows = std::min(kHintsRowsPerPage, count);
    const int32_t row = cursor - first;
    switch (move) {
    case HintsCursorMove::Up: return std::min(first + (row == 0 ? rows - 1 : row - 1), last);
    case HintsCursorMove::Down: return row + 1 >= rows || first + row + 1 > last ? first : first + row + 1;
    case HintsCursorMove::Left: return first > 0 ? cursor - kHintsRowsPerPage : cursor;
    case HintsCursorMove::Right:
        // With 30 hints, cursor 20 aims at 32 and stops at 29.
        return first + kHintsRowsPerPage <= last ? std::min(cursor + kHintsRowsPerPage, last) : cursor;
    }
    return cursor;
}
