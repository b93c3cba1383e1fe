// The bridge through which the map sequence runs the AI for a squad and the battle preparation asks the AI for a
// defender's response. Outcomes go into one shared decision record that the map and battle layers read right after
// the call that filled it.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}
namespace rask::mt {
class TagDun;
}
struct RobotObject;
struct AiResultHolder;

namespace mt {

class CoordinatorForAi;

// Response codes of AiDecision::responseCode besides a weapon slot id.
inline constexpr int16_t kAiResponseNoWeapon = -1;  // an attack, but no usable weapon
inline constexpr int16_t kAiResponseKind128 = -2;
inline constexpr int16_t kAiResponseNone = -3;      // kind 256, and before any response is chosen

struct AiDecision {
    int16_t responseCode = kAiResponseNone;
    rask::mt::TagDun* responseTarget = nullptr;
    int32_t responseValue = 0;
    // The attack the AI decided for its unit.
    rask::mt::TagDun* attackerSquad = nullptr;
    RobotObject* attackerRobot = nullptr;
    int16_t weaponSlotId = -1;
    rask::mt::TagDun* targetSquad = nullptr;
    RobotObject* targetRobot = nullptr;
    void* clearedOnAttack[2] = {};
    int32_t decisionValue = 0;
    int32_t targetX = 0;  // sign-extended from the AI's bytes
    int32_t targetY = 0;
    int32_t targetCellSet = 0;
    int32_t storedDirection = 0;
};

struct AiBridgeState {
    rask::mt::TagDun* squad = nullptr;  // of the unit being thought for
    uint8_t startFlag = 0;
    uint8_t moveDecided = 0;
    uint8_t moveCompanion = 0;
    uint8_t startByte = 0;
    uint8_t startX = 0;  // the unit's cell when thinking started
    uint8_t startY = 0;
    uint8_t moveX = 0;
    uint8_t moveY = 0;
    uint8_t facingResult = 255;  // the direction chosen for a map-weapon attack; 255 none
    uint64_t startValues[2] = {};
};

AiDecision& GetAiDecision();
AiBridgeState& GetAiBridgeState();

// Starts the AI's thinking for the squad's first unit on behalf of `side`; stops early without squad or unit, or
// when the AI does not begin the phase.
void AiStartThinkForSquad(rask::mt::TagDun* squad, int32_t side);
// AiStepUnit on the squad's first unit; when it has finished, the unit's cell becomes the squad's map position.
// 1 finished (also for a null squad or a squad without unit), 0 not yet.
int32_t AiStepSquad(rask::mt::TagDun* squad);
// One step of the AI: records a decided attack (and the facing of a map-weapon attack) in the decision record, and
// a decided move in the bridge state, with the unit put back on its start cell. 1 finished (also for null), 0 not.
int32_t AiStepUnit(vela::mt::Coordinator* unit);
void AiEndThink();
// The AI calls behind the squad wrappers: the AI itself unless replaced. A test that scripts the computer side's
// decisions (the map sequence's) gives its own calls; null gives the AI back.
struct AiTurnCalls {
    bool (*beginPhase)(int32_t side);
    bool (*thinkUnit)(CoordinatorForAi* view, bool exempt);
    uint32_t (*step)();
    AiResultHolder* (*result)();
    void (*endPhase)();
};
void SetAiTurnCalls(const AiTurnCalls* calls);
// ClearAiResult for every AI-controlled unit on the map of the enemy unit list.
void ClearAiResultsOfAiEnemies();
// The defender's response to an attack, into the decision record: the counter-attack weapon's slot id or a code,
// the squad the response aims at and the AI's value for it.
void AiChooseResponse(rask::mt::TagDun* defender, int32_t value, rask::mt::TagDun* attacker,
                      RobotObject* attackingRobot);
// Readies the AI to answer for the unit; false when an AI object is missing or its think data cannot be loaded,
// else the battle-result object's first evaluation.
bool AiPrepareResponse(vela::mt::Coordinator* unit, int32_t value);
void AiResetResponseState();
// Stores the unit's squad and map cell in the bridge state and clears the move flags and the start values.
void SaveThinkStart(vela::mt::Coordinator* unit);
void UpdateAiSaveData(vela::mt::Coordinator* unit);
// The unit was attacked: the AI marks it engaged (CAiSaveDataManager::SetEngaged); nothing for null.
void SetAiEngaged(vela::mt::Coordinator* unit);

}  // namespace mt
