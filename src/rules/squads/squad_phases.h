// What happens to squads at the start and end of their side's phase, at the end of a move or an action, on map
// entry and aboard a carrier; EN supply at the player's phase start, adjacent supporters and special command 18.
// Members of the squad class in the rules' own terms (TagDun::EndMove, ...) are free functions over the squad here.
#pragma once
#include <cstdint>

#include "data/coordinator.h"
#include "rules/squads/squad_collectors.h"

struct TagMapState;

namespace rask::mt {
class TagDun;
}

// Phase start of a phase kind (0 player, 1 allies, 2 enemies): expiry, recovery, counters and regeneration of its
// squads, then the phase byte, battle bit and ailment decay of every squad.
void StartPhaseForSide(int32_t phaseKind);
// Phase end: expiry, support-defence counts and the tactical-wait bonus of its squads.
void EndPhaseForSide(int32_t phaseKind);
// Expiry at the end of the squad's action; the battle bit is cleared after.
void EndAction(rask::mt::TagDun* tag);
// Expiry at the end of its move, EX action 0 ends, and a player squad collects its cell's reward.
void EndMove(rask::mt::TagDun* tag);
// Map entry: phase byte, battle counter, tension and EX actions reset, the entry bonus, the crew's entry values.
void PrepareForEntry(rask::mt::TagDun* tag);
// Sets the battle bit (mode word bit 10); the squad's map state, null for no squad.
TagMapState* SetBattleBit(rask::mt::TagDun* tag);
// Clears the phase byte; the squad's map state, null for no squad.
TagMapState* ClearTagPhaseByte(rask::mt::TagDun* tag);
// 0 when the unit stands in slot 0 of the squad, else -1.
int32_t IndexOfUnit(const rask::mt::TagDun* tag, const vela::mt::Coordinator* unit);

struct TagPositionInfo {
    vela::mt::Coordinator* unit;
    int16_t x;
    int16_t y;
    uint8_t layer;
};
void GetPositionInfo(const rask::mt::TagDun* tag, TagPositionInfo& out);

// Same-side squads not aboard (the squad itself included) within one cell whose unit supports adjacent allies.
int32_t CountAdjacentSupporters(const rask::mt::TagDun* tag);

// Units collected for EN supply, with their squad slot and squad.
struct SupplyUnitList {
    vela::mt::Coordinator* units[kMaxCollectedSquads];
    int32_t slots[kMaxCollectedSquads];
    rask::mt::TagDun* tags[kMaxCollectedSquads];
    int32_t count;
};
// Kind 1: the first supplier of the side (not aboard); kind 2: the side's units that take EN supply (aboard ones
// too); kind 3: the side's carriers not aboard. True when anything was taken.
bool CollectSupplyUnits(int32_t kind, int32_t side, SupplyUnitList& result);
// With a side-0 supplier on the map, every side-0 unit that takes supply gets full EN.
void SupplyEnAtPlayerPhaseStart();

// Special command 18, the system command of the unit menu (row 18): spirit effects 31 and 24 on every hostile squad
// that does not hold both yet, once a game: it sets the command-18-used bit of the game-state flag word, which the
// menus' availability record reports as the system command used.
inline constexpr uint32_t kCommand18Used = 1u << 29;
void ApplyCommand18(rask::mt::TagDun* tag);
bool IsCommand18Used();
bool CanUseCommand18(const vela::mt::Coordinator* unit);
