// The services of the artificial intelligence that the data model's AI view calls: its source data, the target and
// weapon tests of its candidate lists, the phase and step calls of its thinking, its result holder and its response
// objects.
#pragma once
#include "ai/records/ai_src_data_manager.h"
#include "ai/weapons/battle_res.h"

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
inline constexpr bool IsAiWeaponSlot(int32_t slot) { return slot >= 0 && slot < kAiWeaponSlotCount; }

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
// The AI's own check of a unit's weapon before it counts its power: every weapon passes.
bool IsAiWeaponAllowed(vela::mt::Coordinator* unit, const WeaponRecord* weapon);

// The attack context of the AI: a unit with its robot and a target (with the target's robot when the caller chose
// one; null stands for the target's own robot).
class CAiTargetRecord {
public:
    vela::mt::Coordinator* unit = nullptr;
    RobotObject* robot = nullptr;
    vela::mt::Coordinator* target = nullptr;
    RobotObject* targetRobot = nullptr;
    // With a complete context and a slot 0..20: makes the slot the unit's current weapon (SelectWeaponSlot) and
    // answers whether the unit can attack the target with its current weapon from where it stands.
    bool CanStrikeWithSlot(int32_t slot) const;
    // The hit chance of the unit with the weapon against the target (and its robot) as the battle estimates it
    // outside battle, in percent, never negative; 0 without unit, target or weapon.
    int32_t GetHitChance(const WeaponRecord* weapon) const;
    // The attack test for the weapon of that id (its slot); false for a negative id or an incomplete record.
    bool AcceptsWeapon(int32_t weaponId) const;
};

// Thinking for the units of a phase, one unit at a time: AiBeginPhase creates every AI object (false for a negative
// value or when one that is required is missing), AiThinkUnit starts thinking for the view's first unit (exempt: the
// unit's pilot is exempt, IsExemptUnit), AiStep runs one step a frame, AiEndPhase deletes the AI objects.
bool AiBeginPhase(int32_t side);
bool AiThinkUnit(mt::CoordinatorForAi* view, bool exempt);
// Bit 0 (1) keep thinking, bit 1 (2) finished, bit 2 (4) attack decided, bit 3 (8) move decided, bit 13 (8192) a
// special action decided.
uint32_t AiStep();
void AiEndPhase();
// AiEndPhase, then the response objects and the AI's Lua state: no AI object is left.
void AiShutdown();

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

// The response object: how a defender answers an attack, by the think record's response mode and spread.
class AiResponse {
public:
    virtual ~AiResponse() = default;
    void Init(int32_t responseMode, int32_t responseSpread);
    // 64 counter-attack, 128 none.
    int32_t DecideAction(vela::mt::Coordinator* attacker, int32_t weaponSlot, vela::mt::Coordinator* defender,
                         RobotObject* defenderRobot);
    const WeaponRecord* ChooseResponseWeapon(vela::mt::Coordinator* defender, RobotObject* defenderRobot,
                                             vela::mt::Coordinator* attacker, RobotObject* attackerRobot);
    // The unit of the defender's squad that takes the attack; null when none.
    vela::mt::Coordinator* ChooseDefender(vela::mt::Coordinator* attacker, int32_t weaponSlot,
                                          vela::mt::Coordinator* defender, RobotObject* defenderRobot);

    // The data model's calls: DecideAction for (attacker, slot, defender, robot), remembered for the two choices
    // that follow.
    int32_t Decide(vela::mt::Coordinator* opponent, int32_t value, vela::mt::Coordinator* responder,
                   RobotObject* robot);
    const WeaponRecord* ChooseWeapon();
    vela::mt::Coordinator* ChooseTarget();

    int32_t mode = -1;
    int32_t spread = 0;

private:
    vela::mt::Coordinator* attacker_ = nullptr;
    int32_t slot_ = -1;
    vela::mt::Coordinator* defender_ = nullptr;
    RobotObject* defenderRobot_ = nullptr;
};
// Null while the AI has none.
AiResponse* GetAiResponse();
// Created on first use.
AiResponse* GetCAiResponse();
void ReleaseCAiResponse();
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
