// The map-weapon target selection: which way a directional area faces, where a point-area weapon's point is
// placed, which candidates its area holds and which of them the cursor is on. One state for the program, owned by
// the map-weapon target window from BuildWeaponTargetArea (mode 1, when it opens) until it closes.
#pragma once
#include <array>
#include <cstdint>

#include "data/coordinator.h"
#include "rules/ranges/range_cells.h"

namespace rask::mt {
class TagDun;
}
struct TagMapState;

inline constexpr int32_t kTargetCandidateCapacity = 243;
// Cells of the targeting work buffer (8 KB), emptied together with the unit-by-cell grid whenever the area is
// rebuilt.
inline constexpr int32_t kTargetingCellBufferCells = 2048;

struct MapWeaponTargeting {
    int16_t direction = 0;
    int16_t savedDirection = 0;
    bool pointPlaced = false;
    int32_t mapWeaponKind = 0;
    rask::mt::TagDun* tag = nullptr;
    vela::mt::Coordinator* unit = nullptr;
    TagMapState* state = nullptr;
    WeaponTable* table = nullptr;
    const WeaponRecord* weapon = nullptr;
    int32_t slot = -1;
    int32_t candidateCount = 0;
    std::array<rask::mt::TagDun*, kTargetCandidateCapacity> candidates{};
    int32_t current = 0;
    int16_t pointX = 0;
    int16_t pointY = 0;
    int16_t cursorX = 0;
    int16_t cursorY = 0;
    std::array<MapCellXY, kTargetingCellBufferCells> cells{};
};
static_assert(sizeof(MapWeaponTargeting::cells) == 8192);

MapWeaponTargeting& GetMapWeaponTargeting();
// Back to the state before any window opened (soft reset and tests).
void ResetMapWeaponTargeting();

// Rebuilds the area and candidates of the squad's weapon (mode 1: the window opens; the direction comes from the
// squad's facing, an ordinary weapon first faces the cursor).
void BuildWeaponTargetArea(rask::mt::TagDun* tag, int32_t slot, int32_t direction, int32_t keepPoint, int32_t mode);
// The cursor moved to (x, y): the squad faces it and the area follows.
void UpdateTargetingCursor(int32_t x, int32_t y, rask::mt::TagDun* tag, int32_t slot);
// The point-area part of UpdateTargetingCursor for any cell when forced.
void PreviewPointArea(int32_t x, int32_t y, rask::mt::TagDun* tag, int32_t slot, int32_t force);
// Confirm and cancel of the selection: 0 to proceed (or nothing to do), 1 handled here.
int32_t HandleTargetingConfirm(rask::mt::TagDun* tag, int32_t slot, int32_t x, int32_t y);
// The previous or next target action moves the cursor to that candidate; 1 when it moved.
int32_t CycleTargetCandidate();
// The squad on the cell when it carries the candidate mark; null otherwise.
rask::mt::TagDun* GetTargetCandidateAt(int32_t x, int32_t y);
// Turns the squad toward the cell (its facing byte holds (direction + 1) mod 4); with keep-on-tie a diagonal keeps
// the targeting direction, which then takes the new one.
void FaceTowardCell(int32_t x, int32_t y, rask::mt::TagDun* tag, int32_t keepOnTie);
