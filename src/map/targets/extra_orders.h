// The extra orders of the unit command menu: a squad pays from its battle counter to salvage another squad aboard,
// raise its Will, raise its battle counter or give it one more action. The order list is list dialog 15 (task kind
// 22); an order opens the squad target window (kind 13) with the order's target rule, plays the order's plate on the
// chosen squad and then has the unit rules carry it out.
#pragma once
#include <cstdint>

#include "draw2d/skin/skin.h"
#include "ui/providers/select_map_target.h"

class KZT_UITask;
class KZT_UIT_MultiLineSelectDlg;
namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

inline constexpr int32_t kExtraOrderCount = 4;
inline constexpr int32_t kExtraOrderListId = 15;
// The orders' plates are played with value A 4; order i's effect is 83 + i and its target rule 17 + i.
inline constexpr int32_t kExtraOrderPlateValueA = 4;

struct ExtraOrderTexts {
    const char* nameKey;
    const char* menuKey;
    const char* guideKey;
};
inline constexpr ExtraOrderTexts kExtraOrderTexts[kExtraOrderCount] = {
    {"BTKW_EXORDER_SALVAGE", "BTKW_EXORDER_MENU_SALVAGE", "BTKW_EXORDER_GUIDE_SALVAGE"},
    {"BTKW_EXORDER_FIGHTUP", "BTKW_EXORDER_MENU_FIGHTUP", "BTKW_EXORDER_GUIDE_FIGHTUP"},
    {"BTKW_EXORDER_COUNTUP", "BTKW_EXORDER_MENU_COUNTUP", "BTKW_EXORDER_GUIDE_COUNTUP"},
    {"BTKW_EXORDER_ACTIONUP", "BTKW_EXORDER_MENU_ACTIONUP", "BTKW_EXORDER_GUIDE_ACTIONUP"},
};
// 0 outside 0..3.
int32_t ExtraOrderMapEffect(int32_t order);

// The map windows' four order flags: a non-zero flag makes its order unavailable in the list.
int32_t* ExtraOrderUnavailableFlags();

// List dialog 15's callbacks: four rows, a row disabled when its order's flag is set (4); the decide handler
// (cue 18, the squad target window opened for the order, the list and its parent hidden; 0); the drawer and the
// row callbacks of its skin parts (1 the list cursor, 2 the rows stacked downwards, 4 and 5 the one-line and
// multi-line guide).
int32_t FillExtraOrderList(KZT_UIT_MultiLineSelectDlg* window, void** items, void* data);
int DecideExtraOrder(KZT_UIT_MultiLineSelectDlg* window, int32_t item, int32_t argument);
void DrawExtraOrderList(KZT_UIT_MultiLineSelectDlg* window);
extern const SkinCallback kExtraOrderListParts[6];

// The open block of the squad target window for an order: the target definition (its type rewritten to the order's
// rule) and the order.
struct ExtraOrderTargetBlock {
    const MapTargetDefinition* definition = nullptr;
    int32_t order = 0;
};
// The target window's Ok: cue 18 and the order's plate on the chosen squad (refused with cue 6 when it is not a
// candidate); 0.
int ConfirmExtraOrderTarget(KZT_UIT_SelectMapTarget* window, void* parameters, int32_t x, int32_t y,
                            int32_t attackCheck);
// The target window's Special2: its candidates as a squad target list (kind 49, titled with the order's name)
// over the target window, which hides meanwhile; cue 18 (cue 6 when nothing opened); 0.
int RequestExtraOrderTargetList(KZT_UIT_SelectMapTarget* window, void* parameters, int32_t x, int32_t y,
                                int32_t attackCheck);
// The target list's choice: a previous selection aboard a carrier leaves the map again, the chosen squad becomes
// the target window's selection and the order's plate starts on it (cue 18); 1 closes the list. A refused plate
// keeps the list open (0).
int ChooseExtraOrderTarget(KZT_UITask* list, rask::mt::TagDun* squad, vela::mt::Coordinator* unit);
// The plate's end: the unit rules carry the order out from the window's squad on the chosen one (salvage also
// recovers the target and puts it aboard the acting unit), the window hides, a special motion that became
// available sends the map sequence to state 23; 3.
int FinishExtraOrder(KZT_UITask* wait, void* targetWindow);
