// The AI's weapon selector: which weapon the current unit should attack a target with.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}
struct WeaponRecord;

class CAIVrk_Think_WeaponSelect {
public:
    virtual ~CAIVrk_Think_WeaponSelect() = default;
    // Starts a choice for the unit against the target; false when it cannot.
    bool Begin(vela::mt::Coordinator* unit, vela::mt::Coordinator* target, int32_t value, bool moved);
    // 1 chosen (chosenWeapon), 0 not yet, -1 none.
    int32_t Select(vela::mt::Coordinator* target);

    const WeaponRecord* chosenWeapon = nullptr;
};

// Null while none exists.
CAIVrk_Think_WeaponSelect* FindAiWeaponSelect();
// Created on first use.
CAIVrk_Think_WeaponSelect* GetAiWeaponSelect();
void ReleaseAiWeaponSelect();
