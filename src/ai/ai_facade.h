// The services of the artificial intelligence that the data model's AI view calls: its source data, the target and
// weapon tests of its candidate lists, the phase and step calls of its thinking, its result holder and its response
// objects.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}
namespace mt {
class CoordinatorForAi;
}
struct RobotObject;
struct WeaponRecord;

inline constexpr int kAiWeaponSlotCount = 21;

// The AI's source data for the unit it thinks for.
class CAiSrcDataManager {
public:
    // Null while the AI has none.
    static CAiSrcDataManager* Instance();
    virtual ~CAiSrcDataManager() = default;
    // The unit it names, as an index among the units on the map; -1 for none.
    int32_t GetUnitIndex() const;
    // A side 0..15, or 123, 124, 125, 126 for the side groups of sides 8-11, 0-3, 12-15, 4-7.
    int32_t GetSideCode() const;
    // The value it gives a response.
    int32_t GetResponseValue() const;
    // Loads the think data of a think id; false when none could be had.
    bool LoadThinkData(int32_t thinkId);
};

// The AI's second remembered unit; null for none.
vela::mt::Coordinator* GetAiSecondUnit();
// Both units have squads, the target squad's action byte is not 3 and the two squads' sides may meet.
bool IsValidAiTarget(vela::mt::Coordinator* unit, vela::mt::Coordinator* target);
// Flag i set when weapon slot i may be used now (with `filter`, only slots that also pass the weapon slot test);
// non-zero when any is set.
int32_t MarkUsableWeapons(vela::mt::Coordinator* unit, bool (&flags)[kAiWeaponSlotCount], bool filter);
// The unit the AI is thinking for.
vela::mt::Coordinator* GetAiCurrentUnit();
// The path finding's destination cell; false when none is set.
bool GetAiDestinationCell(int32_t& x, int32_t& y);
// The map size in cells.
int32_t GetMapWidth();
int32_t GetMapHeight();
// The AI's own check of a unit's weapon before it counts its power.
bool IsAiWeaponAllowed(vela::mt::Coordinator* unit, const WeaponRecord* weapon);

// A target the AI rates: the unit, its target and what else the AI keeps of it.
class CAiTargetRecord {
public:
    vela::mt::Coordinator* unit = nullptr;
    vela::mt::Coordinator* target = nullptr;
    // Whether the record accepts the weapon id; false for a negative id or an incomplete record.
    bool AcceptsWeapon(int32_t weaponId) const;
};

// The simulated-attack context.
class CBattleRes {
public:
    static CBattleRes* Instance();
    virtual ~CBattleRes() = default;
    // 1 when the attacker can attack with the weapon.
    int32_t TestAttack(vela::mt::Coordinator* unit, const WeaponRecord* weapon);
    vela::mt::Coordinator* attacker = nullptr;
};

// Thinking for one side's units.
bool AiBeginPhase(int32_t side);
bool AiThinkUnit(mt::CoordinatorForAi* view, bool followUp);
// Bit 1 (value 2) finished, bit 2 (4) attack decided, bit 3 (8) move decided.
uint32_t AiStep();
void AiEndPhase();

// What the AI decided for its unit.
struct AiResultHolder {
    vela::mt::Coordinator* unit = nullptr;
    RobotObject* robot = nullptr;
    const WeaponRecord* weapon = nullptr;
    vela::mt::Coordinator* targetUnit = nullptr;
    RobotObject* targetRobot = nullptr;
    int32_t decisionValue = 0;
    int8_t targetX = 0;
    int8_t targetY = 0;
    int32_t storedDirection = 0;
    int32_t moveX = -1;  // negative when no destination
    int32_t moveY = -1;
};
// Null when the AI holds no result.
AiResultHolder* GetAiResultHolder();
// The AI's class of a weapon: 2 aimed at a cell, 4 with a stored direction.
int32_t GetAiWeaponClass(const WeaponRecord* weapon);
// The direction from one cell toward another; 255 for none.
uint8_t GetDirectionBetweenCells(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
// What the AI does after deciding a move for the unit.
void AiMoveFollowUp(vela::mt::Coordinator* unit);

// The response object: how a defender answers an attack.
class AiResponse {
public:
    virtual ~AiResponse() = default;
    // 64 counter-attack; 128 and 256 further kinds.
    int32_t Decide(vela::mt::Coordinator* opponent, int32_t value, vela::mt::Coordinator* responder,
                   RobotObject* robot);
    const WeaponRecord* ChooseWeapon();
    vela::mt::Coordinator* ChooseTarget();
};
// Null while the AI has none.
AiResponse* GetAiResponse();
// Whether every AI object a response needs exists.
bool HaveAiResponseObjects();
// Clears the AI's per-unit state.
void ResetAiUnitState();
// Sets up the response and battle-result objects for the unit.
void InitAiResponse(vela::mt::Coordinator* unit);
// The battle-result object's first evaluation for the unit.
int32_t EvaluateAiBattleResult(vela::mt::Coordinator* unit);
// Resets the four result holders of the AI.
void ResetAiResultHolders();
// Hands the unit to the AI's save-data manager when it exists.
void UpdateAiSaveDataOf(vela::mt::Coordinator* unit);
