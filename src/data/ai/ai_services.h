// The AI's services over units, weapons and map cells: what the think routines ask of the data model and the map,
// with the neutral answers (null, -1, 0, false) for what is missing. Cells outside the map answer blocked: state 0,
// not occupied, not marked; the setters write nothing there.
#pragma once
#include <cstdint>
#include <span>

namespace vela::mt {
class Coordinator;
}
struct WeaponRecord;

// The unit's AI data key (its group record's think id); -1 without group record.
int32_t GetUnitAiDataKey(vela::mt::Coordinator* unit);
// The unit on the map whose pilot has the id and that is not aboard a carrier; null when none.
vela::mt::Coordinator* FindUnitByPilotId(int32_t pilotId);
// The unit on the map standing on the cell; null outside the map or when none.
vela::mt::Coordinator* UnitAt(int32_t x, int32_t y);
bool IsCellFree(int32_t x, int32_t y);
// The unit on the cell when it is hostile to the AI's current unit.
vela::mt::Coordinator* HostileUnitAt(int32_t x, int32_t y);
bool IsMapUnitListEmpty();

// The exemption of a unit's pilot: a second action of two, or the second or third of three.
bool IsExemptUnit(vela::mt::Coordinator* unit);

// The number of the 21 weapon slots the unit can use now (with `moved`, only those usable after moving).
int32_t CountUsableWeaponSlots(vela::mt::Coordinator* unit, bool moved);
bool HasUsableWeapons(vela::mt::Coordinator* unit, bool moved);
// The weapon's map-weapon kind; 0 for ordinary weapons and null.
int32_t GetMapWeaponKind(const WeaponRecord* weapon);
bool IsWeaponFlag0(const WeaponRecord* weapon);
// The weapon's special flag (flag bit 1); false for null.
bool IsWeaponSpecial(const WeaponRecord* weapon);
inline constexpr int32_t GetWeaponSlotCount() { return 21; }
// Whether the weapon inflicts a status ailment when the AI's current unit uses it; false for null.
bool IsWeaponSpecialFor(const WeaponRecord* weapon);

// The unit's current weapon, the slot the AI's attack tests ask about. Selecting a slot outside 0..20, or a weapon
// that is not in one of the unit's slots, leaves the unit without current weapon and answers false. One unit holds
// a current weapon at a time (the one the AI thinks for); every other unit answers -1.
bool SelectWeaponSlot(vela::mt::Coordinator* unit, int32_t slot);
bool SelectWeapon(vela::mt::Coordinator* unit, const WeaponRecord* weapon);
int32_t GetCurrentWeaponSlot(const vela::mt::Coordinator* unit);
void ClearCurrentWeapon();

// Candidate keys: HP (0 for null), HP percent, movement. Key 3, the pilot level, is the data model's
// vela::mt::GetPilotLevel.
int32_t AiGetUnitHp(vela::mt::Coordinator* unit);
int32_t GetUnitHpPercent(vela::mt::Coordinator* unit);
int32_t AiGetUnitMovement(vela::mt::Coordinator* unit);

// The map's cells as the AI sees them: the AI state byte (0 blocked, 1 free, 2 friendly unit, 3 free and reachable,
// 4 hostile unit), the byte that follows it (non-zero: the classification makes a free cell 3) and the mark byte
// (bit 0 a squad stands there, bit 1 a further mark).
int32_t GetMapWidth();
int32_t GetMapHeight();
bool IsOnMap(int32_t x, int32_t y);
int32_t GetCellState(int32_t x, int32_t y);
void SetCellState(int32_t x, int32_t y, int32_t state);
int32_t GetCellFollowingByte(int32_t x, int32_t y);
void SetCellFollowingByte(int32_t x, int32_t y, int32_t value);
bool IsCellState3(int32_t x, int32_t y);
bool IsCellState13(int32_t x, int32_t y);
bool IsCellState123(int32_t x, int32_t y);
bool IsCellOccupied(int32_t x, int32_t y);
void SetCellOccupied(int32_t x, int32_t y, bool on);
void ClearCellOccupied();
// Clears every occupied mark and sets it on the cell of every unit on the map.
void RebuildCellOccupied();
bool IsCellMarked(int32_t x, int32_t y);
void SetCellMarked(int32_t x, int32_t y, bool on);
// Every cell: state 0, marks clear.
void ResetAiMapCells();

// The path grid: the cells the movement range computation writes for the unit's move.
struct AiPathEntry {
    uint16_t x;
    uint16_t y;
    uint16_t scratch;
};
inline constexpr int32_t kAiPathGridSize = 2048;
void ClearPathGrid();
std::span<AiPathEntry, kAiPathGridSize> GetPathGrid();

// The turn outcome's cells, and the notices that set its decided bytes.
int32_t GetAiOriginX();
int32_t GetAiOriginY();
int32_t GetAiDestX();
int32_t GetAiDestY();
void NotifyAiAttackDecided();
void NotifyAiMoveDecided();
void NotifyAiSpecialAction();

// What other layers ask of the AI: an empty tint, an empty callback and the zero value the response path loads
// with. (Whether the first protagonist was chosen is the progress record's IsFirstProtagonist.)
void SetScreenTint(int32_t red, int32_t green, int32_t blue, int32_t alpha);
void EmptyCallback();
inline constexpr int32_t ZeroValue() { return 0; }
// The cell kind 3 test of the computer players.
inline bool IsMapCellKind3(int32_t x, int32_t y) { return IsCellState3(x, y); }
