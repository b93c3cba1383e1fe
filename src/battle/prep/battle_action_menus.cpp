/*
 * Defines the action menus of battle preparation and what choosing an item does. Each menu is a
 * constant table whose items pair a text key with a handler and an action code. The handlers write
 * the choice into the current preparation state, with side 1 as the defender and any other side as
 * the attacker; most return 1, while opening the weapon selection returns 0 because nothing has
 * been decided yet. To place the cursor, a member's current response is matched against the items'
 * action codes.
 */
#include "battle/prep/battle_action_menus.h"

#include "battle/prep/battle_prep.h"
#include "battle/prep/battle_weapon_select.h"
#include "map/windows/map_window_input.h"
#include "ui/task_manager.h"

#include <array>

namespace {

using vela::mt::Coordinator;

// Task kind that tells ChooseWeapon it was called from the menu and not from the quick step.
constexpr int kActionMenuTaskKind = 16;
constexpr int kBattlePrepareTaskKind = 14;

// Null when the side has no record; the handlers pass the result on without checking it.
Coordinator* MemberUnit(int32_t side, int32_t row) {
    const BattleSide* record = GetCurrentBattlePrepState().SideRecord(side);
    return record != nullptr ? record->Participant(row) : nullptr;
}

// The defender's response is set through its unit, the attacker's through the row number, so the
// row must be resolved to a unit for side 1 only.
int GuardOrDodge(int32_t side, int32_t row, int32_t action) {
    if (side == 1) {
        SetDefenderResponseGlobal(MemberUnit(1, row), action, -1);
    } else {
        SetAttackerMemberAction(row, action);
    }
    return 1;
}

int Guard(KZT_UITask*, int32_t side, int32_t row) { return GuardOrDodge(side, row, kMenuActionGuard); }
int Dodge(KZT_UITask*, int32_t side, int32_t row) { return GuardOrDodge(side, row, kMenuActionDodge); }

// From the menu: the weapon selection for the row's unit against the other side's unit of the same row. From the
// preparation window's quick step: the defender counters with its remembered or automatic weapon, the attacker's
// second member leaves.
int ChooseWeapon(KZT_UITask* window, int32_t side, int32_t row) {
    // A null window, or one of another kind, takes the quick-step path below.
    if (window != nullptr && window->kind == kActionMenuTaskKind) {
        Coordinator* unit = MemberUnit(side, row);
        BattleWeaponSelectParams record;
        record.opponent = MemberUnit(side == 0 ? 1 : 0, row);
        record.startSlot = GetMemberWeaponSlot(side, row);
        // The defender counters whatever valueB holds. For the attacker a non-zero valueB selects
        // a combination mode, where row 0 gets the main mode and any other row the member mode.
        if (side == 1) {
            record.mode = kWeaponSelectCounter;
        } else if (GetCurrentBattlePrepState().Data().valueB != 0) {
            record.mode = row == 0 ? kWeaponSelectCombination : kWeaponSelectCombinationMember;
        } else {
            record.mode = kWeaponSelectAttack;
        }
        // The acting unit travels in the link, while its opponent, start slot and mode travel in
        // the parameter record.
        KZT_TagCoordSet link;
        KZT_TagCoordSet::SetUnit(link, unit);
        // The menu is suspended only once the selection exists and has it as parent; if opening
        // fails, the menu stays active.
        if (KZT_UITask* selection = OpenUITask(MapWindowManager(window), kBattleWeaponSelectTask, &record, &link)) {
            selection->parent = window;
            window->AddStateFlags(kTaskSuspended);
        }
        return 0;
    }
    if (side == 1) {
        SetDefenderResponseGlobal(MemberUnit(1, row), kMenuActionAttack, -1);
    } else {
        JoinAttackerMember(1, 0);
    }
    return 1;
}

int AssistOn(KZT_UITask*, int32_t, int32_t) {
    JoinAttackerMember(1, 1);
    return 1;
}
int AssistOff(KZT_UITask*, int32_t, int32_t) {
    JoinAttackerMember(1, 0);
    return 1;
}

// Works on defender member 1 whatever side and row are passed. Action and mark are set together:
// both 1 with at least one candidate, both 0 with none, so choosing this without candidates clears
// the support.
int SupportDefence(KZT_UITask*, int32_t, int32_t) {
    BattlePrepState& state = GetCurrentBattlePrepState();
    const bool hasValue = GetSupportDefenderCandidateCount() > 0;
    state.SetDefenderUnitAction(1, hasValue ? 1 : 0);
    state.SetDefenderUnitMark(1, hasValue ? 1 : 0);
    return 1;
}

// A defender is set to the out action. On the attacker's side only row 1 can leave; for row 0
// nothing changes, yet 1 is still returned.
int Leave(KZT_UITask* window, int32_t side, int32_t row) {
    if (side == 1) {
        SetDefenderResponseGlobal(MemberUnit(1, row), kMenuActionOut, -1);
        return 1;
    }
    if (row == 1) JoinAttackerMember(1, 0);
    (void)window;
    return 1;
}

// In these tables the action code only serves to find the initial item; the handler alone decides
// what happens. Support items therefore share the attack code with real attacks.
constexpr ActionMenuItem kGuardDodge[] = {{"BTKW_BAMI_GUARD", Guard, kMenuActionGuard},
                                          {"BTKW_BAMI_DODGE", Dodge, kMenuActionDodge}};
constexpr ActionMenuItem kAttack[] = {{"BTKW_BAMI_ATTACK", ChooseWeapon, kMenuActionAttack}};
constexpr ActionMenuItem kAssist[] = {{"BTKW_BAMI_ASSIST", AssistOn, kMenuActionAttack},
                                      {"BTKW_BAMI_UNASSIST", AssistOff, kMenuActionOut}};
constexpr ActionMenuItem kAssistGuardDodge[] = {{"BTKW_BAMI_ASSIST", AssistOn, kMenuActionAttack},
                                                {"BTKW_BAMI_GUARD", Guard, kMenuActionGuard},
                                                {"BTKW_BAMI_DODGE", Dodge, kMenuActionDodge}};
constexpr ActionMenuItem kWeaponLeave[] = {{"BTKW_BAMI_WEAPONSELECT", ChooseWeapon, kMenuActionAttack},
                                           {"BTKW_BAMI_UNJOIN", Leave, kMenuActionOut}};
constexpr ActionMenuItem kWeaponGuardDodge[] = {{"BTKW_BAMI_WEAPONSELECT", ChooseWeapon, kMenuActionAttack},
                                                {"BTKW_BAMI_GUARD", Guard, kMenuActionGuard},
                                                {"BTKW_BAMI_DODGE", Dodge, kMenuActionDodge}};
constexpr ActionMenuItem kCounterGuardDodge[] = {{"BTKW_BAMI_COUNTER", ChooseWeapon, kMenuActionAttack},
                                                 {"BTKW_BAMI_GUARD", Guard, kMenuActionGuard},
                                                 {"BTKW_BAMI_DODGE", Dodge, kMenuActionDodge}};
constexpr ActionMenuItem kDefenceGuardDodge[] = {{"BTKW_BAMI_ASSIST", SupportDefence, kMenuActionAttack},
                                                 {"BTKW_BAMI_GUARD", Guard, kMenuActionGuard},
                                                 {"BTKW_BAMI_DODGE", Dodge, kMenuActionDodge}};

// N comes from the array itself, so the item count cannot drift from the table. Only a pointer to
// the items is kept, so they must have static storage.
template <size_t N>
constexpr ActionMenuDefinition Menu(const char* skin, const ActionMenuItem (&items)[N]) {
    ActionMenuDefinition menu;
    menu.skinKey = skin;
    menu.panes = kActionMenuPanes;
    menu.itemCount = static_cast<int32_t>(N);
    menu.items = items;
    return menu;
}

// Indexed by menu id, so the order matters; entry 0 is an empty placeholder. Menus 6 and 7 differ
// only in the text of their first item.
constexpr std::array<ActionMenuDefinition, kActionMenuCount> kMenus = {{
    {},
    Menu("KZFK_DL_Select_Senjun_koudou_KOU_c", kGuardDodge),
    Menu("KZFK_DL_Select_Senjun_koudou_KOU", kAttack),
    Menu("KZFK_DL_Select_Senjun_koudou_KOU", kAssist),
    Menu("KZFK_DL_Select_Senjun_koudou_KOU_b", kAssistGuardDodge),
    Menu("KZFK_DL_Select_Senjun_koudou_KOU_c", kWeaponLeave),
    Menu("KZFK_DL_Select_Senjun_koudou_HAN", kWeaponGuardDodge),
    Menu("KZFK_DL_Select_Senjun_koudou_HAN", kCounterGuardDodge),
    Menu("KZFK_DL_Select_Senjun_koudou_KOU_b", kDefenceGuardDodge),
}};

}  // namespace

// Null for id 0 as well as for ids past the table, so the empty placeholder is never handed out.
const ActionMenuDefinition* GetActionMenuDefinition(int32_t id) {
    if (id < 1 || id >= kActionMenuCount) return nullptr;
    return &kMenus[static_cast<size_t>(id)];
}

// Returns the first item with the given action, or 0 when none matches. In the weapon/leave menu,
// the out action gives 1, while guard is not listed and gives 0.
int32_t InitialActionMenuItem(const ActionMenuDefinition& menu, int32_t response) {
    for (int32_t i = 0; i < menu.itemCount; ++i) {
        if (menu.items[i].action == response) return i;
    }
    return 0;
}

// Only the defender's row 0 has a response of its own; its other rows count as out. An attacker
// row other than 0 is reduced to attack or out by the first attacker word: in the assist menu a
// non-zero word puts the cursor on item 0, and zero on item 1.
int32_t CurrentMemberResponse(int32_t side, int32_t row) {
    const BattlePrepData& d = GetCurrentBattlePrepState().Data();
    if (side == 1) return row == 0 ? d.defender.action : kMenuActionOut;
    if (row == 0) return d.attacker.action;
    return d.attackerWords[0] != 0 ? kMenuActionAttack : kMenuActionOut;
}
