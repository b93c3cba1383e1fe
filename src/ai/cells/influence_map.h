// The influence map: who controls which part of the map, seen from the acting unit. Every unit spreads a weight of
// 0.8^d over the cells within five steps of it (d the Manhattan distance), positive for units that are not hostile
// to the acting unit and negative for hostile ones; the sums form a float grid the size of the map. A query around a
// unit fills two tables with the strongest friendly (positive) and hostile (negative) cells.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vela::mt {
class Coordinator;
class CListUnit;
}  // namespace vela::mt

namespace ns_Mt {

// A cell of a query's tables; y and x both 0xff mark an empty entry.
struct InfluenceCell {
    uint8_t y;
    uint8_t x;
    float value;
};
inline constexpr InfluenceCell kEmptyInfluenceCell{0xff, 0xff, 0.0f};
inline constexpr int32_t kInfluenceTableSize = 32;
inline constexpr int32_t kInfluenceReach = 5;
// The weight of a unit at distance d = 0..5: 0.8 to the power d.
inline constexpr std::array<float, kInfluenceReach + 1> kInfluenceWeights{1.0f,    0.8f,    0.64f,
                                                                          0.512f,  0.4096f, 0.32768f};
// The tables of GetInfluenceTable.
inline constexpr int32_t kInfluencePositive = 0;
inline constexpr int32_t kInfluenceNegative = 1;
// The query mode that keeps the cells in column order instead of ranking them.
inline constexpr int32_t kInfluenceInColumnOrder = 2;

class CInfluenceMap {
public:
    // The grid takes the current map's size.
    CInfluenceMap();
    virtual ~CInfluenceMap() = default;

    // Forgets the map built for the last unit.
    void ClearBuilt() { built_ = false; }
    bool IsBuilt() const { return built_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // The summed influence of a cell; 0 outside the grid.
    float Value(int32_t x, int32_t y) const;

    // Sums the influence of every unit of `units` as seen from `acting`; false (not built) without an acting unit
    // or with an empty list.
    bool Build(vela::mt::Coordinator* acting, const vela::mt::CListUnit* units);
    // Fills the two tables from the non-zero cells within `distance` steps of the unit: in mode 2 in column order,
    // otherwise the strongest first. False when the map is not built, the unit is missing, the distance is 0 or
    // no cell within it holds influence (the tables are then empty).
    bool Query(vela::mt::Coordinator* unit, int32_t distance, int32_t mode);
    // The leading entries of the negative (1) or positive (0) table, at most `maxCount` (0: no limit); false for
    // another kind or an empty table.
    bool GetInfluenceTable(int32_t kind, std::span<const InfluenceCell>& out, int32_t maxCount) const;

private:
    void CollectInfluenceCells(int32_t x, int32_t y, int32_t distance);

    bool built_ = false;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<float> grid_;  // row-major, width_ x height_
    std::array<InfluenceCell, kInfluenceTableSize> negative_{};
    std::array<InfluenceCell, kInfluenceTableSize> positive_{};
    std::vector<InfluenceCell> collected_;  // room for every cell, reserved once
};

}  // namespace ns_Mt

ns_Mt::CInfluenceMap* GetCInfluenceMap();
void ReleaseCInfluenceMap();
// The influence map while it exists; null otherwise.
ns_Mt::CInfluenceMap* FindCInfluenceMap();
