// EX actions (boosts a squad switches on for itself) and EX orders (commands it gives another squad), both paid
// from its tension, and the selection state of the EX-action window.
#pragma once
#include <cstdint>

#include "rules/squads/squad_tension.h"

namespace rask::mt {
class TagDun;
}

// One row per EX action and EX order of the same index.
struct ExCommandCost {
    const char* actionStem;  // "BTKW_EXACTION_MENU_" + stem
    int32_t actionCost;
    const char* orderStem;   // "BTKW_EXORDER_" + stem
    int32_t orderCost;
    int32_t orderRange;      // radius of the order's target display
};

inline constexpr ExCommandCost ExCommandCosts[kExCommandCount] = {
    {"BOOST_DASH", 2, "SALVAGE", 1, 8},
    {"DIRECT_ATTACK", 2, "FIGHTUP", 2, 4},
    {"SMASH_HIT", 3, "COUNTUP", 3, 4},
    {"MULTI_ACTION", 3, "ACTIONUP", 5, 5},
};

inline constexpr int32_t kExOrderSalvage = 0;
inline constexpr int32_t kExOrderFightUp = 1;
inline constexpr int32_t kExOrderCountUp = 2;
inline constexpr int32_t kExOrderActionUp = 3;

// The table's values; 0 outside 0..3.
int32_t GetExActionCost(int32_t i);
int32_t GetExOrderCost(int32_t i);
int32_t GetExOrderRange(int32_t i);

// Applies an order from an active player squad to the target and pays its cost (SALVAGE changes nothing here: the
// caller runs the salvage).
void IssueExOrder(rask::mt::TagDun* issuer, rask::mt::TagDun* target, int32_t order);

// The EX-action window: the squad, its tension at the start, what the selected actions leave, and per action
// whether it is already on, selected and selectable.
struct ExActionSelection {
    rask::mt::TagDun* tag = nullptr;
    int32_t startTension = 0;
    int32_t remainingTension = 0;
    bool alreadyActive[kExCommandCount] = {};
    bool selected[kExCommandCount] = {};
    bool selectable[kExCommandCount] = {};
};

const ExActionSelection& GetExActionSelection();
void BeginExActionSelection(rask::mt::TagDun* tag);
void UpdateExActionSelection();
// Flips the selection of action i: 0, or -1 when it is already on or cannot be selected.
int32_t ToggleExActionSelection(int32_t i);
// Switches the selected actions on and pays for them.
void CommitExActionSelection();
bool IsExActionAlreadyActive(int32_t i);
bool IsExActionSelected(int32_t i);
bool IsExActionSelectable(int32_t i);
// Neither on nor selected, and more than the remaining tension.
bool IsExActionUnaffordable(int32_t i);
int32_t GetRemainingTension();
