// Event scripts' changes to units' values: the operations on one value, the parameter kinds they change and read,
// ailments and spirit effects put on or taken off a unit, and the special-motion links after a Will change.
#pragma once
#include <cstdint>
#include <span>

namespace vela::mt {
class Coordinator;
}

// Operations on a value.
enum ParameterOp : int32_t {
    kParamOpAdd = 0,               // + value
    kParamOpPercentOfCurrent = 1,  // + value x current / 100
    kParamOpPercentOfMaximum = 2,  // + value x maximum / 100
    kParamOpSet = 3,               // to value
    kParamOpFill = 4,              // to the maximum
};

struct ParameterDelta {
    int32_t delta = 0;
    bool ok = false;
};

// The change an operation makes to a value (divisions truncate toward zero); not ok, delta 0, for an unknown op or
// a current (maximum) value below 0 where the op reads it.
ParameterDelta ComputeParameterDelta(int32_t op, int32_t value, int32_t current, int32_t maximum);

// Parameter kinds of ChangeUnitParameter (and numbers of GetUnitParameter) used by name.
inline constexpr int32_t kParamHp = 0;
inline constexpr int32_t kParamEn = 1;
inline constexpr int32_t kParamWillShared = 8;
inline constexpr int32_t kParamWill = 16;

// Applies the op to the kind's value of the unit (or of the units the kind reaches); the ok flag, 0 for no unit.
int32_t ChangeUnitParameter(vela::mt::Coordinator* unit, int32_t kind, int32_t op, int32_t value);
// The unit's parameter `number`; -1 for an unknown number.
int32_t GetUnitParameter(vela::mt::Coordinator* unit, int32_t number);
// Performs (takes away) each spirit command on the unit.
void ApplySpiritCommands(vela::mt::Coordinator* unit, std::span<const int32_t> spirits);
void ClearSpiritEffects(vela::mt::Coordinator* unit, std::span<const int32_t> spirits);
// Sets (on = 1) or clears an ailment on the unit's pilot (every crew pilot with wholeCrew) and robot.
bool SetUnitAilment(vela::mt::Coordinator* unit, int32_t ailment, int32_t on, bool wholeCrew);
