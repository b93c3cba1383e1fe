// The computer side's turn on the map: which squad acts next, its planned move, its planned attack, and
// StartMapAttack, the one entry through which every attack (player or computer, one target or a map weapon) is
// calculated and handed to the map sequence's battle states.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}
struct BattleOverrides;

// What the AI planned for the acting unit, as its bridge records it when the thinking ends.
struct AiUnitPlan {
    bool moveDecided = false;
    bool attackDecided = false;
    int8_t destinationX = 0;
    int8_t destinationY = 0;
    int16_t weaponSlot = -1;
    rask::mt::TagDun* target = nullptr;
    int16_t targetCellX = 0;
    int16_t targetCellY = 0;
    int32_t direction = 0;
    int32_t value = 0;
};
AiUnitPlan ReadAiUnitPlan();
// Forgets the last plan before a unit starts thinking.
void ClearAiUnitPlan();

// Side masks of the computer phases: sides 0..3 act in the ally phase, the others in the enemy phase.
inline constexpr uint32_t kAllySideMask = 0x0000000Fu;
inline constexpr uint32_t kEnemySideMask = ~kAllySideMask;
// Whether the squad is computer-controlled (bit 0 of its control byte) and its side (modulo 32) is in the mask.
bool IsComputerSquadOfSides(const rask::mt::TagDun* tag, uint32_t sideMask);

// The squad that acts next in the current computer phase, or null: among the computer-controlled squads of the
// phase's sides with actions left, the one whose pilot has the lowest order value below 10000 (the earlier squad of
// the list on a tie).
rask::mt::TagDun* PickNextActingUnit();
// Carries out the acting squad's planned move (state 38): after the countdown, the EN for the route, then a jump
// while "Enemy_Move_Turbo" is held, else a route move; state 39.
void AiMoveActingUnit();
// Starts the acting unit's planned attack; 1 when a map-weapon attack was started (the state is then set), 0 when it
// goes through the defence window.
int32_t AiStartActingUnitAttack(vela::mt::Coordinator* unit, int32_t moved, int32_t second);
// Calculates the prepared battle and sets the map sequence to its battle state (animation 1: the battle animation,
// 0: the simplified display); overrides for the one-target calculation, null for none.
void StartMapAttack(int32_t animation, const BattleOverrides* overrides);
