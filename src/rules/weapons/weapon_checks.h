// The weapon checks of a unit, fighting for a squad, against a target squad: for each of the 21 weapon slots a
// result code (0: the weapon can be used against that target) and a flags word.
#pragma once
#include <array>
#include <cstdint>

#include "data/records/unit_objects.h"

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

inline constexpr uint32_t kWeaponCheckRestricted = 0x02;
inline constexpr uint32_t kWeaponCheckBlocked = 0x20;

struct WeaponCheck {
    int32_t result = -1;
    uint32_t flags = 0;
};
using WeaponCheckResults = std::array<WeaponCheck, kWeaponSlotCount>;

void CheckWeaponsAgainstSquad(vela::mt::Coordinator* unit, rask::mt::TagDun* tag, rask::mt::TagDun* target,
                              WeaponCheckResults& out);
