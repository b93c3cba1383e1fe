// The selectable marks of the squads (the low nibble of map-state byte 148: 1 selectable, 0 not) and of the enemy
// pieces (their colour flag byte), and the order of the two squads of a battle.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

// Every squad of the map gets mark value & 0xF (its upper bits kept); every enemy piece's mark byte gets value.
void SetAllUnitMarks(int32_t value);
// Every squad without flag 0x20 gets mark 1, the others 0; every enemy piece 1.
void MarkAllUnitsSelectable();
// The squad's mark value.
int32_t GetTagSelectableMark(const rask::mt::TagDun* tag);

struct BattlePairOrder {
    rask::mt::TagDun* first = nullptr;
    rask::mt::TagDun* second = nullptr;
    int32_t swapped = 0;
    int32_t swappedMark = 0;
};
// The pair in battle order: side order values 0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15 by side (sides 4..7
// after sides 8..11); a pair whose second squad ranks before the first is swapped.
BattlePairOrder OrderBattlePair(const rask::mt::TagDun* a, const rask::mt::TagDun* b);
bool IsBattlePairSwapped(const rask::mt::TagDun* a, const rask::mt::TagDun* b);

// One participant of a battle as the approach of the battle scene reads it: its cannot-act code, squad and unit.
struct BattleApproachEntry {
    int32_t cannotActCode = 0;
    rask::mt::TagDun* tag = nullptr;
    vela::mt::Coordinator* unit = nullptr;
};
// 0..3 for the battle scene: code 0 gives 0, 3 gives 2, 4..7 give 1; otherwise by the actor's weapon checks against
// the target: 2 when a usable weapon is restricted, 1 when one is open, else 3.
int32_t GetApproachKind(const BattleApproachEntry& actor, const BattleApproachEntry& target);
