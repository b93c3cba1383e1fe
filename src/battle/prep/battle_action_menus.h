// The action menus of the battle preparation: which actions a side's member may take (attack or counter with a
// weapon choice, guard, dodge, assist, support defence, leave), one table row per menu id the preparation state
// answers, and the item handlers that turn a choice into a request to the state.
#pragma once
#include <cstdint>

#include "draw2d/skin/skin.h"

class KZT_UITask;

// Action values of the items (the member's response in the state).
inline constexpr int32_t kMenuActionAttack = 0;
inline constexpr int32_t kMenuActionGuard = 1;
inline constexpr int32_t kMenuActionDodge = 2;
inline constexpr int32_t kMenuActionOut = 3;

// An item's handler runs for (window, side, row): the window is the action menu (kind 16) or, for the quick step,
// the battle preparation window (kind 14). Result 1 closes the menu.
using ActionMenuHandler = int (*)(KZT_UITask* window, int32_t side, int32_t row);

struct ActionMenuItem {
    const char* textKey = nullptr;
    ActionMenuHandler handler = nullptr;
    int32_t action = 0;
};

struct ActionMenuDefinition {
    const char* skinKey = nullptr;
    SkinCallbacks panes = nullptr;
    int32_t itemCount = 0;
    int32_t itemPitch = 17;  // pixels of the skin's design width
    const ActionMenuItem* items = nullptr;
};

inline constexpr int32_t kActionMenuCount = 9;  // ids 1 to 8; row 0 is empty

// The menus' pane callbacks (the action menu window's): 1 the highlight bar, drawn at the cursor's item and pulsing
// on pulse timer 6; 2 the numbers: in number sub-part 0 the power of the member's current weapon (the combination
// power for a combination weapon) while the cursor is on item 0, in 1 and 2 the member unit's two combat stats.
inline constexpr int kMenuPulseTimer = 6;
void ActionMenuHighlightPane(SkinRecord record, DrawParam* param);
void ActionMenuNumbersPane(SkinRecord record, DrawParam* param);
inline constexpr SkinCallback kActionMenuPanes[] = {nullptr, ActionMenuHighlightPane, ActionMenuNumbersPane};

// The menu of an id (1..8); null for any other id.
const ActionMenuDefinition* GetActionMenuDefinition(int32_t id);
// The item whose action value is the member's current response; 0 when none is.
int32_t InitialActionMenuItem(const ActionMenuDefinition& menu, int32_t response);
// The current response of a member (side 0 attacker, 1 defender) in the live state's records; 3 without one.
int32_t CurrentMemberResponse(int32_t side, int32_t row);

// The action menu's open record (task kind 16): the menu, the window it acts for, the first item, a mask of disabled
// items (bit i disables item i), and the side and row of the member.
struct ActionMenuOpenRecord {
    const ActionMenuDefinition* definition = nullptr;
    KZT_UITask* owner = nullptr;
    int32_t initialItem = 0;
    uint8_t disabledMask = 0;
    int32_t side = 0;
    int32_t row = 0;
};
