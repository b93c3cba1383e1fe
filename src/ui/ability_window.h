// The ability window (task kind 8): the unit status display over a list of units, opened from a command menu or
// the map. On a choice it tells its parent which unit was picked and closes.
#pragma once
#include "data/lists/unit_list_mng.h"
#include "ui/ui_task.h"

#include <cstdint>

namespace vela::mt {
class Coordinator;
}

inline constexpr int kAbilityWindowTask = 8;

class KZT_UIT_AbilityWindow;
using AbilitySelectCallback = void (*)(KZT_UIT_AbilityWindow* window, vela::mt::Coordinator* unit);

// What an opener passes (the open parameter points at a pointer to one).
struct AbilityWindowParams {
    CoordinatorListMng* units = nullptr;  // copied into the window's own list; null: no list
    vela::mt::Coordinator* startUnit = nullptr;
    AbilitySelectCallback onSelect = nullptr;
    uint8_t flag = 0;  // passed to the display as its extra flag
};

class KZT_UIT_AbilityWindow : public KZT_UITask_Wnd {
public:
    // Without parameters the window lists every unit on the map and starts on the first. Returns the display's
    // first result, or (no unit to show) whether there is a callback.
    int Open(void* parameters, const KZT_TagCoordSet* source) override;
    // 0 while the display runs. When it ends: cancel sound, then without a parent 1; with one, the parent gets
    // (1, 2, unit) for a chosen unit other than the window's target, and the window closes back to the command
    // menu (3) when the parent is a command menu not opened from the free cursor, else wakes the parent (1).
    int Update(int unused) override;
    void Close(int unused) override;

    vela::mt::Coordinator* selectedUnit = nullptr;
    CoordinatorListMng* unitList = nullptr;
    int32_t spareInt = 0;
    AbilitySelectCallback onSelect = nullptr;
    uint8_t flag = 0;
    CoordinatorListMng ownList;
};
