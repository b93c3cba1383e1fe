// The sortie slot array: up to 32 slots, each with its placement cell on the stage's map and the squad placed
// there (or none). The sortie screens fill it; the map's sortie placement moves squads between its slots.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}

inline constexpr int32_t kUnitSlotCapacity = 32;

struct UnitSlot {
    int16_t x = 0;
    int16_t y = 0;
    rask::mt::TagDun* squad = nullptr;
    int16_t extra = 0;        // the position's map mode value (low byte used)
    int32_t storedSlot = -1;  // the squad's slot index while the sortie's squads are taken off the map; -1 none
};

class UnitSlotArray {
public:
    // The squad of slot i; null out of range or empty.
    rask::mt::TagDun* GetAt(int32_t i) const;
    // The highest slot holding a squad; -1 when none does.
    int32_t LastFilledIndex() const;
    // The slot holding the squad; -1 when absent (or for null).
    int32_t IndexOf(const rask::mt::TagDun* squad) const;
    // The slot whose placement cell is (x, y); -1 when none.
    int32_t IndexOfCell(int32_t x, int32_t y) const;
    // The squad goes into slot i and stands on its cell, on the map, on the ground layer; the map's unit lists and
    // unit grid are marked for rebuilding. Nothing out of range.
    void Assign(int32_t i, rask::mt::TagDun* squad);
    // Empties slot i; its squad leaves the map, and the map's unit lists are marked. Nothing out of range or for an
    // empty slot.
    void Clear(int32_t i);
    void ClearAll();

    UnitSlot slots[kUnitSlotCapacity];
    int32_t count = 0;  // slots in use, 0..32
};

int32_t CountFilledUnitSlots(const UnitSlotArray& array);
