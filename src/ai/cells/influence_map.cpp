/*
 * Scores the map by signed unit weights and ranks the cells around a unit. Build has to succeed
 * before Query answers, and GetInfluenceTable reads what the last Query left in the two tables.
 * Build turns the unit list into the grid; Query gathers the grid's cells near the unit into a
 * scratch vector and copies them by sign into the fixed-size tables. Unused table entries keep the
 * empty mark, which is how the reader finds the end.
 */
#include "ai/cells/influence_map.h"

#include "ai/ai_facade.h"
#include "data/ai/ai_services.h"
#include "ai/think/stable_insertion_sort.h"
#include "data/ai/ai_unit_list.h"
#include "data/coordinator.h"
#include "data/heap_singleton.h"
#include "data/roster/unit_servicer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using vela::mt::Coordinator;
using ns_Mt::InfluenceCell;

// Values this close to zero count as no influence.
constexpr float kNoInfluence = 1e-7f;

// The collected cells by value (no buffer: the map phase calls this while it runs).
void SortInfluenceCells(std::span<InfluenceCell> cells, bool descending) {
    StableInsertionSort(cells, [descending](const InfluenceCell& a, const InfluenceCell& b) {
        return descending ? a.value > b.value : a.value < b.value;
    });
}

// Copies the cells whose value has the sign into the table, in order, while it has room.
void FillInfluenceTable(std::span<InfluenceCell> table, std::span<const InfluenceCell> cells, bool positive) {
    std::size_t filled = 0;
    for (const InfluenceCell& cell : cells) {
        if (filled == table.size()) return;
        if (positive ? cell.value > 0.0f : cell.value < 0.0f) table[filled++] = cell;
    }
}

}  // namespace

namespace ns_Mt {

// Width and height are declared before the grid, so they are already set when its size is
// computed; a negative map size becomes 0 and gives an empty grid.
CInfluenceMap::CInfluenceMap()
    : width_(std::max(GetMapWidth(), 0)),
      height_(std::max(GetMapHeight(), 0)),
      grid_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0.0f) {
    collected_.reserve(grid_.size());
    negative_.fill(kEmptyInfluenceCell);
    positive_.fill(kEmptyInfluenceCell);
}

float CInfluenceMap::Value(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0.0f;
    return grid_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

bool CInfluenceMap::Build(Coordinator* acting, const vela::mt::CListUnit* units) {
    // Cleared before the checks, so a failed Build also makes Query refuse the older grid, whose
    // sums are still there.
    built_ = false;
    if (acting == nullptr || units == nullptr || units->GetCount() <= 0) return false;
    std::fill(grid_.begin(), grid_.end(), 0.0f);
    for (int32_t i = 0; i < units->GetCount(); ++i) {
        Coordinator* unit = units->GetUnit(i);
        if (unit == nullptr) continue;
        const int32_t x = vela::mt::GetMapCellX(unit);
        const int32_t y = vela::mt::GetMapCellY(unit);
        const float sign = unit != acting && IsValidAiTarget(acting, unit) ? -1.0f : 1.0f;
        for (int32_t dy = -kInfluenceReach; dy <= kInfluenceReach; ++dy) {
            const int32_t row = y + dy;
            if (row < 0 || row >= height_) continue;
            // Narrows the row so that the cells form a diamond: at dy = 3 the reach is 2, and |dx|
            // + |dy| never passes 5, the last index of the weights.
            const int32_t reach = kInfluenceReach - std::abs(dy);
            for (int32_t dx = -reach; dx <= reach; ++dx) {
                const int32_t column = x + dx;
                if (column < 0 || column >= width_) continue;
                const float weight = kInfluenceWeights[static_cast<std::size_t>(std::abs(dx) + std::abs(dy))];
                // Weights add up across units: a friendly unit on the cell and a hostile one two
                // steps away give 1 - 0.64 = 0.36.
                grid_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                      static_cast<std::size_t>(column)] += sign * weight;
            }
        }
    }
    built_ = true;
    return true;
}

void CInfluenceMap::CollectInfluenceCells(int32_t x, int32_t y, int32_t distance) {
    collected_.clear();
    for (int32_t dx = -distance; dx <= distance; ++dx) {
        const int32_t column = x + dx;
        if (column < 0 || column >= width_) continue;
        const int32_t reach = distance - std::abs(dx);
        for (int32_t row = std::max(y - reach, 0); row <= y + reach && row < height_; ++row) {
            const float value = Value(column, row);
            // Opposing weights can cancel to a tiny rounding remainder, which would otherwise take
            // up a table entry.
            if (std::fabs(value) <= kNoInfluence) continue;
            // Coordinates shrink to bytes, so map sides up to 255 keep cells apart from the 0xff
            // empty mark.
            collected_.push_back(InfluenceCell{static_cast<uint8_t>(row), static_cast<uint8_t>(column), value});
        }
    }
}

bool CInfluenceMap::Query(Coordinator* unit, int32_t distance, int32_t mode) {
    negative_.fill(kEmptyInfluenceCell);
    positive_.fill(kEmptyInfluenceCell);
    if (!built_ || unit == nullptr || distance <= 0) return false;
    CollectInfluenceCells(vela::mt::GetMapCellX(unit), vela::mt::GetMapCellY(unit), distance);
    if (collected_.empty()) return false;
    if (mode == kInfluenceInColumnOrder) {
        FillInfluenceTable(negative_, collected_, false);
        FillInfluenceTable(positive_, collected_, true);
        return true;
    }
    // One vector serves both rankings, so each table is filled before the next sort. Values 0.8,
    // -1, 0.3, -0.2 give 0.8, 0.3 and then -1, -0.2.
    SortInfluenceCells(collected_, true);
    FillInfluenceTable(positive_, collected_, true);
    SortInfluenceCells(collected_, false);
    FillInfluenceTable(negative_, collected_, false);
    return true;
}

// The span points into the map's own table, so the next Query changes what it shows. A negative
// `maxCount` also means no limit, and 40 is cut to 32.
bool CInfluenceMap::GetInfluenceTable(int32_t kind, std::span<const InfluenceCell>& out, int32_t maxCount) const {
    out = {};
    if (kind != kInfluencePositive && kind != kInfluenceNegative) return false;
    const std::array<InfluenceCell, kInfluenceTableSize>& table = kind == kInfluenceNegative ? negative_ : positive_;
    const auto limit = static_cast<std::size_t>(maxCount > 0 ? std::min(maxCount, kInfluenceTableSize)
                                                             : kInfluenceTableSize);
    std::size_t count = 0;
    while (count < limit && !(table[count].x == 0xff && table[count].y == 0xff)) ++count;
    out = std::span<const InfluenceCell>(table.data(), count);
    return count > 0;
}

}  // namespace ns_Mt

ns_Mt::CInfluenceMap* GetCInfluenceMap() { return HeapSingleton<ns_Mt::CInfluenceMap>::Get(); }
void ReleaseCInfluenceMap() { HeapSingleton<ns_Mt::CInfluenceMap>::Destroy(); }
ns_Mt::CInfluenceMap* FindCInfluenceMap() {
    return HeapSingleton<ns_Mt::CInfluenceMap>::Exists() ? HeapSingleton<ns_Mt::CInfluenceMap>::Get() : nullptr;
}
