// The list of the bonus scenario selection: five rows a page, a cursor on the page, paged by left and right, the
// page arrows and the wheel, chosen by Ok or a click on a row, hovered by the mouse.
#pragma once
#include <cstdint>

struct BonusListRow {
    uint8_t mark = 0;  // 0 none, 2 not cleared, 3 rewards to take, 4 taken
    const char* title = nullptr;
    const char* label = nullptr;  // may be null
    const char* description = nullptr;
    uint16_t alpha = 256;
};

inline constexpr int32_t kBonusRowsPerPage = 5;
inline constexpr int32_t kBonusListNothing = -1;
inline constexpr int32_t kBonusListCancel = -2;

struct BonusListState {
    int32_t cursor = 0;  // row on the page, 0..4
    int32_t count = 0;
    int32_t page = 0;
    const BonusListRow* rows = nullptr;
};

// count := count, cursor and page := 0, rows := rows.
void SetupBonusList(BonusListState& list, const BonusListRow* rows, int32_t count);
// The list's input for one frame: the chosen index (page x 5 + cursor; it may lie past the items), -1 for nothing,
// -2 for cancel. Plays the list's cues.
int32_t HandleBonusListInput(BonusListState& list);
