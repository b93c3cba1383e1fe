// A robot's part slots: how many it may use, which slot holds a part kind, the slots' used and bonus flags, and
// whether the stock holds any part at all. Slot i is RobotData::parts[i] (bytes 80 + 4i of the record); the pool
// flag of a slot is the bonus flag: set when the part came from the bonus (temporary) copies of its stock entry.
#pragma once
#include <cstdint>

#include "data/coordinator.h"
#include "data/unit_rules.h"

inline constexpr int32_t kRobotPartSlots = 4;

// Pools of FindPartSlot: the normal copies (bonus flag clear), the bonus copies (flag set); any other value matches
// either.
inline constexpr int32_t kPartPoolNormal = 0;
inline constexpr int32_t kPartPoolBonus = 1;
inline constexpr int32_t kPartPoolAny = 2;

// The definition's slot count, +1 with full custom bonus 8, +1 for a robot of the extra-slot families that has its
// custom bonus (robot ability), at most 4; 0 without definition.
int32_t CountUnitPartSlots(const RobotObject* robot);
int32_t GetRobotPartSlotCount(const RobotObject* robot);

// The index of a slot holding `kind` whose bonus flag matches the pool, searching all four slots from slot 0 up, or
// from slot 3 down with fromLast; -1 when none or without robot data.
int32_t FindPartSlot(const RobotObject* robot, int32_t kind, int32_t pool, bool fromLast);
int32_t FindUnitPartSlot(const vela::mt::Coordinator* unit, int32_t kind, int32_t pool, bool fromLast);

// The used and the bonus flag of slot 0..3; false for another slot or without robot data.
bool IsPartSlotUsed(const RobotObject* robot, int32_t slot);
bool IsPartSlotBonus(const RobotObject* robot, int32_t slot);

// Some part kind 0..86 has a positive stock count.
bool HasAnyPartInStock();
