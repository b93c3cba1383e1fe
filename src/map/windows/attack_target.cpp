// The attack targeting: the definition the weapon selection opens the unit target window with, and its Ok.
#include "battle/prep/battle_prep.h"
#include "ui/providers/battle_prepare_window.h"
#include "data/progress_display.h"
#include "data/tag_crew.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "draw2d/providers/map_loop.h"
#include "map/map_weapon_attack.h"
#include "map/map_target_services.h"
#include "ui/providers/select_map_target.h"
#include "map/sequence/computer_turns.h"
#include "map/sequence/map_sequence.h"
#include "rules/providers/unit_selectable_flags.h"
#include "map/windows/map_window_input.h"
#include "rules/ranges/map_weapon_targeting.h"
#include "map/providers/map_positions.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/task_manager.h"

namespace {

// The map-weapon attack record from what the player aimed (the map-weapon sequence plays it).
void FillMapWeaponAttack(rask::mt::TagDun* attacker, const MapWeaponTargeting& targeting) {
    MapWeaponAttack& attack = GetMapWeaponAttack();
    attack.attackerTag = attacker;
    attack.attackerUnit = GetTagSlotUnit(attacker, 0);
    attack.attackerState = rask::mt::TagDun::GetMapState(attacker);
    // A missing unit in slot 0 leaves the weapon table null instead of being dereferenced.
    attack.weaponTable = attack.attackerUnit != nullptr ? attack.attackerUnit->GetWeaponTable() : nullptr;
    attack.weapon = targeting.weapon;
    // The weapon is read without a null check because ConfirmAttackTarget calls this only when
    // targeting.weapon is set and its mapWeaponKind is not 0.
    attack.kind = static_cast<uint8_t>(targeting.weapon->mapWeaponKind);
    attack.weaponSlot = targeting.slot;
    attack.direction = attack.initialDirection = targeting.direction;
    // The same flag picks both coordinates, so the target is either the placed point or the cursor
    // cell and never a mix of the two.
    attack.targetX = targeting.pointPlaced ? targeting.pointX : targeting.cursorX;
    attack.targetY = targeting.pointPlaced ? targeting.pointY : targeting.cursorY;
}

}  // namespace

// The lambda fills the definition once, on the first call, and later calls return the same object,
// so the reference stays valid while a window uses it. Its onOk ties the window's Ok to
// ConfirmAttackTarget.
const MapTargetDefinition& AttackTargetDefinition() {
    static const MapTargetDefinition definition = [] {
        MapTargetDefinition d;
        d.type = kMapTargetAttack;
        d.keyHelpKey = "__KZKW_OPT1";
        d.onOk = ConfirmAttackTarget;
        return d;
    }();
    return definition;
}

int ConfirmAttackTarget(KZT_UIT_SelectMapTarget* window, void* parameters, int32_t, int32_t, int32_t attackCheck) {
    // A non-zero attackCheck refuses the Ok before the selection changes or the cue sounds, and
    // the window stays open.
    if (window == nullptr || attackCheck != 0) return kTaskKeepRunning;
    const MapWeaponTargeting& targeting = GetMapWeaponTargeting();
    const bool mapWeapon = targeting.weapon != nullptr && targeting.weapon->mapWeaponKind != 0;
    // A map weapon can be confirmed without a selected unit, so the first candidate fills the
    // selection and lets the check below pass. With a candidateCount of 0 the selection stays null
    // and the Ok does nothing.
    if (mapWeapon && window->selection.tag == nullptr && targeting.candidateCount > 0) {
        window->Select(targeting.candidates[0], 0);
    }
    if (window->selection.tag == nullptr) return kTaskKeepRunning;
    dialoginput::PlayCue(dialoginput::kCueDecide);
    if (mapWeapon) {
        // The record must be complete before StartMapAttack, since the sequence plays from it.
        FillMapWeaponAttack(window->link.tag, targeting);
        UpdateUnitSelectableFlags();
        ClearTargetHighlights();
        SetMapSequenceState(kMapSeqResume, kMapSeqKeepContinue);
        StartMapAttack(0, nullptr);
        return kTaskCloseAll;
    }
    // Without a parameter block the request carries weapon slot -1 and zero for both values.
    const auto* block = static_cast<const MapTargetAttackParams*>(parameters);
    BattlePrepareParams request;
    request.attacker = window->link.tag;
    request.target = window->selection.tag;
    request.weaponSlot = block != nullptr ? block->weaponSlot : -1;
    request.valueA = block != nullptr ? block->valueA : 0;
    request.valueB = block != nullptr ? block->valueB : 0;
    request.swapped = 0;
    request.targetMember = 1;
    request.easyDisplay = GetGameStateFlagByteB() != 0 ? 0 : 1;
    // The attacker, weapon and defender globals are taken from the request itself, so they agree
    // with what the battle prepare window is opened with.
    SetAttackerGlobal(request.attacker, request.valueA, request.valueB);
    SelectWeaponGlobal(request.weaponSlot);
    SetDefenderGlobal(request.target);
    RecordEventUnits(GetTagSlotUnit(request.attacker, 0), GetTagSlotUnit(request.target, 0));
    KZT_UITask* prepare = OpenUITask(MapWindowManager(window), kBattlePrepareTask, &request, &window->link);
    // This window is suspended only once the battle prepare window exists. If opening fails it
    // keeps running unsuspended, so the player is not left with a window that takes no part.
    if (prepare != nullptr) {
        prepare->parent = window;
        window->AddStateFlags(kTaskSuspended);
    }
    return kTaskKeepRunning;
}
