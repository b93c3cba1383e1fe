// The simulated-attack context of the AI: an attacker with its robot, a weapon, a target with its robot, and the
// damage estimate of the last simulation.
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
    // Attacker and its robot; true when both exist.
    bool SetAttacker(vela::mt::Coordinator* unit);
    // 1 when the attacker can attack with the weapon.
    int32_t TestAttack(vela::mt::Coordinator* unit, const WeaponRecord* weapon);
    // The damage estimate of the attack for explicit references; the object is not touched.
    int32_t SimulateWith(vela::mt::Coordinator* attacker, RobotObject* attackerRobot, const WeaponRecord* weapon,
                         vela::mt::Coordinator* target, RobotObject* targetRobot);

    vela::mt::Coordinator* attacker = nullptr;
    RobotObject* attackerRobot = nullptr;
    const WeaponRecord* weapon = nullptr;
    vela::mt::Coordinator* target = nullptr;
    RobotObject* targetRobot = nullptr;
    int32_t score = 0;
};

// The singleton, created on first use.
CBattleRes* GetCBattleRes();
