// What a map command hands the target list windows it opens over its candidates (task kind 49 lists squads, kind
// 50 units): the candidates, the key-help key and title, and the callback that takes the entry the player chose.
// The windows live with the list window family; the map reaches them only by kind and through this record.
#pragma once
#include <cstdint>

class KZT_UITask;
class TagListMng;
class CoordinatorListMng;
namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

inline constexpr int kSelectTargetListTagTask = 49;
inline constexpr int kSelectTargetListUnitTask = 50;

// (the list window, the chosen squad, its first unit; kind 50: the unit's squad and the unit) -> the list's
// update result (1 closes it).
using TargetListCallback = int (*)(KZT_UITask* list, rask::mt::TagDun* squad, vela::mt::Coordinator* unit);

struct SelectTargetListParams {
    TagListMng* squads = nullptr;        // kind 49: copied into the window's own list
    CoordinatorListMng* units = nullptr;  // kind 50: copied into the window's own list
    const char* keyHelpKey = nullptr;     // null keeps the list window's default
    const char* title = nullptr;
    TargetListCallback onChoose = nullptr;  // run on Ok with the entry at the cursor
};
