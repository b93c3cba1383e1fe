// The attack-range marks of the map cells, kept as a word of bits for each row of the map (bit x of row y) and
// written to the cells' attackMark bytes only when the grid is next handed out whole (GetMapGrid). Listing a
// weapon's targets clears the last area's marks and marks the new one, up to the whole map each time, and the
// computer players list every weapon of every squad with nothing reading the bytes in between. Settling writes the
// bytes as they would stand had every mark and clear been written when made: a cell marked since the last settling,
// or marked then, gets its mark; every other cell keeps its byte. The marks are set and cleared only through here.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/onmap/map_grid.h"

class AttackMarks {
public:
    // The rows first..last (on the grid) are about to get runs: noted once for a whole band.
    void NoteRows(int32_t first, int32_t last) {
        low_ = std::min(low_, static_cast<size_t>(first));
        high_ = std::max(high_, static_cast<size_t>(last) + 1);
        touchedLow_ = std::min(touchedLow_, low_);
        touchedHigh_ = std::max(touchedHigh_, high_);
        unsettled_ = true;
    }
    // Marks the cells first..last of a noted row (0 <= first <= last < the grid's width).
    void MarkRun(int32_t row, int32_t first, int32_t last) {
        MarkBits(row, (~uint64_t{0} << first) & (~uint64_t{0} >> (63 - last)));
    }
    // Marks the cells of a noted row whose bits are set (bit x: cell x, within the grid's width).
    void MarkBits(int32_t row, uint64_t bits) {
        marks_[static_cast<size_t>(row)] |= bits;
        touched_[static_cast<size_t>(row)] |= bits;
    }
    // Marks the cell (x, y) on the grid.
    void Mark(int32_t x, int32_t y) {
        NoteRows(y, y);
        MarkRun(y, x, x);
    }
    // Clears every mark.
    void Clear() {
        if (low_ >= high_) return;
        unsettled_ = true;
        for (size_t row = low_; row < high_; ++row) marks_[row] = 0;
        low_ = marks_.size();
        high_ = 0;
    }
    std::span<const uint64_t, kMapMaxHeight> Rows() const { return marks_; }
    // The cell's attackMark byte as it stands once settled, without settling (x, y on the grid).
    bool IsMarked(const MapGrid& grid, int32_t x, int32_t y) const {
        const uint64_t bit = uint64_t{1} << x;
        const auto row = static_cast<size_t>(y);
        if ((touched_[row] & bit) != 0) return (marks_[row] & bit) != 0;
        return grid.cells[x + y * grid.width].attackMark != 0;
    }
    // Writes the bytes that marks and clears since the last settling changed.
    void Settle(MapGrid& grid) {
        if (unsettled_) SettleRows(grid);
    }
    // No marks and nothing to write: the grid was made again, every byte zero.
    void Forget();

private:
    void SettleRows(MapGrid& grid);

    static_assert(kMapMaxWidth <= 64, "a row of the map is one word of bits");
    std::array<uint64_t, kMapMaxHeight> marks_{};
    // The cells whose byte may differ from their mark (a subset of the bytes settling writes).
    std::array<uint64_t, kMapMaxHeight> touched_{};
    size_t low_ = kMapMaxHeight;  // marks_ may hold bits in rows low_..high_ - 1
    size_t high_ = 0;
    size_t touchedLow_ = kMapMaxHeight;  // touched_ in rows touchedLow_..touchedHigh_ - 1
    size_t touchedHigh_ = 0;
    bool unsettled_ = false;
};
