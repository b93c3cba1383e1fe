// Event scripts' changes to units' values: the operations on one value, the parameter kinds they change and read,
// ailments and spirit effects put on or taken off a unit, and the special-motion links after a Will change.
#pragma once
#include <cstdint>
#include <span>

struct PilotObject;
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

// Applies the op to the kind's value of the unit (or of the units the kind reaches), as the unit rules change it:
// 0 HP, 1 EN, 2 ammunition (op 4 refills, op 2 cuts by a negative percent, other ops do nothing and answer 0),
// 3 SP of every unit sharing the robot, 15 SP, 4 kills, 5 total kills, 6 the pilot's fourth counter, 7 the third
// kill counter, 8 Will of every unit sharing the robot, 16 Will (a Will lock is lifted for the change), 10 level
// (experience (level - 1) x 500), 20 the protagonist value (0..400); other kinds nothing. HP, EN and ammunition
// changes refresh the linked units. The ok flag of the last unit changed (1 for ammunition), 0 for no unit.
int32_t ChangeUnitParameter(vela::mt::Coordinator* unit, int32_t kind, int32_t op, int32_t value);
// The unit's parameter `number`; -1 for an unknown number.
int32_t GetUnitParameter(vela::mt::Coordinator* unit, int32_t number);
// Each ammunition weapon's gauge stepped down (maximum shots x -percent / 100) times; false for no unit, no weapon
// table or a percent above 0.
bool ReduceWeaponAmmo(vela::mt::Coordinator* unit, int32_t percent);
// The pilot's experience, at most that of the top level (the level is not recomputed).
void SetPilotExperience(PilotObject* pilot, uint32_t experience);
// Performs each spirit command on the unit as if used on it by itself.
void ApplySpiritCommands(vela::mt::Coordinator* unit, std::span<const int32_t> spirits);
// Takes each spirit's effect away from the unit (from its squad's main unit for the spirits that target it).
void ClearSpiritEffects(vela::mt::Coordinator* unit, std::span<const int32_t> spirits);
// Clears the spirit's bit on the unit's pilot and on every pilot of its robot's relation chain.
void ClearPilotSpiritFlagLinked(vela::mt::Coordinator* unit, int32_t spirit);
// Sets (on = 1, level 2) or clears an ailment on the unit's pilot (every crew pilot with wholeCrew) and robot: only
// ailments 2, 4, 5, 7 and 8 change anything. False for no unit or ailment 0.
bool SetUnitAilment(vela::mt::Coordinator* unit, int32_t ailment, int32_t on, bool wholeCrew);
