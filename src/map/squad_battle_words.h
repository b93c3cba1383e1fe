// Small routines beside the battle code: the unit icon at a point, and the squads' battle words.
#pragma once
#include <cstdint>

// The robot's map icon at (x, y) (frame 0, no class scale, the marked style when `marked` is non-zero).
void DrawUnitIconAt(int32_t robotId, float x, float y, float depth, int32_t alignment, float scale, int32_t marked,
                    uint32_t color);
// Sets both battle words of every squad in play to 0; 1 when a squad was in play, else 0.
int32_t ClearSquadBattleWords();
