// The decided action of the unit's turn: attacker, weapon, target, destination and a map-weapon attack. The map
// phase's squad wrapper reads it (as the facade's AiResultHolder) after each step.
#pragma once
#include "ai/ai_facade.h"
#include "ai/turn/ai_work.h"

#include <cstdint>

class CAiResultManager : public AiResultHolder {
public:
    static constexpr int32_t kNothingDecided = 1;
    static constexpr int32_t kAttackRecorded = 4;

    // Null while none exists.
    static CAiResultManager* Instance();
    static void DestroyInstance();
    CAiResultManager() { Init(); }
    virtual ~CAiResultManager() = default;

    // Nothing decided: no units, weapon or destination; the map-weapon record empty; attack tag 0.
    void Init();
    // Records the attack, its tag and focus group, and marks the attacker (acted, focus group) and the target
    // (targeted by that group; the attacker remembers its robot and pilot ids).
    void SetResult(vela::mt::Coordinator* attacker, RobotObject* attackerRobot, const WeaponRecord* weapon,
                   vela::mt::Coordinator* target, RobotObject* targetRobot);
    // Stores the whole map-weapon record (weapon, aimed cell, direction).
    void SetMapWeapon(const AiMapWeaponRecord& record);
    void SetDestination(int32_t x, int32_t y);
    // The slot of the recorded weapon among the attacker's; -1 for none.
    int32_t GetWeaponSlot() const;

    int32_t state = kNothingDecided;
    const void* mapWeaponReserved = nullptr;
    const WeaponRecord* mapWeapon = nullptr;
};

// The singleton, created on first use.
CAiResultManager* GetCAiResultManager();
