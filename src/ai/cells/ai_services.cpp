/*
 * Answers the AI's questions about units, weapons and map cells from the live game data. Unit
 * searches walk the map's unit list from its start, while cell reads and writes go through CellAt,
 * so a cell off the map reads as 0 or false and ignores writes. The occupied bits are a snapshot
 * of unit positions: after units move they are right only once RebuildCellOccupied or
 * SetCellOccupied has run. Decisions leave through the fields of the AI bridge state, and the path
 * grid is one buffer shared by its callers.
 */
#include "data/ai/ai_services.h"

#include "ai/ai_facade.h"
#include "ai/turn/ai_work.h"
#include "app/progress/game_progress.h"
#include "data/ai/ai_bridge.h"
#include "data/coordinator.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/master_rows.h"
#include "data/roster/robot_servicer.h"
#include "data/roster/unit_servicer.h"
#include "data/onmap/map_grid.h"
#include "rules/squad_queries.h"
#include "rules/weapons/weapon_usability.h"

#include <array>

namespace {

using vela::mt::Coordinator;

std::array<AiPathEntry, kAiPathGridSize> g_pathGrid{};

// The AI reads and writes the map's own cells: the mark byte (bit 0 occupied, bit 1 the further mark), the AI state
// byte and the byte that follows it. Null outside the map, so that callers answer blocked and write nothing.
MapCell* CellAt(int32_t x, int32_t y) { return GetMapGrid().At(x, y); }

void SetMarkBit(int32_t x, int32_t y, uint8_t bit, bool on) {
    MapCell* cell = CellAt(x, y);
    if (cell == nullptr) return;
    // Changes one bit and keeps the rest: flags 3 with bit 1 switched off gives 2. The cast is
    // needed because the bit operations widen to int.
    cell->flags = static_cast<uint8_t>(on ? cell->flags | bit : cell->flags & ~bit);
}

// Serves as the loop condition of the list walks, where a null unit marks the end.
bool IsOnMapList(Coordinator* unit) { return unit != nullptr; }

}  // namespace

int32_t GetUnitAiDataKey(Coordinator* unit) {
    const RobotGroupRecord* record = unit != nullptr ? unit->GetGroupRecord() : nullptr;
    // -1 stands for no key, both for a null unit and for one without a group record.
    return record != nullptr ? record->thinkId : -1;
}

Coordinator* FindUnitByPilotId(int32_t pilotId) {
    vela::mt::ListCoordIterator it(vela::mt::GetUnitListOnMap());
    for (Coordinator* unit = it.Current(); IsOnMapList(unit); unit = it.Next()) {
        if (Coordinator::GetPilotId(unit) != pilotId) continue;
        const RobotGroupRecord* record = unit->GetGroupRecord();
        // The first unit with the pilot settles the search: if it has no record, or its
        // carrierLink is 0 or more, the answer is null and later units are not tried.
        return record != nullptr && record->carrierLink < 0 ? unit : nullptr;
    }
    return nullptr;
}

Coordinator* UnitAt(int32_t x, int32_t y) {
    if (!IsOnMap(x, y)) return nullptr;
    vela::mt::ListCoordIterator it(vela::mt::GetUnitListOnMap());
    for (Coordinator* unit = it.Current(); IsOnMapList(unit); unit = it.Next()) {
        // If two units stand on the same cell, the one earlier in the list is returned.
        if (vela::mt::GetMapCellX(unit) == x && vela::mt::GetMapCellY(unit) == y) return unit;
    }
    return nullptr;
}

// Also true off the map, where UnitAt answers null, so a caller that needs a real cell has to ask
// IsOnMap as well.
bool IsCellFree(int32_t x, int32_t y) { return UnitAt(x, y) == nullptr; }

Coordinator* HostileUnitAt(int32_t x, int32_t y) {
    Coordinator* unit = UnitAt(x, y);
    // Hostile is meant from the view of the AI's current unit; while that is null, no unit counts.
    return unit != nullptr && IsValidAiTarget(GetAiWork().currentUnit, unit) ? unit : nullptr;
}

bool IsMapUnitListEmpty() {
    vela::mt::ListCoordIterator it(vela::mt::GetUnitListOnMap());
    return it.Current() == nullptr;
}

bool IsExemptUnit(Coordinator* unit) {
    return unit != nullptr && (vela::mt::IsSecondOfTwoActions(unit) || vela::mt::IsActionNumberOfThree(unit, 2) ||
                               vela::mt::IsActionNumberOfThree(unit, 3));
}

bool IsValidAiTarget(Coordinator* unit, Coordinator* target) {
    if (unit == nullptr || target == nullptr || unit->owner == nullptr || target->owner == nullptr) return false;
    // Decided by the two squads alone, so any two units of the same pair of squads get the same
    // answer.
    return IsRelatedTargetSquad(unit->owner, target->owner);
}

namespace {

// Flag i when slot i can be used now (after moving with `moved`); with `filter` only slots that also reach a
// target. The number set.
int32_t MarkUsableWeaponSlots(Coordinator* unit, bool (&flags)[kAiWeaponSlotCount], bool filter, bool moved) {
    int32_t count = 0;
    for (int32_t slot = 0; slot < kAiWeaponSlotCount; ++slot) {
        flags[slot] = false;
        // Skips the tests but not the loop, so a null unit still leaves all flags false and a
        // count of 0.
        if (unit == nullptr) continue;
        const int32_t state = filter ? CanUseWeaponOnAnyTarget(unit->owner, unit, slot, moved ? 1 : 0, kUseOwnAttack,
                                                               nullptr)
                                     : CanUseWeapon(unit->owner, unit, slot, moved ? 1 : 0, kUseOwnAttack, -1,
                                                    nullptr);
        // Only a result of exactly 1 makes a slot usable; any other code leaves it off.
        flags[slot] = state == 1;
        count += flags[slot] ? 1 : 0;
    }
    return count;
}

}  // namespace

int32_t MarkUsableWeapons(Coordinator* unit, bool (&flags)[kAiWeaponSlotCount], bool filter) {
    // Tests the slots as for a unit that has not moved, and turns the count into 0 or 1: three
    // usable slots still give 1.
    return MarkUsableWeaponSlots(unit, flags, filter, false) != 0 ? 1 : 0;
}

int32_t CountUsableWeaponSlots(Coordinator* unit, bool moved) {
    bool flags[kAiWeaponSlotCount] = {};
    // Runs without the filter, so a slot counts even when its weapon reaches no target.
    return MarkUsableWeaponSlots(unit, flags, false, moved);
}

bool HasUsableWeapons(Coordinator* unit, bool moved) { return CountUsableWeaponSlots(unit, moved) != 0; }

int32_t GetMapWeaponKind(const WeaponRecord* weapon) { return weapon != nullptr ? weapon->mapWeaponKind : 0; }
bool IsWeaponFlag0(const WeaponRecord* weapon) { return weapon != nullptr && (weapon->attributes & 0x1u) != 0; }
bool IsWeaponSpecial(const WeaponRecord* weapon) { return weapon != nullptr && (weapon->attributes & 0x2u) != 0; }
int32_t GetAiWeaponClass(const WeaponRecord* weapon) { return GetMapWeaponKind(weapon); }

int32_t AiGetUnitHp(Coordinator* unit) {
    if (unit == nullptr) return 0;
    return vela::mt::RobotServicer(unit).GetHp();
}
int32_t GetUnitHpPercent(Coordinator* unit) { return vela::mt::RobotServicer(unit).GetHpPercent(); }
int32_t AiGetUnitMovement(Coordinator* unit) { return vela::mt::RobotServicer(unit).GetMovement(); }

int32_t GetMapWidth() { return GetMapGrid().width; }
int32_t GetMapHeight() { return GetMapGrid().height; }
// No rule of the AI refuses a weapon here: the weapon list counts the power of every weapon it was handed, which
// its own fills have already tested for use (docs/unspecified.md).
bool IsAiWeaponAllowed(Coordinator*, const WeaponRecord*) { return true; }
bool IsOnMap(int32_t x, int32_t y) { return GetMapGrid().Contains(x, y); }

int32_t GetCellState(int32_t x, int32_t y) {
    const MapCell* cell = CellAt(x, y);
    // 0 is also what ResetAiMapCells leaves, so this answer alone does not tell an off-map cell
    // from a cleared one.
    return cell != nullptr ? cell->aiState : 0;
}

void SetCellState(int32_t x, int32_t y, int32_t state) {
    // Keeps only the low byte of the state: 256 is stored as 0.
    if (MapCell* cell = CellAt(x, y)) cell->aiState = static_cast<uint8_t>(state);
}

int32_t GetCellFollowingByte(int32_t x, int32_t y) {
    const MapCell* cell = CellAt(x, y);
    return cell != nullptr ? cell->aiNext : 0;
}

void SetCellFollowingByte(int32_t x, int32_t y, int32_t value) {
    if (MapCell* cell = CellAt(x, y)) cell->aiNext = static_cast<uint8_t>(value);
}

// The three state tests are nested: 3 passes them all, 1 passes the last two, and 2 passes only
// IsCellState123.
bool IsCellState3(int32_t x, int32_t y) { return GetCellState(x, y) == 3; }
bool IsCellState13(int32_t x, int32_t y) {
    const int32_t state = GetCellState(x, y);
    return state == 1 || state == 3;
}
bool IsCellState123(int32_t x, int32_t y) {
    const int32_t state = GetCellState(x, y);
    return state >= 1 && state <= 3;
}

bool IsCellOccupied(int32_t x, int32_t y) {
    const MapCell* cell = CellAt(x, y);
    return cell != nullptr && (cell->flags & kCellOccupied) != 0;
}
void SetCellOccupied(int32_t x, int32_t y, bool on) { SetMarkBit(x, y, kCellOccupied, on); }

void ClearCellOccupied() {
    // Takes away just the occupied bit, so marks set with SetCellMarked survive.
    for (MapCell& cell : GetMapGrid().cells) cell.flags = static_cast<uint8_t>(cell.flags & ~kCellOccupied);
}

void RebuildCellOccupied() {
    // Clearing comes first, otherwise cells that units have left would stay occupied.
    ClearCellOccupied();
    vela::mt::ListCoordIterator it(vela::mt::GetUnitListOnMap());
    for (Coordinator* unit = it.Current(); IsOnMapList(unit); unit = it.Next()) {
        SetCellOccupied(vela::mt::GetMapCellX(unit), vela::mt::GetMapCellY(unit), true);
    }
}

bool IsCellMarked(int32_t x, int32_t y) {
    const MapCell* cell = CellAt(x, y);
    return cell != nullptr && (cell->flags & kCellLowTerrain) != 0;
}
void SetCellMarked(int32_t x, int32_t y, bool on) { SetMarkBit(x, y, kCellLowTerrain, on); }

void ResetAiMapCells() {
    for (MapCell& cell : GetMapGrid().cells) {
        // Wipes the whole flag byte, the occupied bit included, so RebuildCellOccupied has to run
        // afterwards before IsCellOccupied can be relied on.
        cell.flags = 0;
        cell.aiState = 0;
        cell.aiNext = 0;
    }
}

void ClearPathGrid() { g_pathGrid.fill({}); }
// A view of the shared buffer, not a copy: ClearPathGrid also empties what an earlier caller still
// holds.
std::span<AiPathEntry, kAiPathGridSize> GetPathGrid() { return g_pathGrid; }

int32_t GetAiOriginX() { return mt::GetAiBridgeState().startX; }
int32_t GetAiOriginY() { return mt::GetAiBridgeState().startY; }
int32_t GetAiDestX() { return mt::GetAiBridgeState().moveX; }
int32_t GetAiDestY() { return mt::GetAiBridgeState().moveY; }
// This and the next two calls only set their field to 1 and never clear it, so repeating one
// changes nothing.
void NotifyAiAttackDecided() { mt::GetAiBridgeState().moveCompanion = 1; }
void NotifyAiMoveDecided() { mt::GetAiBridgeState().moveDecided = 1; }
void NotifyAiSpecialAction() { mt::GetAiBridgeState().startByte = 1; }

void SetScreenTint(int32_t, int32_t, int32_t, int32_t) {}
void EmptyCallback() {}
