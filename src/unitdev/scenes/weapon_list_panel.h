// The weapon list panel as the unit development scenes use it: opened on a unit (the upgrade scene's range preview
// in mode 2, the parts scene in mode 0) and asked for the longest weapon range it lists.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

class WeaponListPanel {
public:
    static void Open(vela::mt::Coordinator* unit, int32_t mode, int32_t ruleArgument, const void* targetRecord,
                     int32_t initialSlot, int16_t committedSlot);
    // The longest range over the listed weapons of the unit (map weapons left out with the flag); 0 when the panel
    // lists nothing.
    static int32_t GetMaxRange(vela::mt::Coordinator* unit, bool skipMapWeapons);
};
