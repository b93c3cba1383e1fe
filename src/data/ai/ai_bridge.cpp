/*
 * Runs the AI for one squad's unit step by step and copies what it decides into two static records
 * that outlast the calls. A think start points a shared view at the squad, notes the unit's cell
 * and hands the view to the AI; each later step returns a set of flags saying which parts of the
 * result object to copy and whether thinking has finished. The answer to an attack takes a
 * separate path with its own view and fills just the response fields of the decision. The turn
 * path goes through a replaceable table of calls, the response path does not.
 */
#include "data/ai/ai_bridge.h"

#include "ai/ai_facade.h"
#include "data/ai/ai_save_data_manager.h"
#include "data/ai/ai_services.h"
#include "data/ai/coordinator_for_ai.h"
#include "data/coordinator.h"
#include "data/roster/unit_servicer.h"
#include "data/roster/weapon_servicer.h"
#include "data/services/enemy_unit_list.h"
#include "data/squads/tag_dun.h"

#include <memory>

namespace mt {

namespace {

// The two shared views: the one the map's thinking uses and the one of responses. Made on first use.
std::unique_ptr<CoordinatorForAi> g_thinkView;
std::unique_ptr<CoordinatorForAi> g_responseView;

rask::mt::TagDun* SquadOf(const vela::mt::Coordinator* unit) { return unit != nullptr ? unit->owner : nullptr; }

// The attacker comes from the result itself; `unit`, the one being stepped, is needed just for its
// map cell when no move was decided.
void RecordAttack(vela::mt::Coordinator* unit, const AiResultHolder& result, uint32_t flags) {
    AiDecision& decision = GetAiDecision();
    decision.attackerSquad = SquadOf(result.unit);
    decision.attackerRobot = result.robot;
    decision.weaponSlotId = static_cast<int16_t>(vela::mt::WeaponServicer(result.unit).GetSlotId(result.weapon));
    decision.targetSquad = SquadOf(result.targetUnit);
    decision.targetRobot = result.targetRobot;
    decision.clearedOnAttack[0] = decision.clearedOnAttack[1] = nullptr;
    decision.decisionValue = result.decisionValue;
    decision.targetX = result.targetX;
    decision.targetY = result.targetY;
    decision.targetCellSet = 1;
    decision.storedDirection = result.storedDirection;

    // Stored for each recorded attack, so the facing of an earlier attack cannot linger when this
    // weapon's class gives none.
    uint8_t facing = 255;
    switch (GetAiWeaponClass(result.weapon)) {
        case 2: {
            // The unit will attack from the cell it moves to, so a move decided in the same step
            // replaces its present cell. With flags 12, move (5, 7) and target (5, 9), the
            // direction is taken from (5, 7).
            const bool moved = (flags & 8u) != 0 && result.moveX >= 0 && result.moveY >= 0;
            const int32_t fromX = moved ? result.moveX : vela::mt::GetMapCellX(unit);
            const int32_t fromY = moved ? result.moveY : vela::mt::GetMapCellY(unit);
            const uint8_t direction = GetDirectionBetweenCells(fromX, fromY, result.targetX, result.targetY);
            if (direction != 255) facing = direction;
            break;
        }
        case 4: facing = static_cast<uint8_t>(result.storedDirection); break;
        default: break;
    }
    GetAiBridgeState().facingResult = facing;
}

}  // namespace

// The attack and the response write different fields of this one record, so neither clears what
// the other left there.
AiDecision& GetAiDecision() {
    static AiDecision decision;
    return decision;
}

AiBridgeState& GetAiBridgeState() {
    static AiBridgeState state;
    return state;
}

namespace {

// The entries must stand in the order of AiTurnCalls' fields.
constexpr AiTurnCalls kAiItself = {AiBeginPhase, AiThinkUnit, AiStep, GetAiResultHolder, AiEndPhase};
const AiTurnCalls* g_aiTurnCalls = &kAiItself;

}  // namespace

// Keeps the pointer and not a copy, so the caller's table must live until it is replaced.
void SetAiTurnCalls(const AiTurnCalls* calls) { g_aiTurnCalls = calls != nullptr ? calls : &kAiItself; }

void AiStartThinkForSquad(rask::mt::TagDun* squad, int32_t side) {
    if (g_thinkView == nullptr) g_thinkView = std::make_unique<CoordinatorForAi>(squad);
    if (squad == nullptr) return;
    // Must come before SaveThinkStart, which reads the start cell from the unit's group record.
    rask::mt::SyncTagStatesToGroupRecords();
    g_thinkView->SetSquad(squad);
    vela::mt::Coordinator* unit = g_thinkView->GetUnit();
    if (unit == nullptr) return;
    GetAiBridgeState().startFlag = 0;
    SaveThinkStart(unit);
    // If the phase does not begin, the bridge state already holds this squad and its start cell,
    // although nothing is being thought.
    if (!g_aiTurnCalls->beginPhase(side)) return;
    g_aiTurnCalls->thinkUnit(g_thinkView.get(), IsExemptUnit(unit));
}

int32_t AiStepSquad(rask::mt::TagDun* squad) {
    vela::mt::Coordinator* unit = rask::mt::TagDun::GetSlot(squad, 0);
    if (unit == nullptr) return 1;
    const int32_t finished = AiStepUnit(unit);
    if (finished == 1) {
        // Read after AiStepUnit, since that call may have put the unit back on its start cell in
        // this very step.
        squad->SetMapXY(static_cast<int16_t>(vela::mt::GetMapCellX(unit)),
                        static_cast<int16_t>(vela::mt::GetMapCellY(unit)));
        // What the AI kept in the unit's group record this turn (think count, gate and engaged bits, acted mark)
        // goes back into the squad's mirror of it, which the next think start copies over the record.
        squad->LoadStateFromGroupRecord();
    }
    return finished;
}

// Of the step's flags, 2 means finished, 4 an attack and 8 a move, in any mix: 14 records both and
// returns 1, while 4 records the attack and returns 0.
int32_t AiStepUnit(vela::mt::Coordinator* unit) {
    if (unit == nullptr) return 1;
    const uint32_t flags = g_aiTurnCalls->step();
    AiResultHolder* result = g_aiTurnCalls->result();
    if ((flags & 4u) != 0 && result != nullptr) RecordAttack(unit, *result, flags);
    // A negative coordinate means no cell; the cast below would turn -1 into 255.
    if ((flags & 8u) != 0 && result != nullptr && result->moveX >= 0 && result->moveY >= 0) {
        AiBridgeState& bridge = GetAiBridgeState();
        bridge.moveX = static_cast<uint8_t>(result->moveX);
        bridge.moveY = static_cast<uint8_t>(result->moveY);
        bridge.moveDecided = 1;
        // The AI moved the unit while it weighed the move; it starts from where it stood.
        vela::mt::UnitServicer(unit).SetMapCell(bridge.startX, bridge.startY);
        AiMoveFollowUp(unit);
    }
    return (flags & 2u) != 0 ? 1 : 0;
}

void AiEndThink() { g_aiTurnCalls->endPhase(); }

void ClearAiResultsOfAiEnemies() {
    vela::mt::ListCoordIterator it(vela::mt::EnemyUnitList::Instance()->GetList());
    for (vela::mt::Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (vela::mt::IsAiControlledOnMap(unit)) vela::mt::UnitServicer(unit).ClearAiResult();
    }
}

// The AI is readied for the unit of `attacker` that holds `attackingRobot`, and the unit of
// `defender` is passed to it as the opponent. The response fields are reset first, so an early
// return or a failed preparation reads as no response, no target and value 0.
void AiChooseResponse(rask::mt::TagDun* defender, int32_t value, rask::mt::TagDun* attacker,
                      RobotObject* attackingRobot) {
    AiDecision& decision = GetAiDecision();
    decision.responseCode = kAiResponseNone;
    decision.responseTarget = nullptr;
    decision.responseValue = 0;
    if (defender == nullptr || attacker == nullptr) return;

    vela::mt::Coordinator* opponent = defender->Unit();
    vela::mt::Coordinator* responder = attacker->FindUnitByRobotObject(attackingRobot);
    AiResponse* response = nullptr;
    if (AiPrepareResponse(responder, 0) && (response = GetAiResponse()) != nullptr) {
        const int32_t kind = response->Decide(opponent, value, responder, attackingRobot);
        int16_t code = kAiResponseNoWeapon;
        if (kind == 64) {
            const WeaponRecord* weapon = response->ChooseWeapon();
            if (weapon != nullptr) code = static_cast<int16_t>(vela::mt::WeaponServicer(responder).GetSlotId(weapon));
        }
        vela::mt::Coordinator* target = response->ChooseTarget();
        // Kind 64 with a weapon in slot 3 gives 3, and without a weapon -1. Kind 128 gives -2,
        // kind 256 gives -3, and any other kind keeps the -1 set above.
        decision.responseCode = kind == 128 ? kAiResponseKind128 : kind == 256 ? kAiResponseNone : code;
        decision.responseTarget = SquadOf(target);
        CAiSrcDataManager* source = CAiSrcDataManager::Instance();
        decision.responseValue = source != nullptr ? source->GetResponseValue() : 0;
    }
    // Also runs when the preparation failed, but not after the return for a missing squad.
    ResetAiResultHolders();
}

// Works in a fixed order: view, group records, unit state, think data, and only then the response
// set-up and its evaluation. A false return can therefore come after the view and the unit state
// have already changed.
bool AiPrepareResponse(vela::mt::Coordinator* unit, int32_t /*value*/) {
    if (unit == nullptr) return false;
    if (g_responseView == nullptr) g_responseView = std::make_unique<CoordinatorForAi>(unit->owner);
    g_responseView->SetFromUnit(unit);
    rask::mt::SyncTagStatesToGroupRecords();
    ResetAiUnitState();
    CAiSrcDataManager* source = CAiSrcDataManager::Instance();
    if (source == nullptr || !HaveAiResponseObjects()) return false;
    const RobotGroupRecord* record = unit->GetGroupRecord();
    if (!source->LoadThinkData(record != nullptr ? record->thinkId : -1)) return false;
    InitAiResponse(unit);
    return EvaluateAiBattleResult(unit) != 0;
}

void AiResetResponseState() { ResetAiResultHolders(); }

// moveX and moveY keep their old values, so they count only while moveDecided is 1. Without a
// group record the start cell becomes (0, 0).
void SaveThinkStart(vela::mt::Coordinator* unit) {
    if (unit == nullptr) return;
    AiBridgeState& bridge = GetAiBridgeState();
    bridge.squad = unit->owner;
    const RobotGroupRecord* record = unit->GetGroupRecord();
    bridge.startX = record != nullptr ? static_cast<uint8_t>(record->cellX) : 0;
    bridge.startY = record != nullptr ? static_cast<uint8_t>(record->cellY) : 0;
    bridge.moveDecided = 0;
    bridge.moveCompanion = 0;
    bridge.startByte = 0;
    bridge.startValues[0] = bridge.startValues[1] = 0;
}

void UpdateAiSaveData(vela::mt::Coordinator* unit) { UpdateAiSaveDataOf(unit); }

void SetAiEngaged(vela::mt::Coordinator* unit) {
    if (unit != nullptr) GetCAiSaveDataManager()->SetEngaged(unit);
}

}  // namespace mt
