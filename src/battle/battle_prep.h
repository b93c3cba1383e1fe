// The battle preparation state of the live battle pair, as the map sequence sets it up.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

inline constexpr uint32_t kBattlePrepAllParts = 0xFFFFFFFFu;

class BattlePrepState {
public:
    // Resets the parts whose bits are set.
    void Reset(uint32_t parts);
    void SetAttacker(rask::mt::TagDun* attacker, int32_t moved, int32_t second);
    void SelectWeapon(int32_t slot);
    // Fills the map-weapon target list and clears the forecast.
    void BuildMapWeaponTargets();
    void ClearForecast();
    // Whether the unit takes part in the battle being prepared.
    bool TakesPart(const vela::mt::Coordinator* unit) const;
};

// The live preparation state.
BattlePrepState& GetBattlePrepState();
