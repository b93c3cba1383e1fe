// The rows of the hints list: every seen hint in number order, shown 12 to a page, and how the direction inputs move
// its cursor. Up and Down stay on the cursor's page and wrap there; Left and Right move a whole page.
#pragma once
#include <array>
#include <cstdint>

#include "data/hints/hint_table.h"

inline constexpr int32_t kHintsRowsPerPage = 12;

struct HintsListEntry {
    int32_t number;
    const HintRecord* record;
};

struct HintsList {
    std::array<HintsListEntry, kHintCount> entries{};
    int32_t count = 0;
};

// The seen hints (bit n of the 160 seen bits) of the table, in number order.
HintsList BuildHintsList();

// (count - 1) / 12 + 1 for a list that has rows; 0 for an empty one.
int32_t HintsPageCount(int32_t count);

enum class HintsCursorMove { Up, Down, Left, Right };

// The cursor after a move over a list of `count` rows (page = cursor / 12; a page has 12 rows, or the count when it
// is smaller). Up: the previous row of the page, the first wrapping to the page's last, clamped to the last hint.
// Down: the next row, wrapping to the page's first row past the page's end or the last hint. Left: one page back
// unless on the first. Right: one page on when a next page exists, clamped to the last hint. A cursor that stays
// comes back unchanged (the caller plays sound 5 only on a change).
int32_t MoveHintsCursor(int32_t cursor, int32_t count, HintsCursorMove move);
