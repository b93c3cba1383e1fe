// Stand-in: the event layer reserves no cell; tests reserve the cells they need.
#include "script/script_reserved_cells.h"
#include "script/script_reserved_cells_standin.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// A local static is built on first use, so a call from another file's static initialisation still
// finds a valid list.
std::vector<std::pair<int32_t, int32_t>>& ReservedCells() {
    static std::vector<std::pair<int32_t, int32_t>> cells;
    return cells;
}
}  // namespace

int32_t IsScriptReservedCell(int32_t x, int32_t y) {
    const auto& cells = ReservedCells();
    return std::find(cells.begin(), cells.end(), std::pair<int32_t, int32_t>{x, y}) != cells.end() ? 1 : 0;
}

namespace standin {
void SetScriptReservedCell(int32_t x, int32_t y, bool reserved) {
    auto& cells = ReservedCells();
    // Removing the cell first keeps it in the list at most once: reserving it twice and freeing it
    // once leaves it free.
    std::erase(cells, std::pair<int32_t, int32_t>{x, y});
    if (reserved) cells.emplace_back(x, y);
}
void ResetScriptReservedCells() { ReservedCells().clear(); }
}  // namespace standin
