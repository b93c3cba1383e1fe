// The units of the defender's side that an attack in one weapon slot can be directed at.
#pragma once
#include <cstdint>
#include <span>

namespace vela::mt {
class Coordinator;
}

inline constexpr int32_t kMaxDefenders = 8;

// Into `out` (at most kMaxDefenders); the number collected, 0 when none or a reference is missing.
int32_t CollectDefenders(vela::mt::Coordinator* attacker, vela::mt::Coordinator* defender, int32_t weaponSlot,
                         std::span<vela::mt::Coordinator*, kMaxDefenders> out);
