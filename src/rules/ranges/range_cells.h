// Map cells of a range or an area: the city-block rings of an ordinary weapon's reach, the areas of the three kinds
// of map weapon (around the user, around a placed point, in one of four directions, from 37 fixed shapes), and the
// fixed ranges of the unit commands. Marking a list sets the attack-range or placement byte of each map cell and
// appends the cell to the highlight list.
#pragma once
#include <cstdint>
#include <span>

#include "data/coordinator.h"
#include "data/onmap/map_grid.h"

namespace rask::mt {
class TagDun;
}

struct MapCellXY {
    int16_t x;
    int16_t y;
};

// Room for every cell of the largest map: no area can list more distinct cells.
inline constexpr int32_t kAreaCellCapacity = kMapMaxCells;

// Area kinds: 0 rings without the origin, 1 around the user, 2 a disc with the origin first (when the minimum is 0
// or 1), 4 a directional shape.
inline constexpr int32_t kAreaRings = 0;
inline constexpr int32_t kAreaAroundUser = 1;
inline constexpr int32_t kAreaDisc = 2;
inline constexpr int32_t kAreaDirectional = 4;

// Highlight colour sets.
inline constexpr int32_t kHighlightWeapon = 1;
inline constexpr int32_t kHighlightCommand = 2;
inline constexpr int32_t kHighlightPoint = 7;

// The point of a point-area map weapon, and the direction of a directional one (-1 none).
struct MapWeaponPoint {
    int16_t x = 0;
    int16_t y = 0;
    bool placed = false;
    int32_t direction = -1;
};

// The cells of an area on a width x height map into `out` (cells off the map are skipped; the list never runs past
// `out`); the count. Shape 0 means rings min..max; a maximum of 90 means the long line whatever the shape.
int32_t GetMapWeaponAreaCells(int32_t x, int32_t y, int32_t minRange, int32_t maxRange, int32_t areaKind,
                              int32_t direction, int32_t shape, int32_t width, int32_t height,
                              std::span<MapCellXY> out);

// Clears every attack-range mark (and placement mark with `placement`) and the highlight, then marks the area
// (a directional area with direction -1 in all four directions).
void MarkAreaCells(int32_t x, int32_t y, int32_t minRange, int32_t maxRange, int32_t areaKind, int32_t direction,
                   int32_t shape, bool highlight, bool placement);
void MarkCellsAttackRange(std::span<const MapCellXY> cells, bool highlight);
void MarkCellsPlacement(std::span<const MapCellXY> cells, bool highlight);
// The attack-range marks that the marking calls here set since they last cleared them, as a word of bits for each
// row of the map (bit x of row y): the grid's attackMark bytes, since nothing else sets them, in 512 bytes instead of
// 80 KiB, for a walk that tests every squad's cell. The map keeps them and writes the bytes when it next hands the
// grid out (rules/providers/attack_marks.h); a grid made again has none.
std::span<const uint64_t, kMapMaxHeight> AttackMarkRows();
// Whether AttackMarkRows holds the cell (x, y) (a squad's cell); false off the largest map.
inline bool IsAttackMarkRowBitSet(std::span<const uint64_t, kMapMaxHeight> rows, int16_t x, int16_t y) {
    static_assert(kMapMaxWidth <= 64 && kMapMaxHeight <= 64);
    // Both halves of one word, so that one test covers both (a negative coordinate is past every map).
    const uint32_t cell = static_cast<uint16_t>(x) | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
    if ((cell & 0xFFC0FFC0u) != 0) return false;
    return ((rows[cell >> 16] >> (cell & 63u)) & 1u) != 0;
}
// Clears the attack-range marks of every cell (and the placement marks with `placement`) and the highlight.
void ClearAreaMarks(bool placement);

// The reach or area of the unit's weapon in the slot, around the squad (or the point); nothing marked for a slot
// without a present weapon.
void BuildWeaponRangeCells(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, int32_t slot,
                           const MapWeaponPoint* point, bool highlight);
// The same for a present weapon whose ranges (GetWeaponMinRange, GetWeaponMaxRange) the caller has.
void MarkWeaponRangeCells(rask::mt::TagDun* tag, const WeaponRecord* weapon, int32_t minRange, int32_t maxRange,
                          const MapWeaponPoint* point, bool highlight);

// The fixed ranges of the unit commands (colour set 2).
void MarkSupplyRange(vela::mt::Coordinator* unit, rask::mt::TagDun* tag, bool highlight);
void MarkRepairRange(vela::mt::Coordinator* unit, rask::mt::TagDun* tag, bool highlight);
// The four orthogonal neighbours (collecting, persuasion and adjacent spirit targets share it).
void MarkAdjacentCells(rask::mt::TagDun* tag, bool highlight);
void MarkAdjacentCellsWithCentre(rask::mt::TagDun* tag, bool highlight);
void MarkPartUseRange(rask::mt::TagDun* tag, bool highlight);
void MarkExOrderRange(rask::mt::TagDun* tag, int32_t order, bool highlight);
