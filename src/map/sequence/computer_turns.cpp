// The computer side's turn and the attack start.
#include "map/sequence/computer_turns.h"

#include <cstdlib>

#include "app/boot/debug_trace.h"
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "battle/calc/battle_calc.h"
#include "battle/prep/battle_prep.h"
#include "ui/providers/battle_prepare_window.h"
#include "map/providers/easy_battle.h"
#include "data/ai/ai_bridge.h"
#include "data/coordinator.h"
#include "data/records/pilot_data.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "data/windows/unit_states.h"
#include "data/providers/map_effect_state.h"
#include "map/geometry/map_geometry.h"
#include "map/geometry/squad_marks.h"
#include "map/geometry/unit_grid.h"
#include "map/map_camera.h"
#include "data/providers/map_layers.h"
#include "draw2d/providers/map_loop.h"
#include "rules/providers/map_phase.h"
#include "map/map_phase_context.h"
#include "map/map_weapon_attack.h"
#include "map/movement_layer.h"
#include "map/sequence/map_effect_layer.h"
#include "data/providers/unit_map_effects.h"
#include "rules/providers/unit_selectable_flags.h"
#include "rules/ranges/map_weapon_targeting.h"
#include "rules/robots/robot_values.h"
#include "rules/weapons/weapon_values.h"
#include "data/event_manager.h"
#include "script/map_event_services.h"

namespace {

constexpr uint8_t kComputerControlled = 0x01;
// This is both the answer for a squad without pilot data and the starting bound of
// PickNextActingUnit. The comparison there is strict, so an order of 10000 or more keeps a squad
// from being picked at all.
constexpr int16_t kNoActingOrder = 10000;
constexpr int kEffectTakeOff = 3;

// The order comes from the pilot of the unit that Unit() returns; lower numbers act earlier. The
// squad itself must not be null.
int16_t ActingOrderOf(const rask::mt::TagDun* tag) {
    const vela::mt::Coordinator* unit = tag->Unit();
    if (unit == nullptr || unit->pilot == nullptr || unit->pilot->data == nullptr) return kNoActingOrder;
    return unit->pilot->data->actOrder;
}

void FaceEachOtherTags(rask::mt::TagDun* a, rask::mt::TagDun* b) {
    if (a != nullptr && b != nullptr) FaceEachOther(a, b);
}

}  // namespace

// Joins two records: the bridge holds the move, the decision holds the attack. AiMoveActingUnit
// and AiStartActingUnitAttack each read the plan anew, so both records must stay intact until the
// attack has started. Destination cells are narrowed to 8 signed bits and target cells to 16, so a
// destination above 127 would turn negative.
AiUnitPlan ReadAiUnitPlan() {
    const mt::AiDecision& decision = mt::GetAiDecision();
    const mt::AiBridgeState& bridge = mt::GetAiBridgeState();
    AiUnitPlan plan;
    plan.moveDecided = bridge.moveDecided != 0;
    plan.destinationX = static_cast<int8_t>(bridge.moveX);
    plan.destinationY = static_cast<int8_t>(bridge.moveY);
    plan.attackDecided = decision.attackerSquad != nullptr;
    plan.weaponSlot = decision.weaponSlotId;
    plan.target = decision.targetSquad;
    plan.targetCellX = static_cast<int16_t>(decision.targetX);
    plan.targetCellY = static_cast<int16_t>(decision.targetY);
    plan.direction = decision.storedDirection;
    plan.value = decision.decisionValue;
    return plan;
}

// Resets what ReadAiUnitPlan takes as "decided", so the next read reports neither a move nor an
// attack. The destination, target cell, direction and value keep their old numbers and mean
// nothing until the matching flag is set again.
void ClearAiUnitPlan() {
    mt::AiDecision& decision = mt::GetAiDecision();
    decision.attackerSquad = nullptr;
    decision.attackerRobot = nullptr;
    decision.weaponSlotId = -1;
    decision.targetSquad = nullptr;
    decision.targetRobot = nullptr;
    decision.targetCellSet = 0;
    mt::GetAiBridgeState().moveDecided = 0;
}

bool IsComputerSquadOfSides(const rask::mt::TagDun* tag, uint32_t sideMask) {
    if (tag == nullptr) return false;
    const TagMapState& state = tag->State();
    // Bit n of the mask stands for side n. The remainder keeps the shift below 32, so side 35
    // would test bit 3.
    return (sideMask >> (state.side % 32) & 1u) != 0 && (state.aiBits & kComputerControlled) != 0;
}

// Takes the lowest acting order among the computer squads that still have actions; null means that
// none is left to act. On a tie the earlier squad in the list wins: orders 5, 3, 3 give the second
// squad. An acting side other than kActingAlly uses the enemy mask.
rask::mt::TagDun* PickNextActingUnit() {
    const uint32_t mask = GetMapSequenceContext().actingSide == kActingAlly ? kAllySideMask : kEnemySideMask;
    rask::mt::TagDun* best = nullptr;
    int16_t bestOrder = kNoActingOrder;
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if (!IsComputerSquadOfSides(tag, mask) || IsTagActionCounterZero(tag)) continue;
        const int16_t order = ActingOrderOf(tag);
        if (order < bestOrder) {
            best = tag;
            bestOrder = order;
        }
    }
    return best;
}

void AiMoveActingUnit() {
    MapSequenceContext& sequence = GetMapSequenceContext();
    // The count is lowered before the test, so a counter of 8 waits seven calls and acts on the
    // eighth, while 0 or 1 acts at once.
    if (--sequence.frameCounter > 0) return;
    sequence.frameCounter = 0;
    rask::mt::TagDun* tag = sequence.actingTag;
    const AiUnitPlan plan = ReadAiUnitPlan();
    GetMapAreaHighlight(kRangeHighlight).Clear();
    sequence.moveDestination = {plan.destinationX, plan.destinationY};
    const int32_t x = sequence.moveDestination.x;
    const int32_t y = sequence.moveDestination.y;
    // The EN is charged before the two ways of moving part, so a turbo move costs the same as a
    // shown one. A cost of 0 or below charges nothing.
    const int32_t cost = GetMoveCostAt(tag, x, y);
    if (cost > 0) SubtractUnitEn(sequence.actingUnit, cost);

    // With turbo held the squad is put on its destination at once. StartUnitMove is not run, so
    // the layer change has to be worked out here.
    if (GetInputManager().IsHeld(kActionEnemyMoveTurbo)) {
        TagMapState& state = tag->State();
        // The starting terrain, move state and layer must be read before SetMapXY replaces the
        // cell they depend on.
        const bool fromSpace = GetMapCellTerrainClass(state.x, state.y) == 2;
        const int32_t moveState = rask::mt::GetTagMoveState(tag);
        const int32_t layerBefore = state.layer;
        tag->SetMapXY(static_cast<int16_t>(x), static_cast<int16_t>(y));
        MarkUnitGridOutOfDate();
        const int32_t terrainClass = GetMapCellTerrainClass(x, y);
        // The order of the cases matters. A destination of class 2 means layer 1 wherever the
        // squad came from; leaving class 2 takes the move state as the layer, even for a squad on
        // layer 1 arriving on class 0, which would otherwise match the take-off case. Combinations
        // not listed keep their layer.
        if (terrainClass == 2) {
            SetUnitLayer(tag, 1);
        } else if (fromSpace) {
            SetUnitLayer(tag, moveState);
        } else if (layerBefore == 1 && terrainClass == 0) {
            float wx = 0, wh = 0, wz = 0;
            GetMapCellWorldPosition(x, y, wx, wh, wz);
            mapfx::SetEffectSlot(state, GetMapEffectLayer().start(kEffectTakeOff, wx, wh, wz, true));
            SetUnitLayer(tag, 2);
            state.pendingAction = 0;
        } else if (layerBefore == 2 && terrainClass == 1) {
            SetUnitLayer(tag, 1);
        }
    } else {
        StartUnitMove(tag, x, y, GetUnitMoveSpeed(), 1, 0, 0, 0);
    }
    SetMapCursorCell(x, y);
    // Turbo and shown moves both go through the wait state with the same count of 8.
    sequence.frameCounter = 8;
    sequence.state = kMapSeqComputerMoveWait;
}

// Answers 1 when a map weapon attack was set up and started here. For any other weapon it only
// turns the two squads to each other and answers 0, leaving the start of the battle to the caller.
int32_t AiStartActingUnitAttack(vela::mt::Coordinator* unit, int32_t moved, int32_t second) {
    MapWeaponAttack& attack = GetMapWeaponAttack();
    // Cleared before the weapon is known, so that an ordinary attack does not keep the kind of an
    // earlier map weapon.
    attack.kind = 0;
    const AiUnitPlan plan = ReadAiUnitPlan();
    WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    // A slot outside the table, such as the -1 that ClearAiUnitPlan leaves, gives a null weapon
    // instead of an index out of range.
    const WeaponRecord* weapon =
        table != nullptr && plan.weaponSlot >= 0 && plan.weaponSlot < kWeaponSlotCount ? table->weapons[plan.weaponSlot]
                                                                                       : nullptr;
    rask::mt::TagDun* tag = rask::mt::GetUnitOwningTag(unit);
    if (!IsMapWeapon(weapon)) {
        FaceEachOtherTags(tag, plan.target);
        return 0;
    }
    attack.targetX = plan.targetCellX;
    attack.targetY = plan.targetCellY;
    attack.attackerTag = tag;
    attack.attackerUnit = unit;
    attack.attackerState = rask::mt::TagDun::GetMapState(tag);
    attack.weaponTable = table;
    attack.weapon = weapon;
    attack.kind = weapon->mapWeaponKind;
    attack.weaponSlot = plan.weaponSlot;
    attack.direction = attack.initialDirection = static_cast<int16_t>(plan.direction);
    // Kind 2 is aimed at a cell, so its area is built from the target cell and the squad turns
    // that way. The other kinds build their area from the squad and the planned direction.
    if (attack.kind == 2) {
        PreviewPointArea(attack.targetX, attack.targetY, tag, plan.weaponSlot, 1);
        FaceTowardCell(attack.targetX, attack.targetY, tag, 0);
    } else {
        // The facing is one step on from the direction, wrapped to 0..3: direction 0 gives 1,
        // direction 3 gives 0.
        if (attack.kind == 4 && tag != nullptr) tag->State().facing = static_cast<uint8_t>((plan.direction + 1) & 3);
        BuildWeaponTargetArea(tag, plan.weaponSlot, plan.direction, 0, 0);
    }
    BattlePrepState& prep = GetBattlePrepState();
    // The reset covers all parts, so the attacker and weapon have to be set after it;
    // StartMapAttack then calculates from them.
    prep.Reset(kBattlePrepAllParts);
    prep.SetAttacker(tag, moved, second);
    prep.SelectWeapon(plan.weaponSlot);
    ClearTargetHighlights();
    UpdateUnitSelectableFlags();
    ClearTargetHighlights();
    StartMapAttack(0, nullptr);
    return 1;
}

// Calculates the battle first and only then chooses how to show it. The battle preparation, and
// for a map weapon the MapWeaponAttack record, must be filled beforehand. The overrides reach only
// an ordinary exchange.
void StartMapAttack(int32_t animation, const BattleOverrides* overrides) {
    MapSequenceContext& sequence = GetMapSequenceContext();
    ClearTargetHighlights();
    const bool mapWeapon = ArmMapWeaponAttack();
    if (mapWeapon) {
        // The targets must be built before the calculation that works through them.
        GetBattlePrepState().BuildMapWeaponTargets();
        GetBattlePrepState().ClearForecast();
        GetBattleCalc().CalculateMapWeaponBattle(nullptr, 1);
    } else {
        GetBattleCalc().ResolveExchange(overrides, 0, 1);
    }
    // The debug log counts the battles (tools/play-footprint.sh): who attacks and which display shows it.
    DebugTraceF("MAP BATTLE %s %s", sequence.actingSide == kActingPlayer ? "PLAYER" : "COMPUTER",
                mapWeapon ? "MAP WEAPON" : animation == 1 ? "ANIMATED" : "SIMPLIFIED");
    if (sequence.actingSide == kActingPlayer) {
        // Only animation 1 leads to the hand-over; any other value takes the simplified display.
        sequence.continueTo = animation == 1 ? kMapSeqBattleHandOver : kMapSeqEasyBattle;
        if (mapWeapon) {
            // A map weapon replaces the choice just made: the animation argument no longer counts,
            // only whether the weapon has a map animation of its own.
            sequence.continueTo = sequence.state =
                HasMapWeaponAnimation(GetMapWeaponAttack().weapon) ? kMapSeqMapWeapon : kMapSeqBattleHandOver;
            CreateEasyBattleState();
        } else if (sequence.continueTo == kMapSeqEasyBattle) {
            rask::mt::TagDun* attacker = nullptr;
            rask::mt::TagDun* defender = nullptr;
            GetBattlePair(attacker, defender);
            if (attacker != nullptr && defender != nullptr) {
                // Only the defender is turned here, towards the attacker's cell.
                FaceTowardCell(attacker->State().x, attacker->State().y, defender, 0);
            }
            // The display sets up its first record on creation, so it has to come after the
            // calculation that writes the records.
            CreateEasyBattleState();
        }
    } else {
        sequence.continueTo = animation == 1 ? kMapSeqComputerBattleHandOver : kMapSeqComputerEasyBattle;
        if (mapWeapon) {
            // This path returns before the battle-before event check, so the state set here is the
            // one that stands.
            sequence.continueTo = sequence.state = kMapSeqComputerMapWeapon;
            CreateEasyBattleState();
            return;
        }
        if (sequence.continueTo == kMapSeqComputerEasyBattle) CreateEasyBattleState();
    }
    // The check is armed before the event layer is asked whether it is busy, so that an event it
    // sets off is noticed. In that case the sequence goes to kMapSeqResume while continueTo keeps
    // the display state for afterwards.
    ArmEventCheck(kEventCheckBattleBefore, false);
    sequence.state = IsEventLayerBusy() ? kMapSeqResume : sequence.continueTo;
}
