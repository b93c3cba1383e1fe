// The simulated-attack context of the AI: an attacker with its robot, a weapon, a target with its robot, and the
// damage estimate of the last simulation. The AI judges weapons and targets by this estimate, never by a battle.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}
struct RobotObject;
struct WeaponRecord;

class CBattleRes {
public:
    // Null while none exists.
    static CBattleRes* Instance();
    static void DestroyInstance();
    virtual ~CBattleRes() = default;

    // Clears the five references and the score.
    void Reset();
    void Set(vela::mt::Coordinator* attackerUnit, RobotObject* attackerRobotObject, const WeaponRecord* weaponRecord,
             vela::mt::Coordinator* targetUnit, RobotObject* targetRobotObject);
    // Attacker and its robot; true when both exist.
    bool SetAttacker(vela::mt::Coordinator* unit);
    // Stores and answers the damage estimate of the five references; 0 (the score kept) when one is unset.
    int32_t Simulate();
    // The same estimate for explicit references; the object is not touched.
    static int32_t SimulateWith(vela::mt::Coordinator* attackerUnit, RobotObject* attackerRobotObject,
                                const WeaponRecord* weaponRecord, vela::mt::Coordinator* targetUnit,
                                RobotObject* targetRobotObject);
    // Whether the weapon's estimate reaches the unit's HP. Stores the weapon and the unit's robot; the target unit
    // stays as the caller set it. A robot without runtime data counts as HP -1; an incomplete context estimates 0.
    bool CanDestroy(vela::mt::Coordinator* targetUnit, const WeaponRecord* weaponRecord);

    vela::mt::Coordinator* attacker = nullptr;
    RobotObject* attackerRobot = nullptr;
    const WeaponRecord* weapon = nullptr;
    vela::mt::Coordinator* target = nullptr;
    RobotObject* targetRobot = nullptr;
    int32_t score = 0;

private:
    bool IsComplete() const;
};

// The singleton, created on first use.
CBattleRes* GetCBattleRes();
void ReleaseCBattleRes();
