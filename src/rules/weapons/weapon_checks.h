// The weapon checks of a unit, fighting for a squad, against a target squad: for each of the 21 weapon slots a
// result code and a flags word. The flags are the usability reasons of the squad's own attack (not moved) with the
// reach test's against the target; the result is -1 for a slot without a present weapon, 0 when nothing but the EN
// (restricted) or the reach (blocked) stands in the way, 1 otherwise.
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
