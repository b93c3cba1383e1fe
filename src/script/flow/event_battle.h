// The scripted battle of a battle table: its forced outcomes (the list the battle calculation is handed: three
// header words and five records of fourteen words), how one outcome writes a record for a unit (the damage by its
// rule, the damage grade, the reaction and the marks of its kind), and the actions that fill the battle request
// (attacker, defender and their supports with their weapons) and the outcomes, checked before the battle starts.
#pragma once
#include <array>
#include <cstdint>

#include "battle/calc/battle_calc_records.h"

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

// The forced outcome list is the battle calculation's fixed outcomes: header words mode, word 1 and first strike,
// then the records.
using ForcedOutcomeList = BattleOverrides;
inline constexpr int32_t kForcedOutcomeRecordCount = kOverrideRowCount;

struct EventBattleOutcome {
    int32_t kind = 0;
    int32_t damageRule = 0;
    int32_t damageValue = 0;
    uint8_t hitFlag = 0;
};

// Header 1, 0, 3 and every record 3, 1, 3, 3, 3, 3, 1, 1, 0, 1, 2, 0, 0, 0.
ForcedOutcomeList MakeForcedOutcomeList();
// The damage of the outcome's rule on a unit with these HP: 1 value percent of the maximum, 2 value percent of the
// current HP (below the current HP unless the value is 100 or more), 3 the value, 4 the current HP less the value;
// any other rule 0.
int32_t EventBattleDamage(const EventBattleOutcome& outcome, int32_t currentHp, int32_t maxHp);
// 0 when the damage reaches the current HP, 3 up to 30 percent of it, 1 above 80 percent, else 2.
int32_t EventBattleDamageGrade(int32_t damage, int32_t currentHp);
// Writes the outcome for unit `unitIndex` of the squad into record `record` (0 to 4); `classFlag` clears the
// plain-weapon mark. Nothing for outcome kind 0, a null squad or a record outside the list.
void SetEventBattleDamage(const EventBattleOutcome& outcome, rask::mt::TagDun* squad, int32_t unitIndex,
                          int32_t record, bool classFlag, ForcedOutcomeList& list);

// One side of an action: selector kind 1 a pilot, 2 a robot, 3 a squad's combined slot index (kinds 0 and 4 carry
// a number and select nothing).
struct EventBattleSide {
    int32_t selectorKind = 0;
    int32_t number = 0;
    int32_t pilotId = -1;
    int32_t robotId = -1;
};

inline constexpr int32_t kEventBattleActionCapacity = 5;

struct EventBattleAction {
    int32_t kind = 0;  // 0 to 9; another kind is skipped
    EventBattleSide side1;
    int16_t weaponSlot = -1;  // negative: automatic
    EventBattleSide side2;
    EventBattleOutcome outcome2;
    EventBattleSide side3;
    EventBattleOutcome outcome3;
};

inline constexpr int32_t kNoReaction = 3;
inline constexpr int32_t kCounterReaction = 0;

struct EventBattleRequest {
    rask::mt::TagDun* attacker = nullptr;
    rask::mt::TagDun* defender = nullptr;
    rask::mt::TagDun* supportAttacker = nullptr;
    rask::mt::TagDun* supportDefender = nullptr;
    int32_t attackerWeapon = -1;
    int32_t attackerSecondWeapon = -1;
    int32_t defenderWeapon = -1;
    int32_t defenderSecondWeapon = -1;
    int32_t supportWeapon = -1;
    int32_t defenderReaction = kNoReaction;
    int32_t defenderPosition = 0;  // 0 first, 1 second
    int32_t optionFlag = 0;
    int32_t alternateMark = 0;
    int32_t selfTarget = 0;
};

// A weapon chosen for an action: its slot (-1 none), whether its class byte is 2 and whether it targets its own
// squad.
struct EventBattleWeaponPick {
    int32_t slot = -1;
    bool classFlag = false;
    bool selfTarget = false;
};
// The squad's leading unit's weapon at `slot` when 0 to 20 and available there, else its first available one.
EventBattleWeaponPick PickSquadWeapon(rask::mt::TagDun* squad, int32_t slot);
// -1 without a unit or weapon table; `slot` when not negative; else the first available weapon with flag bit 3.
int32_t PickDefaultWeapon(vela::mt::Coordinator* unit, int32_t slot);

struct EventBattleScript {
    int16_t sceneNumber = 0;
    int32_t actionCount = 0;
    int32_t battleBgm = 1;
    std::array<EventBattleAction, kEventBattleActionCapacity> actions{};
    EventBattleRequest request;
    ForcedOutcomeList outcomes = MakeForcedOutcomeList();

    // Fills the request's empty roles from the action's sides and writes its outcomes; false when the battle
    // cannot be fought (a side that has to fill a role names no unit, a second unit missing, a side 3 where none
    // may be, or an outcome that would need a sixth record).
    bool ApplyAction(const EventBattleAction& action);
    // A new request and outcome list, then every action in order; false without a record of the current scenario,
    // without actions (or with more than five), when an action fails, or without attacker, attacker weapon or
    // defender at the end.
    bool BuildRequest();
};
