// The AI's work block: the scratch state of one unit's thinking (a flag word, the chosen map-weapon attack, the move
// order's cells, the units and squad views the think routines hand each other). One block, module state; reset for
// each unit and for each response.
#pragma once
#include "data/ai/ai_flag_word.h"

#include <cstdint>

namespace vela::mt {
class Coordinator;
}
namespace mt {
class CoordinatorForAi;
}
struct WeaponRecord;

// Work flags.
inline constexpr uint32_t kAiPlanActed = 1u << 0;
inline constexpr uint32_t kAiOrderFinished = 1u << 1;
inline constexpr uint32_t kAiDestinationDecided = 1u << 2;
inline constexpr uint32_t kAiAttackDecided = 1u << 3;
inline constexpr uint32_t kAiStayThisTurn = 1u << 4;
inline constexpr uint32_t kAiOrderActive = 1u << 6;
inline constexpr uint32_t kAiGoalEnclosed = 1u << 7;
inline constexpr uint32_t kAiStartEnclosed = 1u << 8;
inline constexpr uint32_t kAiMapWeaponReady = 1u << 9;
inline constexpr uint32_t kAiOrderByCell = 1u << 12;
inline constexpr uint32_t kAiOrderByArea = 1u << 13;
inline constexpr uint32_t kAiOrderByReach = 1u << 14;
inline constexpr uint32_t kAiOrderByGoal = 1u << 15;
inline constexpr uint32_t kAiOrderTargetingArmed = 1u << 16;
inline constexpr uint32_t kAiGoalSubstitute = 1u << 17;
inline constexpr uint32_t kAiPathCellsPresent = 1u << 18;
inline constexpr uint32_t kAiExemptUnit = 1u << 19;
inline constexpr uint32_t kAiOwnTurn = 1u << 20;
// The bits a reset clears (0-20); the ones above are left alone.
inline constexpr uint32_t kAiWorkResetMask = (1u << 21) - 1;
// Any of them set forbids moving.
inline constexpr uint32_t kAiNoMoveMask = kAiPlanActed | kAiOrderFinished | kAiStayThisTurn;

// A chosen map-weapon attack: the weapon, the aimed cell and the direction.
struct AiMapWeaponRecord {
    const void* reserved = nullptr;
    const WeaponRecord* weapon = nullptr;
    int8_t targetX = -1;
    int8_t targetY = -1;
    int32_t direction = -1;
};

inline constexpr int32_t kAiPathCellPairs = 4;

struct AiWork {
    uint32_t flags = 0;
    AiMapWeaponRecord mapWeaponRecord;
    int16_t moveOrder[6] = {-1, -1, -1, -1, -1, -1};  // target x, y, then the area x1, y1, x2, y2
    int8_t pathCells[kAiPathCellPairs][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
    mt::CoordinatorForAi* squadView = nullptr;
    vela::mt::Coordinator* currentUnit = nullptr;
    vela::mt::Coordinator* blockingUnit = nullptr;
    vela::mt::Coordinator* escortUnit = nullptr;
    mt::CoordinatorForAi* partnerView = nullptr;
    int32_t goalX = -1;
    int32_t goalY = -1;
    int32_t stepX = -1;
    int32_t stepY = -1;
    int8_t memoryX = -1;
    int8_t memoryY = -1;
};

AiWork& GetAiWork();
// Every field to its reset value; flag bits 21-31 kept.
void ResetAiWork();

bool HasAiWorkFlag(uint32_t flag);
void SetAiWorkFlag(uint32_t flag, bool on);
// Moving is allowed while plan acted, order finished and stay this turn are all clear.
bool IsMovingAllowed();
// Stores the record and sets the map-weapon-ready flag.
void SetMapWeaponAttack(const AiMapWeaponRecord& record);
// Writes the four targeting-mode bits and arms the order targeting.
void SetOrderTargeting(bool cell, bool area, bool reach, bool goal);
// Stores the pair in the first free pair (a pair with a negative coordinate is free) and sets the path-cells flag;
// false, nothing changed, when all four are taken.
bool AddPathCell(int32_t x, int32_t y);
// -1 while the path-cells flag is clear; 0 when no pair is left; 1 with the first pair in use, which is freed.
int32_t PopPathCell(int32_t& x, int32_t& y);
// The pairs in use; 0 while the path-cells flag is clear.
int32_t CountPathCells();
