// The attack-range marks kept as rows of bits and settled into the grid's bytes.
#include "rules/providers/attack_marks.h"

#include <algorithm>
#include <bit>

void AttackMarks::SettleRows(MapGrid& grid) {
    const size_t height = std::min<size_t>(touchedHigh_, grid.height);
    const uint64_t width = grid.width >= 64 ? ~uint64_t{0} : (uint64_t{1} << grid.width) - 1;
    for (size_t row = touchedLow_; row < height; ++row) {
        MapCell* const cells = grid.cells + row * grid.width;
        const uint64_t marks = marks_[row];
        // Run by run of touched cells: an area touches a row in one or two runs.
        for (uint64_t left = touched_[row] & width; left != 0;) {
            const int from = std::countr_zero(left);
            const int to = from + std::countr_one(left >> from);
            for (int i = from; i < to; ++i) cells[i].attackMark = static_cast<uint8_t>(marks >> i & 1u);
            left = to == 64 ? 0 : left & ~uint64_t{0} << to;
        }
    }
    // What is marked now is what a clear must write next.
    for (size_t row = touchedLow_; row < touchedHigh_; ++row) touched_[row] = marks_[row];
    touchedLow_ = low_;
    touchedHigh_ = high_;
    unsettled_ = false;
}

void AttackMarks::Forget() {
    marks_.fill(0);
    touched_.fill(0);
    low_ = touchedLow_ = marks_.size();
    high_ = touchedHigh_ = 0;
    unsettled_ = false;
}
