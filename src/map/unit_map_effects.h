// The phase start and the per-squad map effect sequences (the map effect step of each squad's map state, 0 idle),
// and the route move of a squad, as the map sequence drives them.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}

// The phase start of a side (0 player, 1 ally, 2 enemy): the squads of the side get their actions for the phase.
void PhaseStart(int32_t side);
// One frame of every squad's map effect sequence.
void UpdateUnitMapEffects();
// Moves the squad along a route to the cell at a speed, the camera following it when asked.
void StartUnitMove(rask::mt::TagDun* tag, int32_t x, int32_t y, int32_t speed, int32_t followCamera);
