// The map sequence's states. Paired states share their code: the first of a pair serves the player phase, the
// second the computer phases.
#include "map/sequence/map_sequence.h"

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "app/settings/map_services.h"
#include "base/main_sequence_state.h"
#include "battle/calc/battle_calc.h"
#include "battle/prep/battle_prep.h"
#include "ui/providers/battle_prepare_window.h"
#include "map/providers/easy_battle.h"
#include "data/ai/ai_bridge.h"
#include "data/progress_display.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "data/lists/unit_list_mng.h"
#include "data/tag_crew.h"
#include "data/windows/weapon_evaluation.h"
#include "map/command_targets.h"
#include "map/geometry/map_geometry.h"
#include "map/geometry/squad_marks.h"
#include "map/map_camera.h"
#include "draw2d/providers/map_loop.h"
#include "rules/providers/map_phase.h"
#include "map/map_phase_context.h"
#include "map/map_weapon_attack.h"
#include "map/movement_layer.h"
#include "map/sequence/computer_turns.h"
#include "map/sequence/map_effect_layer.h"
#include "data/providers/unit_map_effects.h"
#include "rules/providers/unit_selectable_flags.h"
#include "rules/squads/squad_phases.h"
#include "data/event_manager.h"
#include "script/map_event_services.h"
#include "map/providers/motion_execution.h"
#include "map/providers/script_bgm.h"
#include "map/providers/unit_work.h"
#include "map/providers/shot_down_sequence.h"
#include "ui/dialogs/notice_sequences.h"
#include "ui/task_manager.h"

namespace {

// The post-battle focus: its last step, its delay, the lookup kind and key of its cell.
constexpr int32_t kFocusEnd = 6;
constexpr int16_t kFocusDelay = 16;
constexpr int32_t kFocusLookupKind = 2;
constexpr uint32_t kFocusLookupKey = 0xC8F0031Au;
constexpr int32_t kFocusScrollSpeed = 3;


MapSequenceContext& SequenceState() { return GetMapSequenceContext(); }

// Leaves continueTo as it was, so a state set earlier survives a chain of steps such as flag
// refresh, motion scan and wait, and AwaitMotions can still return to it.
void GoToState(int32_t state) { SequenceState().state = state; }
void GoToState(int32_t state, int32_t continueTo) {
    SequenceState().state = state;
    SequenceState().continueTo = continueTo;
}

// The camera centres on a squad's cell.
void CentreOn(const rask::mt::TagDun* tag, int32_t exact) {
    if (tag != nullptr) RequestMapCameraMove(tag->State().x, tag->State().y, exact, 2);
}

void StartBanner(int id) { SequenceState().bannerEffect = GetMapEffectLayer().start(id, 0, 0, 0, false); }

// One frame of a banner; true while it still plays.
bool BannerPlaying() {
    const MapEffectLayer& effects = GetMapEffectLayer();
    // The step is set again each frame, so pressing or releasing turbo in the middle of a banner
    // takes effect at once: 3 while held, else 1.
    effects.setFrameStep(SequenceState().bannerEffect, GetInputManager().IsHeld(kActionTurbo) ? 3 : 1);
    return effects.inUse(SequenceState().bannerEffect) != 0;
}

// The phase of the acting side ends, `side` acts next and its phase starts.
void ChangePhase(uint8_t side) {
    // The old side has to be ended before actingSide is overwritten, since the field is the one
    // record here of whose phase is closing. Callers that jump phases must therefore have
    // actingSide right beforehand.
    EndPhaseForSide(SequenceState().actingSide);
    SequenceState().actingSide = side;
    StartPhaseForSide(side);
}

bool AnyComputerControlledFriendly() {
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if (IsComputerSquadOfSides(tag, kAllySideMask)) return true;
    }
    return false;
}

// The first squad of side 0 in the list of squads in play.
rask::mt::TagDun* FirstPlayerTag() {
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if (tag->State().side == 0) return tag;
    }
    return nullptr;
}

void PlayerPhaseStart() {
    RequestScriptBgm(-1, -1, 0);
    ResetUITasks();
    // The player phase is started before its banner. The computer phases differ: theirs starts in
    // kMapSeqComputerPhaseStart, after the phase-start motions.
    PhaseStart(kActingPlayer);
    UpdateUnitSelectableFlags();
    SetMapCursorVisible(false);
    StartBanner(kEffectPlayerBanner);
    GoToState(kMapSeqPlayerBanner);
}

void EnemyPhaseStart() {
    RequestScriptBgm(-1, -1, 0);
    ResetUITasks();
    SetMapCursorVisible(false);
    SetAllUnitsActionEnded(1);
    StartBanner(kEffectEnemyBanner);
    GoToState(kMapSeqEnemyBanner);
}

// kMapSeqNextUnit without a squad left.
void EndComputerPhase() {
    // Order of a turn: player 0, ally 1, enemy 2. The turn counters advance after the enemy phase
    // alone, so running out of ally squads leads to the enemy phase within the same turn.
    if (SequenceState().actingSide == kActingEnemy) {
        AdvanceTurnCounters();
        ChangePhase(kActingPlayer);
        GoToState(kMapSeqPlayerPhaseStart);
    } else {
        ChangePhase(kActingEnemy);
        GoToState(kMapSeqEnemyPhaseStart);
    }
}

void NextUnit() {
    MapSequenceContext& sequence = SequenceState();
    // The picker is asked afresh for each action and nothing here remembers who has acted, so the
    // phase ends as soon as it returns null.
    rask::mt::TagDun* tag = PickNextActingUnit();
    if (tag == nullptr) {
        EndComputerPhase();
        return;
    }
    // StartThinking lets the counter run below zero: from 8, eight calls see 7 down to 0 and
    // return, and the ninth sees -1 and starts the thinking.
    sequence.frameCounter = 8;
    sequence.actingTag = tag;
    sequence.actingUnit = tag->Unit();
    sequence.actingMapState = rask::mt::TagDun::GetMapState(tag);
    CentreOn(tag, 0);
    GoToState(kMapSeqComputerThink);
}

void StartThinking() {
    MapSequenceContext& sequence = SequenceState();
    // The cursor shows as soon as the camera has arrived, which can be before the countdown ends;
    // it is shown in any case once the thinking starts.
    if (!IsMapCameraRequestPending()) SetMapCursorVisible(true);
    if (--sequence.frameCounter >= 0) return;
    sequence.frameCounter = 0;
    // Must come before the thinking starts, or AwaitPlan could read the previous squad's decisions
    // as this squad's.
    ClearAiUnitPlan();
    mt::AiStartThinkForSquad(sequence.actingTag, 0);
    SetMapCursorVisible(true);
    GoToState(kMapSeqComputerPlan);
}

// Sets the plan's target as the target and centres on it (kMapSeqLineStart); without one the action ends
// (kMapSeqComputerActionEnd).
void GoToTargetOrEnd(const AiUnitPlan& plan, int32_t frames) {
    MapSequenceContext& sequence = SequenceState();
    // An attack may be decided without a target. The action then closes through the usual end
    // states, so the AI's thinking is still ended and the action-end events still run.
    if (plan.target == nullptr) {
        sequence.frameCounter = 8;
        GoToState(kMapSeqComputerActionEnd);
        return;
    }
    sequence.targetUnit = plan.target;
    sequence.targetMapState = rask::mt::TagDun::GetMapState(plan.target);
    sequence.frameCounter = frames;
    CentreOn(plan.target, 0);
    GoToState(kMapSeqLineStart);
}

void AwaitPlan() {
    MapSequenceContext& sequence = SequenceState();
    // Zero means the AI is still thinking; this state repeats, one step per frame, until it
    // reports otherwise.
    if (mt::AiStepSquad(sequence.actingTag) == 0) return;
    const AiUnitPlan plan = ReadAiUnitPlan();
    // The move is tested first because a plan can hold both: the attack part is then left alone
    // here and picked up by AwaitMove once the squad has arrived.
    if (plan.moveDecided) {
        ShowStoredMoveRange();
        sequence.moveDestination = {plan.destinationX, plan.destinationY};
        sequence.frameCounter = 8;
        GoToState(kMapSeqComputerMove);
    } else if (plan.attackDecided) {
        // A result of 1 means a map-weapon attack has begun and has already set the state, so
        // nothing may overwrite it here. Otherwise the attack goes by the line markers and the
        // defence window.
        if (AiStartActingUnitAttack(sequence.actingUnit, 0, 0) == 1) return;
        GoToTargetOrEnd(plan, 8);
    } else {
        sequence.frameCounter = 2;
        GoToState(kMapSeqComputerActionEnd);
    }
}

void AwaitMove() {
    MapSequenceContext& sequence = SequenceState();
    // A pending action on the acting squad means that its move is still being carried out; the
    // camera request is waited for after that, and the countdown runs last.
    if (sequence.actingMapState != nullptr && sequence.actingMapState->pendingAction != 0) return;
    if (IsMapCameraRequestPending()) return;
    if (--sequence.frameCounter > 0) return;
    sequence.frameCounter = 0;
    EndMove(sequence.actingTag);
    // The plan is read again after the move because AwaitPlan kept just the destination; the
    // second argument of the attack start, 1 here and 0 there, tells that the squad has moved.
    const AiUnitPlan plan = ReadAiUnitPlan();
    if (!plan.attackDecided) {
        sequence.frameCounter = 8;
        GoToState(kMapSeqComputerActionEnd);
    } else if (AiStartActingUnitAttack(sequence.actingUnit, 1, 0) != 1) {
        GoToTargetOrEnd(plan, 4);
    }
    // Reached on all three outcomes, also when a map-weapon attack has taken over the state, so no
    // highlight of the move stays on the map.
    ClearTargetHighlights();
}

void LineStart() {
    MapSequenceContext& sequence = SequenceState();
    if (--sequence.frameCounter >= 0) return;
    // Back to 0 so that, if the camera is still moving, the next frame counts to -1 and passes
    // again; from then on the camera alone is waited for.
    sequence.frameCounter = 0;
    if (IsMapCameraRequestPending()) return;
    sequence.frameCounter = 8;
    sequence.lineProgress = 0.0f;
    // -1 marks that no marker has been placed yet, which lets the first call of PlaceLineMarker
    // through without a wait.
    sequence.firstLineEffect = -1;
    GoToState(kMapSeqLineMarkers);
}

void PlaceLineMarker() {
    MapSequenceContext& sequence = SequenceState();
    const MapEffectLayer& effects = GetMapEffectLayer();
    // The first marker goes out at once, then the others wait until its state reads 1. After that
    // one marker is placed per frame for as long as it stays so.
    if (sequence.firstLineEffect != -1 && effects.state(sequence.firstLineEffect) != 1) return;
    float ax = 0, ah = 0, az = 0, bx = 0, bh = 0, bz = 0;
    GetMapCellWorldPosition(sequence.actingMapState->x, sequence.actingMapState->y, ax, ah, az);
    GetMapCellWorldPosition(sequence.targetMapState->x, sequence.targetMapState->y, bx, bh, bz);
    // The factor is 1/16, so the 17 markers span both ends: progress 0 lies on the acting squad's
    // cell, 8 gives 0.5 and the midpoint, and 16 gives 1, the target's cell.
    const float t = sequence.lineProgress * 0.0625f;
    const int slot = effects.start(kEffectLineMarker, ax + (bx - ax) * t, ah + (bh - ah) * t, az + (bz - az) * t, true);
    // Markers follow each other closely, so their own sound cues are silenced; a failed start has
    // no slot to mute.
    if (slot >= 0) effects.muteSound(slot);
    if (sequence.firstLineEffect == -1) sequence.firstLineEffect = slot;
    // Progress counts attempts, not successes: a marker that could not start leaves a gap in the
    // line but cannot hold up the sequence.
    sequence.lineProgress += 1.0f;
    if (sequence.lineProgress >= static_cast<float>(kLineMarkerCount)) GoToState(kMapSeqDefenceWindowOpen);
}

void OpenDefenceWindow() {
    MapSequenceContext& sequence = SequenceState();
    // The window opens after the last marker has finished playing. On a rebuild no markers are
    // placed again, so the wait is normally over at once.
    if (GetMapEffectLayer().countPlaying(kEffectLineMarker) != 0) return;
    const AiUnitPlan plan = ReadAiUnitPlan();
    WeaponEvaluationRow row{};
    // The weapon is evaluated at this point and not taken from the plan, which supplies just the
    // slot and whether the squad moved; on a rebuild the row is computed anew.
    FindBestWeaponTarget(sequence.actingTag, plan.weaponSlot, sequence.targetUnit, 0, plan.moveDecided ? 1 : 0, row);
    BattlePrepareParams params;
    params.swapped = IsBattlePairSwapped(sequence.actingTag, sequence.targetUnit) ? 1 : 0;
    params.attacker = sequence.actingTag;
    params.target = sequence.targetUnit;
    params.weaponSlot = plan.weaponSlot;
    params.rowValue = row.score;
    params.rowData = row.slot;
    // Inverted: a zero flag byte asks for the simplified display.
    params.easyDisplay = GetGameStateFlagByteB() == 0 ? 1 : 0;
    params.planValue = plan.value;
    OpenBattlePrepareForAttack(params);
    // Clears the request once the window is open. Left at 1, RunDefenceWindow would close and
    // reopen the window over and over.
    sequence.rebuildDefenceWindow = 0;
    GoToState(kMapSeqDefenceWindow);
}

void RunDefenceWindow() {
    if (SequenceState().rebuildDefenceWindow == 1) {
        CloseGlobalWindowList();
        GoToState(kMapSeqDefenceWindowOpen);
        return;
    }
    // Closing the windows does not change the state here; the state to follow is set elsewhere, by
    // whatever the window's decision starts.
    if (UpdateBattlePrepareWindows() != 0) CloseGlobalWindowList();
}

void RunResults(int32_t withDefeats, int32_t without) {
    // The results go in before the shot-down units are collected, so that the count includes the
    // units this battle brought down. With a count of zero the defeat sequence is skipped.
    GetBattleCalc().ApplyResults();
    ArmEventCheck(kEventCheckBattleAfter, false);
    if (CollectShotDownUnits(nullptr) > 0) {
        StartShotDownSequence();
        GoToState(withDefeats);
    } else {
        GoToState(without);
    }
}

// kMapSeqResultPages and kMapSeqComputerResultPages after their first part: the result pages, then the focus is
// prepared.
void ResultPages(int32_t next) {
    MapSequenceContext& sequence = SequenceState();
    // Drawn on each frame that this state runs, including the one on which the pages report their
    // end.
    DrawBattleResultNotices();
    if (StepBattleResultNotices() != 1) return;
    // The focus is set up as already ended, so StepFocus returns true on its first call unless a
    // cell is found below.
    sequence.focusStep = kFocusEnd;
    sequence.focusDelay = 0;
    if (GetBattleCalc().HasSkillProgramDrops()) {
        int32_t x = 0, y = 0, found = 0, flag = 0;
        FindScriptUnitCell(kFocusLookupKind, kFocusLookupKey, x, y, found, flag);
        // A lookup that finds nothing leaves no cell to visit: the focus ends at once.
        if (found != 0) {
            sequence.focusCell = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
            int32_t cx = 0, cy = 0;
            // The cursor's cell is remembered so that the focus can scroll back to it after the
            // effect.
            GetMapCursorCell(cx, cy);
            sequence.savedCursorCell = {static_cast<int16_t>(cx), static_cast<int16_t>(cy)};
            sequence.focusStep = 0;
            sequence.focusDelay = kFocusDelay;
        }
    }
    GoToState(next);
}

// One frame of the post-battle focus; true once it has ended.
bool StepFocus() {
    MapSequenceContext& sequence = SequenceState();
    // The delay holds back whichever step comes next: with 16, sixteen calls return false and the
    // seventeenth runs the step. It is used before the first scroll and again after the effect.
    if (sequence.focusDelay > 0) {
        --sequence.focusDelay;
        return false;
    }
    // Steps 0, 2 and 4 start something (scroll there, effect, scroll back), and 1, 3 and 5 wait
    // for it to finish. Starting and waiting never share a frame.
    switch (sequence.focusStep) {
    case 0:
        ScrollMapCameraTo(sequence.focusCell.x, sequence.focusCell.y, kFocusScrollSpeed, 0);
        sequence.focusStep = 1;
        return false;
    case 1:
        if (!IsMapCameraScrolling()) sequence.focusStep = 2;
        return false;
    case 2:
        WatchMapEffect(StartMapEffectAtCell(kEffectFocus, sequence.focusCell.x, sequence.focusCell.y, 0));
        sequence.focusStep = 3;
        return false;
    case 3:
        if (IsWatchedMapEffectPlaying()) return false;
        sequence.focusDelay = kFocusDelay;
        sequence.focusStep = 4;
        return false;
    case 4:
        ScrollMapCameraTo(sequence.savedCursorCell.x, sequence.savedCursorCell.y, kFocusScrollSpeed, 0);
        sequence.focusStep = 5;
        return false;
    case 5:
        if (!IsMapCameraScrolling()) sequence.focusStep = kFocusEnd;
        return false;
    default:
        return true;
    }
}

// The motion scans of the player's and of the computer's side: the motions of the kind start, then the side's wait.
void StartMotions(int32_t kind, bool player) {
    StartMotionExecution(kind);
    GoToState(player ? kMapSeqAwaitMotions : kMapSeqComputerAwaitMotions);
}

// kMapSeqAwaitMotions and kMapSeqComputerAwaitMotions: wait for the motions; a scan that started one arms the
// action-end check and scans again.
void AwaitMotions(int32_t rescan) {
    MapSequenceContext& sequence = SequenceState();
    if (PollMotionExecution()) return;
    // A motion may have changed the situation, so flags are refreshed and the units scanned again
    // until a scan starts nothing. Rescans use the after-command kind, even when the first scan
    // was for the phase start.
    if (WasMotionRegistered()) {
        ArmEventCheck(kEventCheckActionEnd, false);
        GoToState(rescan);
        return;
    }
    // Serves the states that count down, such as kMapSeqNextUnitDelay after a computer action; the
    // player's follow-up states do not need it.
    sequence.frameCounter = 8;
    GoToState(sequence.continueTo);
}

bool AnyListedUnitInPreparedBattle(CoordinatorListMng& units) {
    units.SetCursor(-1);
    while (vela::mt::Coordinator* unit = units.Next()) {
        if (GetBattlePrepState().TakesPart(unit)) return true;
    }
    return false;
}

void CountDownThen(int32_t next) {
    // Unlike StartThinking this moves on at zero: from 8, seven calls see 7 down to 1 and return,
    // and the eighth goes to the next state. A counter already at 0 passes at once.
    if (--SequenceState().frameCounter > 0) return;
    SequenceState().frameCounter = 0;
    GoToState(next);
}

}  // namespace

int32_t GetMapSequenceState() { return GetMapSequenceContext().state; }

bool IsMapDefeatSequenceRunning() {
    const int32_t state = GetMapSequenceState();
    return state == kMapSeqShotDown || state == kMapSeqComputerShotDown;
}

uint8_t GetMapPhaseValue() {
    const uint8_t side = GetMapSequenceContext().actingSide;
    // Sides above the enemy's are reported as the enemy phase, so callers see just 0, 1 or 2.
    return side > kActingEnemy ? kActingEnemy : side;
}

int SetMapSequenceState(int state, int continueTo) {
    MapSequenceContext& sequence = GetMapSequenceContext();
    sequence.state = state;
    // The sentinel lets a caller change the state and keep the return point that an earlier step
    // has stored.
    if (continueTo != kMapSeqKeepContinue) sequence.continueTo = continueTo;
    return 0;
}

void MapSequence() {
    MapSequenceContext& sequence = SequenceState();
    switch (sequence.state) {
    case kMapSeqStageStart:
        GetGameProgress().stageTurn = 0;
        sequence.actingSide = kActingPlayer;
        PhaseStart(kActingPlayer);
        UpdateUnitSelectableFlags();
        ResetComboCount();
        ArmEventCheck(kEventCheckMapStart, false);
        // The motion states return to the second state: phase-start motions, wait, any rescans,
        // then the camera centres on the player's squad.
        GoToState(kMapSeqPhaseStartMotions, kMapSeqCentreOnPlayer);
        break;
    case kMapSeqPhaseStartMotions:
    case kMapSeqAllyPhaseMotions:
        StartMotions(kMotionExecutionPhaseStart, sequence.state == kMapSeqPhaseStartMotions);
        break;
    case kMapSeqCentreOnPlayer:
        ResetUITasks();
        sequence.frameCounter = 8;
        // Without a squad of side 0 in play the camera stays where it is and the player still gets
        // control.
        if (rask::mt::TagDun* tag = FirstPlayerTag(); tag != nullptr) CentreOn(tag, 1);
        GoToState(kMapSeqPlayerControlEntry);
        break;
    case kMapSeqPlayerPhaseStart: PlayerPhaseStart(); break;
    case kMapSeqPlayerBanner:
        if (BannerPlaying()) break;
        ArmEventCheck(kEventCheckPlayerPhaseStart, false);
        IsEventLayerBusy();
        GoToState(kMapSeqPhaseStartMotions, kMapSeqCentreOnPlayer);
        break;
    case kMapSeqPlayerControlEntry:
        ResetUITasks();
        SetMapCursorVisible(true);
        GoToState(kMapSeqPlayerControl);
        break;
    case kMapSeqPlayerControl: UpdateMapTasks(); break;
    case kMapSeqResume: GoToState(sequence.continueTo); break;
    case kMapSeqBattleHandOver:
    case kMapSeqComputerBattleHandOver:
        HideMapView();
        WriteMainSequenceState(kSeqBattleAnimRequest);
        RequestBattleBgm();
        // The state chosen here is the one found when the map loop runs again after the battle
        // animation. On the player's side a map-weapon attack still passes through the simplified
        // display before its results.
        if (sequence.state == kMapSeqComputerBattleHandOver) {
            GoToState(kMapSeqComputerResults);
        } else {
            GoToState(GetMapWeaponAttack().kind != 0 ? kMapSeqEasyBattle : kMapSeqResults);
        }
        break;
    case kMapSeqEasyBattle:
    case kMapSeqComputerEasyBattle:
        if (UpdateEasyBattle() != 1) break;
        EndEasyBattle();
        // AwaitMove waits for a pending action to clear, so one left over from the display could
        // stall a later computer move.
        for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) tag->State().pendingAction = 0;
        GoToState(sequence.state == kMapSeqEasyBattle ? kMapSeqResults : kMapSeqComputerResults);
        break;
    case kMapSeqMapWeapon:
    case kMapSeqComputerMapWeapon:
        if (MapWeaponSequence() != 0) break;
        // After the map weapon's own sequence the battle goes through the simplified display,
        // which in turn leads to the results.
        GoToState(sequence.state == kMapSeqMapWeapon ? kMapSeqEasyBattle : kMapSeqComputerEasyBattle);
        break;
    case kMapSeqResults: RunResults(kMapSeqShotDown, kMapSeqResultWindows); break;
    case kMapSeqComputerResults: RunResults(kMapSeqComputerShotDown, kMapSeqComputerResultWindows); break;
    case kMapSeqShotDown:
    case kMapSeqComputerShotDown:
        if (StepShotDownSequence() != 0) break;
        GoToState(sequence.state == kMapSeqShotDown ? kMapSeqResultWindows : kMapSeqComputerResultWindows);
        break;
    case kMapSeqAfterCommand:
        OpenBattleResultNotices();
        GoToState(kMapSeqResultPages);
        break;
    case kMapSeqResultWindows:
        OpenBattleResultNotices();
        // The target gets its command menu and control returns to the player at once; the result
        // pages are not stepped on this path.
        if (CanTargetActAutomatically()) {
            OpenTargetCommandMenu();
            GoToState(kMapSeqPlayerControl);
        } else {
            GoToState(kMapSeqResultPages);
        }
        break;
    case kMapSeqComputerResultWindows:
        OpenBattleResultNotices();
        GoToState(kMapSeqComputerResultPages);
        break;
    case kMapSeqResultPages: ResultPages(kMapSeqResultFocus); break;
    case kMapSeqComputerResultPages:
        // Computer map-weapon attacks skip both the pages and the focus. The counter is needed
        // because the action-end state counts down.
        if (GetMapWeaponAttack().kind != 0) {
            sequence.frameCounter = 8;
            GoToState(kMapSeqComputerActionEnd);
            break;
        }
        ResultPages(kMapSeqComputerResultFocus);
        break;
    case kMapSeqResultFocus:
        if (StepFocus()) GoToState(kMapSeqPlayerActionEnd);
        break;
    case kMapSeqComputerResultFocus:
        if (!StepFocus()) break;
        sequence.frameCounter = 8;
        GoToState(kMapSeqComputerActionEnd);
        break;
    case kMapSeqPlayerActionEnd:
        // The squad whose action ended is the one the action-end events ask about.
        SetActionEndTag(EndTargetTurnUI());
        ArmEventCheck(kEventCheckActionEnd, false);
        // The player's action ends by refreshing flags and scanning for motions, and returns to
        // the control entry after a scan that starts none.
        GoToState(kMapSeqRefreshFlags, kMapSeqPlayerControlEntry);
        break;
    case kMapSeqRefreshFlags:
    case kMapSeqComputerRefreshFlags:
        rask::mt::RefreshTagsGroupFlags();
        UpdateUnitSelectableFlags();
        if (sequence.state == kMapSeqComputerRefreshFlags) sequence.frameCounter = 8;
        GoToState(sequence.state == kMapSeqRefreshFlags ? kMapSeqMotionScan : kMapSeqComputerMotionScan);
        break;
    case kMapSeqMotionScan:
    case kMapSeqComputerMotionScan:
        StartMotions(kMotionExecutionAfterCommand, sequence.state == kMapSeqMotionScan);
        break;
    case kMapSeqAwaitMotions: AwaitMotions(kMapSeqRefreshFlags); break;
    case kMapSeqComputerAwaitMotions: AwaitMotions(kMapSeqComputerRefreshFlags); break;
    case kMapSeqEnemyPhaseStart: EnemyPhaseStart(); break;
    case kMapSeqEnemyBanner:
        if (BannerPlaying()) break;
        ArmEventCheck(kEventCheckEnemyPhaseStart, false);
        // Asked right after arming, this tells whether the phase-start check has given the event
        // layer work. If so, the AI results are cleared here and the preparation state is passed
        // over; both ways go on to the motions.
        if (IsEventLayerBusy()) {
            mt::ClearAiResultsOfAiEnemies();
            GoToState(kMapSeqAllyPhaseMotions, kMapSeqComputerPhaseStart);
        } else {
            GoToState(kMapSeqEnemyPreparation);
        }
        break;
    case kMapSeqEnemyPreparation:
        // While a BGM request is still served the preparation is left out for this phase.
        if (IsBgmRequestDone() == 0) mt::ClearAiResultsOfAiEnemies();
        GoToState(kMapSeqAllyPhaseMotions, kMapSeqComputerPhaseStart);
        break;
    case kMapSeqComputerPhaseStart:
        // Shared by the ally and enemy phases, hence the acting side and not a constant.
        PhaseStart(sequence.actingSide);
        UpdateUnitSelectableFlags();
        GoToState(kMapSeqNextUnit);
        break;
    case kMapSeqNextUnit: NextUnit(); break;
    case kMapSeqComputerThink: StartThinking(); break;
    case kMapSeqComputerPlan: AwaitPlan(); break;
    case kMapSeqNextUnitDelay: CountDownThen(kMapSeqNextUnit); break;
    case kMapSeqComputerMove: AiMoveActingUnit(); break;
    case kMapSeqComputerMoveWait: AwaitMove(); break;
    case kMapSeqLineStart: LineStart(); break;
    case kMapSeqLineMarkers: PlaceLineMarker(); break;
    case kMapSeqDefenceWindowOpen: OpenDefenceWindow(); break;
    case kMapSeqDefenceWindow: RunDefenceWindow(); break;
    case kMapSeqComputerActionEnd:
        if (--sequence.frameCounter > 0) break;
        sequence.frameCounter = 0;
        // The thinking is ended before the action-end check is armed, so that the AI is done with
        // the squad when events ask about it.
        mt::AiEndThink();
        GoToState(kMapSeqComputerActionEndCheck);
        break;
    case kMapSeqComputerActionEndCheck:
        UpdateTagActionBits(sequence.actingTag);
        SetActionEndTag(sequence.actingTag);
        ArmEventCheck(kEventCheckActionEnd, false);
        // From here the path is refresh, scan, wait, then the delay and the next pick; actingTag
        // stays the finished squad until NextUnit replaces it.
        GoToState(kMapSeqComputerRefreshFlags, kMapSeqNextUnitDelay);
        break;
    default: break;  // the numbers without a name do nothing
    }
}

void EndPlayerPhase() {
    // The ally phase is entered when a computer-controlled squad of sides 0 to 3 is in play,
    // whether or not it has actions left; otherwise the turn goes straight to the enemy.
    if (AnyComputerControlledFriendly()) {
        ResetUITasks();
        ChangePhase(kActingAlly);
        GoToState(kMapSeqAllyPhaseMotions, kMapSeqComputerPhaseStart);
    } else {
        ChangePhase(kActingEnemy);
        GoToState(kMapSeqEnemyPhaseStart);
    }
}

void EnterNextTurn() {
    // Same order as in EndComputerPhase: the counters advance first, so the player's phase starts
    // with the new turn already counted.
    AdvanceTurnCounters();
    ChangePhase(kActingPlayer);
    GoToState(kMapSeqPlayerPhaseStart);
}

void EnterAllyPhase() {
    // Does not test for ally squads as EndPlayerPhase does. With none able to act, NextUnit finds
    // no squad and moves on to the enemy phase.
    ChangePhase(kActingAlly);
    GoToState(kMapSeqAllyPhaseMotions, kMapSeqComputerPhaseStart);
}

void EnterEnemyPhase() {
    ChangePhase(kActingEnemy);
    GoToState(kMapSeqEnemyPhaseStart);
}

void RequestDefenceWindowRebuild() {
    if (SequenceState().state != kMapSeqMotionScan) return;
    CoordinatorListMng units;
    if (CollectAutoMotionUnits(units) == 0) return;
    if (AnyListedUnitInPreparedBattle(units)) SequenceState().rebuildDefenceWindow = 1;
}

void ClearTargetHighlights() {
    GetMapAreaHighlight(kRangeHighlight).Clear();
    GetMapAreaHighlight(kTargetOutlineHighlight).Clear();
}

int32_t GetUnitMoveSpeed() {
    static constexpr int32_t kSpeeds[3] = {16, 32, 64};
    const uint8_t option = GetUnitMoveSpeedOption();
    // Values outside the table fall back to the slowest speed: option 1 gives 32, while option 3
    // or more gives 16.
    return kSpeeds[option < 3 ? option : 0];
}
