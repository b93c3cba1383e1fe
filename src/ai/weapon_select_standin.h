// Test controls of the weapon-selector stand-in.
#pragma once
#include <cstdint>

struct WeaponRecord;

namespace standin {

struct WeaponSelectState {
    bool begins = true;
    // Select answers 0 this many times before its answer.
    int32_t pendingSelects = 0;
    // The weapon chosen (Select answers 1), or none (Select answers -1).
    const WeaponRecord* weapon = nullptr;
    int32_t selectCalls = 0;
};

WeaponSelectState& WeaponSelect();
void ResetWeaponSelect();

}  // namespace standin
