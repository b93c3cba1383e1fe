// Area cells and their marks on the map grid.
#include "rules/ranges/range_cells.h"

#include <algorithm>
#include <array>
#include <utility>

#include "data/squads/tag_dun.h"
#include "rules/effects/effect_front_ends.h"
#include "rules/pilots/special_pilots.h"
#include "rules/ranges/area_shapes.h"
#include "rules/squads/ex_commands.h"
#include "rules/weapons/weapon_values.h"

namespace {

// The one cell list of the marking calls (main thread only; no call nests another).
std::array<MapCellXY, kAreaCellCapacity> g_markCells;

// The cells whose mark of one kind went from 0 to 1 since that kind was last cleared, so that a clear touches those
// and not the whole map. Marks are set only by MarkCellsAttackRange and MarkCellsPlacement, and a new grid starts
// with none, so every marked cell is listed (a listed cell of an earlier grid is cleared needlessly, which is
// harmless). A list that fills up makes its next clear go over the whole map.
class MarkedCells {
public:
    // Sets the mark and lists the cell when it was not set.
    void Mark(MapGrid& grid, MapCell& cell, uint8_t MapCell::*mark) {
        if (cell.*mark != 0) return;
        cell.*mark = 1;
        if (count_ < cells_.size()) {
            cells_[count_++] = static_cast<uint16_t>(&cell - grid.cells);
        } else {
            full_ = true;
        }
    }
    void Clear(MapGrid& grid, uint8_t MapCell::*mark) {
        if (full_) {
            const int32_t cells = grid.width * grid.height;
            for (int32_t i = 0; i < cells; ++i) grid.cells[i].*mark = 0;
        } else {
            for (size_t i = 0; i < count_; ++i) grid.cells[cells_[i]].*mark = 0;
        }
        count_ = 0;
        full_ = false;
    }

private:
    std::array<uint16_t, kMapMaxCells> cells_{};
    size_t count_ = 0;
    bool full_ = false;
};

MarkedCells g_attackMarked;
MarkedCells g_placementMarked;

class CellWriter {
public:
    CellWriter(std::span<MapCellXY> out, int32_t width, int32_t height) : out_(out), width_(width), height_(height) {}
    void Put(int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_ || count_ >= out_.size()) return;
        out_[count_++] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    }
    int32_t Count() const { return static_cast<int32_t>(count_); }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

private:
    std::span<MapCellXY> out_;
    int32_t width_;
    int32_t height_;
    size_t count_ = 0;
};

// The steps t of 1..r for which start + t x d (d is 1 or -1) lies within 0..length - 1, as {first, last}.
std::pair<int32_t, int32_t> StepsWithin(int32_t start, int32_t d, int32_t length, int32_t r) {
    const int32_t first = d > 0 ? -start : start - (length - 1);
    const int32_t last = d > 0 ? length - 1 - start : start;
    return {std::max(first, 1), std::min(last, r)};
}

// One city-block ring of radius r: from (x, y - r) r steps each toward the west, south, east and north corners.
// Only the steps that land on the map are walked, the others listing nothing (a long reach's rings lie mostly off
// the map).
void WalkRing(CellWriter& writer, int32_t x, int32_t y, int32_t r) {
    constexpr int32_t kSteps[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    int32_t sx = x;
    int32_t sy = y - r;
    for (const auto& step : kSteps) {
        const auto [firstX, lastX] = StepsWithin(sx, step[0], writer.Width(), r);
        const auto [firstY, lastY] = StepsWithin(sy, step[1], writer.Height(), r);
        for (int32_t t = std::max(firstX, firstY), last = std::min(lastX, lastY); t <= last; ++t) {
            writer.Put(sx + t * step[0], sy + t * step[1]);
        }
        sx += r * step[0];
        sy += r * step[1];
    }
}

MapCellXY CellOf(const rask::mt::TagDun* tag) { return {tag->State().x, tag->State().y}; }

int32_t BuildArea(int32_t x, int32_t y, int32_t minRange, int32_t maxRange, int32_t areaKind, int32_t direction,
                  int32_t shape) {
    const MapGrid& grid = GetMapGrid();
    return GetMapWeaponAreaCells(x, y, minRange, maxRange, areaKind, direction, shape, grid.width, grid.height,
                                 g_markCells);
}

void MarkBuilt(int32_t count, bool placement, bool highlight) {
    const std::span<const MapCellXY> cells(g_markCells.data(), static_cast<size_t>(count));
    if (placement) {
        MarkCellsPlacement(cells, highlight);
    } else {
        MarkCellsAttackRange(cells, highlight);
    }
}

// A disc of command range around the squad (area kind 2), colour set 2.
void MarkCommandDisc(const rask::mt::TagDun* tag, int32_t radius, bool highlight) {
    if (tag == nullptr) return;
    RangeHighlight().SetColour(kHighlightCommand);
    MarkAreaCells(tag->State().x, tag->State().y, 0, radius, kAreaDisc, 0, 0, highlight, false);
}

int32_t RangeRadius(int32_t bonus) { return bonus > 0 ? bonus + 1 : 1; }

}  // namespace

int32_t GetMapWeaponAreaCells(int32_t x, int32_t y, int32_t minRange, int32_t maxRange, int32_t areaKind,
                              int32_t direction, int32_t shape, int32_t width, int32_t height,
                              std::span<MapCellXY> out) {
    CellWriter writer(out, std::clamp(width, 0, kMapMaxWidth), std::clamp(height, 0, kMapMaxHeight));
    if (shape != 0) {
        const int32_t index = shape - 1 >= 0 && shape - 1 < kAreaShapeCount ? shape - 1 : 0;
        const std::span<const AreaOffset> cells =
            maxRange == kLongLineRange ? GetLongLineCells() : GetAreaShapeCells(index);
        for (const AreaOffset& cell : cells) {
            if (areaKind != kAreaDirectional) {
                writer.Put(x - cell.l, y + cell.f);
                continue;
            }
            switch (direction) {
                case 0: writer.Put(x - cell.f, y - cell.l); break;
                case 1: writer.Put(x - cell.l, y + cell.f); break;
                case 2: writer.Put(x + cell.f, y + cell.l); break;
                case 3: writer.Put(x + cell.l, y - cell.f); break;
                default: break;
            }
        }
        return writer.Count();
    }
    const int32_t inner = minRange > 0 ? minRange - 1 : 0;
    if (areaKind == kAreaDisc && inner == 0) writer.Put(x, y);
    // No ring beyond the farthest cell of the map lists anything.
    const int32_t outer = std::min(maxRange, kMapMaxWidth + kMapMaxHeight);
    for (int32_t r = outer; r > inner; --r) WalkRing(writer, x, y, r);
    return writer.Count();
}

void ClearAreaMarks(bool placement) {
    MapGrid& grid = GetMapGrid();
    g_attackMarked.Clear(grid, &MapCell::attackMark);
    if (placement) g_placementMarked.Clear(grid, &MapCell::placementMark);
    RangeHighlight().Clear();
}

void MarkCellsAttackRange(std::span<const MapCellXY> cells, bool highlight) {
    MapGrid& grid = GetMapGrid();
    MapAreaHighlight& shown = RangeHighlight();
    for (const MapCellXY& cell : cells) {
        if (MapCell* mapCell = grid.At(cell.x, cell.y); mapCell != nullptr) {
            g_attackMarked.Mark(grid, *mapCell, &MapCell::attackMark);
        }
        if (highlight) shown.AddCell(cell.x, cell.y);
    }
}

void MarkCellsPlacement(std::span<const MapCellXY> cells, bool highlight) {
    MapGrid& grid = GetMapGrid();
    MapAreaHighlight& shown = RangeHighlight();
    for (const MapCellXY& cell : cells) {
        if (MapCell* mapCell = grid.At(cell.x, cell.y); mapCell != nullptr) {
            g_placementMarked.Mark(grid, *mapCell, &MapCell::placementMark);
        }
        if (highlight) shown.AddCell(cell.x, cell.y);
    }
}

void MarkAreaCells(int32_t x, int32_t y, int32_t minRange, int32_t maxRange, int32_t areaKind, int32_t direction,
                   int32_t shape, bool highlight, bool placement) {
    ClearAreaMarks(placement);
    if (areaKind == kAreaDirectional && direction == -1) {
        for (int32_t d = 0; d < 4; ++d) MarkBuilt(BuildArea(x, y, minRange, maxRange, areaKind, d, shape), placement, highlight);
        return;
    }
    MarkBuilt(BuildArea(x, y, minRange, maxRange, areaKind, direction, shape), placement, highlight);
}

void BuildWeaponRangeCells(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, int32_t slot,
                           const MapWeaponPoint* point, bool highlight) {
    if (tag == nullptr || slot < 0 || slot >= kWeaponSlotCount) return;
    const WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    const WeaponRecord* weapon = table != nullptr ? table->weapons[slot] : nullptr;
    if (!IsWeaponPresent(unit, weapon)) {
        ClearAreaMarks(false);
        return;
    }
    const int32_t minRange = GetWeaponMinRange(unit, weapon, kWeaponSourceAll);
    const int32_t maxRange = GetWeaponMaxRange(unit, weapon, kWeaponSourceAll);
    const MapCellXY at = CellOf(tag);
    RangeHighlight().SetColour(kHighlightWeapon);
    switch (weapon->mapWeaponKind) {
        case 1:
            ClearAreaMarks(false);
            MarkBuilt(BuildArea(at.x, at.y, minRange, maxRange, kAreaAroundUser, 0, weapon->areaShape), false,
                      highlight);
            break;
        case 2: {
            const int32_t radius = weapon->pointRadius;
            if (point != nullptr && !point->placed) {
                MarkAreaCells(at.x, at.y, minRange, maxRange, kAreaDisc, 0, 0, highlight, true);
            } else if (point != nullptr) {
                RangeHighlight().SetColour(kHighlightPoint);
                ClearAreaMarks(false);
                MarkBuilt(BuildArea(point->x, point->y, 0, radius, kAreaDisc, 0, 0), false, highlight);
            } else {
                ClearAreaMarks(false);
                const int32_t inner = minRange > radius ? minRange - radius : 0;
                MarkBuilt(BuildArea(at.x, at.y, inner, maxRange + radius, kAreaDisc, 0, 0), false, highlight);
            }
            break;
        }
        case 4:
            MarkAreaCells(at.x, at.y, minRange, maxRange, kAreaDirectional, point != nullptr ? point->direction : -1,
                          weapon->areaShape, highlight, false);
            break;
        default:
            ClearAreaMarks(false);
            MarkBuilt(BuildArea(at.x, at.y, minRange, maxRange, kAreaRings, 0, 0), false, highlight);
            break;
    }
}

void MarkSupplyRange(vela::mt::Coordinator* unit, rask::mt::TagDun* tag, bool highlight) {
    MarkCommandDisc(tag, RangeRadius(GetUnitSupplyRangeBonus(unit, tag)), highlight);
}

void MarkRepairRange(vela::mt::Coordinator* unit, rask::mt::TagDun* tag, bool highlight) {
    MarkCommandDisc(tag, RangeRadius(GetUnitRepairRangeBonus(unit, tag)), highlight);
}

void MarkAdjacentCells(rask::mt::TagDun* tag, bool highlight) {
    if (tag == nullptr) return;
    RangeHighlight().SetColour(kHighlightCommand);
    MarkAreaCells(tag->State().x, tag->State().y, 1, 1, kAreaRings, 0, 0, highlight, false);
}

void MarkAdjacentCellsWithCentre(rask::mt::TagDun* tag, bool highlight) { MarkCommandDisc(tag, 1, highlight); }

void MarkPartUseRange(rask::mt::TagDun* tag, bool highlight) {
    MarkCommandDisc(tag, GetSpecialPilotSupportRange(tag), highlight);
}

void MarkExOrderRange(rask::mt::TagDun* tag, int32_t order, bool highlight) {
    if (order < 0 || order > 3) return;
    MarkCommandDisc(tag, GetExOrderRange(order), highlight);
}
