// The unit lists the intermission menus share: the army's leading units for the top window.
#pragma once
#include <cstdint>
#include <span>

#include "data/coordinator.h"
#include "data/records/unit_objects.h"

// The mask of the units the top window and the pilot introductions consider.
inline constexpr uint64_t kImTopUnitMask = 0x8001000000000C07ull;
inline constexpr int32_t kMaxTopUnits = 9;

struct TopUnit {
    PilotObject* pilot = nullptr;
    RobotObject* robot = nullptr;
};

// Writes up to out.size() (at most 9) units of the main unit list that match kImTopUnitMask, by kills (descending),
// then experience (descending), then robot id (ascending); how many were written. More than 9 asked writes nothing.
int32_t PickTopUnits(std::span<TopUnit> out);

// Whether any part kind is in stock (the menus grey the parts items without one).
bool AnyPartKindInStock();

// Empties the list and fills it with the army: the units of the two unit containers whose squad kind is 4; whether
// any was found.
bool CollectArmyUnits(CoordinatorListMng& list);
