/*
 * Plays out what happens to the shot-down units after a battle, one unit at a time, as a state
 * machine that its caller steps until it returns 0. StartShotDownSequence builds the entries and
 * each step runs at most one state, so effects, animations, messages and camera moves are started
 * in one state and waited for in a later one. An entry survives with a repair, hands over to
 * another robot, or is destroyed and possibly replaced. Except after a survival, the squad's
 * remaining units are then tested against their cell. The replacement placement and its step
 * counter live outside the sequence object.
 */
#include "map/providers/shot_down_sequence.h"

#include <array>
#include <memory>
#include <vector>

#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/group_record.h"
#include "data/records/pilot_data.h"
#include "data/records/robot_data.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "data/squads/tag_slots.h"
#include "map/map_camera.h"
#include "map/unit_relation.h"
#include "rules/forms/form_changes.h"
#include "rules/robots/unit_links.h"
#include "rules/squad_queries.h"
#include "rules/unit_container.h"
#include "script/battleev/battle_event_context.h"
#include "script/dead_message.h"
#include "script/enemy_placement.h"
#include "script/entry/appear_queue.h"
#include "script/entry/squad_placement.h"
#include "data/event_manager.h"
#include "data/lua/event_skip.h"
#include "script/map_action_job.h"
#include "data/providers/placement_search.h"
#include "script/script_camera.h"
#include "script/script_music.h"
#include "data/stage_rules.h"
#include "script/tagops/script_effects.h"
#include "script/unit_effects.h"
#include "script/view/event_view_state.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

// While this stage rule is on, LookupReplacementRobot gives -1 for every robot, so no entry gets a
// replacement.
constexpr int32_t kStageRuleNoReplacement = 4;
constexpr int32_t kSurviveHp = 10;
constexpr const char* kSurviveCaption = "サバイバビリティ";
constexpr int32_t kFocusSpeedIndex = 3;
// Counted in Step calls: with 20 set, the next 20 calls only count down and the 21st runs the
// state.
constexpr int32_t kFocusFrames = 20;
constexpr int32_t kSettleFrames = 30;
constexpr int32_t kEffectShotDown = 1;
constexpr int32_t kEffectChange = 9;
constexpr int32_t kAnimationFallToLayer1 = 25;
constexpr int32_t kEndCameraSpeedIndex = 2;
constexpr int32_t kFormChangeRelation = 4;
constexpr uint32_t kTakeOverFlags = kFormChangeNoLinkedRefresh;

// The squad's map-state flags word: bit 2, the squad stands deployed on the map.
constexpr uint32_t kTagDeployed = 1u << 2;
// The group record's first flag word (`stateWord`): bit 21 the unit shows its squad's main unit after the removal;
// bits 17 and 22 the unit leaves with the escape animation rather than the explosion.
constexpr uint32_t kGroupMainShown = 1u << 21;
// A mask of two bits tested against zero, so either bit alone is enough to choose the escape
// animation.
constexpr uint32_t kGroupEscapeBits = (1u << 17) | (1u << 22);
// Its second flag word (`flagsWord`): bit 0 the unit is destroyed; bit 9 the unit stays (no death message, no
// removal).
constexpr uint32_t kGroupDestroyed = 1u << 0;
constexpr uint32_t kGroupStays = 1u << 9;

// The replacement squad's placement: every value fixed but the cell, the robot and the pilot level.
constexpr int32_t kReplacementPlacementValue = 100;
constexpr int32_t kReplacementSquadNumber = 255;
constexpr const char* kReplacementSquadName = "ーーーーー";
constexpr int32_t kReplacementSide = 8;
constexpr int32_t kReplacementGroupValue = 999;
constexpr int32_t kReplacementVoiceCue = 24;
constexpr int32_t kReplacementScreenEffect = 97;

// Leaves x, y and the pilot level unset and the robot at -1; PrepareReplacement fills these four
// for each replacement.
EnemyPlacementRecord MakeReplacementPlacement() {
    EnemyPlacementRecord record;
    record.placementValue = kReplacementPlacementValue;
    record.squadNumber = kReplacementSquadNumber;
    record.squadName = kReplacementSquadName;
    record.side = kReplacementSide;
    record.robotWord = -1;
    record.layerMode = 0;
    record.mapMode = 0;
    record.unitPresent = 1;
    record.groupValue = kReplacementGroupValue;
    record.robotId = -1;
    record.upgradeLevel = 0;
    record.robotLevel = 0;
    record.pilotId = 0;
    record.pilotKillBonus = 0;
    record.robotEventValue1 = 0;
    record.robotEventBit = 0;
    record.groupEventBit = 0;
    record.linkedRobotId = -1;
    record.robotEventValue2 = 0;
    record.robotEventValue3 = -1;
    record.robotEventValue4 = -1;
    record.robotTwoBitMode = 0;
    return record;
}

// Outlives the sequence object. PrepareReplacement must rewrite it and set the step back to 0
// before StepReplacement runs for another unit.
EnemyPlacementRecord g_replacementPlacement = MakeReplacementPlacement();
int32_t g_replacementStep = 0;

// A null unit or a missing group record gives 0, so every flag test on the result reads as not
// set.
uint32_t GroupStateWord(const Coordinator* unit) {
    const RobotGroupRecord* record = unit != nullptr ? unit->GetGroupRecord() : nullptr;
    return record != nullptr ? record->stateWord : 0;
}
RobotGroupRecord* GroupOf(Coordinator* unit) { return unit != nullptr ? unit->GetGroupRecord() : nullptr; }
bool UnitStays(const Coordinator* unit) {
    const RobotGroupRecord* record = unit != nullptr ? unit->GetGroupRecord() : nullptr;
    return record != nullptr && (record->flagsWord & kGroupStays) != 0;
}
void MarkDestroyed(Coordinator* unit) {
    if (RobotGroupRecord* record = GroupOf(unit)) record->flagsWord |= kGroupDestroyed;
}

// HP of exactly 0 counts as shot down. A unit without a robot record does not, so it never enters
// the sequence.
bool IsShotDown(const Coordinator* unit) {
    const RobotData* robot = vela::mt::RobotRecordOf(unit);
    return robot != nullptr && robot->hp <= 0;
}

int32_t PilotLevelOf(const Coordinator* unit) {
    const PilotData* pilot = vela::mt::PilotRecordOf(unit);
    return pilot != nullptr ? pilot->level : 0;
}

// Holds the entries and the cursor into them, with the squad, unit and slot being handled.
// BeginUnit sets these three for each entry and later states rely on them; Fall puts another unit
// in unit_ when the squad cannot stay on its cell.
class ShotDownSequence {
public:
    int32_t Build();
    bool Step();
    int32_t state() const { return state_; }
    std::span<const ShotDownEntry> entries() const { return entries_; }

private:
    // Going to the next entry: the current entry moves on by one and the state becomes 1.
    void NextEntry() {
        // Stays in range because the list ends with an extra entry whose null unit makes BeginUnit
        // go to the end state instead of advancing again.
        ++current_;
        state_ = kShotDownNextUnit;
    }
    ShotDownEntry& Entry() { return entries_[current_]; }
    void Focus() { ScrollCameraToTag(squad_, kFocusSpeedIndex, instant_); }
    // Registers the effect for IsWatchedEffectPlaying, so the state set after this call has to be
    // one that polls it before going on.
    void StartEffect(int32_t effectId) {
        StartMapEffectAtTagCell(effectId, squad_, 0);
        WatchEffectId(effectId);
    }
    // A nonzero pendingAction means the squad's animation is still running. Without a squad
    // nothing plays, so the wait states do not hang.
    bool AnimationPlays() const { return squad_ != nullptr && squad_->State().pendingAction != 0; }
    // Looks at the unit the squad holds at the time of the call, so after an explosion it has to
    // run before the unit is detached.
    void ResetSubSlotIfMainFlagged() {
        if (squad_ != nullptr && (GroupStateWord(squad_->Unit()) & kGroupMainShown) != 0) {
            squad_->State().selectedSlot = 0;
        }
    }
    // The BomBefore check for the unit, then its death message; whether an event or a message started.
    bool StartDestructionEvents(bool* messageStarted);
    void BeginUnit();
    void Destroy();
    void Explode();
    void FitSquad();
    void Fall();
    void FallExplode();

    int32_t state_ = kShotDownBegin;
    CoordinatorListMng units_;
    // Step calls still to be spent idle before the next state runs; skip mode clears it.
    int32_t countdown_ = 0;
    // Refreshed at the start of each Step and handed to the camera scroll, so that focusing jumps
    // while the player skips.
    int32_t instant_ = 0;
    TagDun* squad_ = nullptr;
    Coordinator* unit_ = nullptr;
    int32_t slot_ = 0;
    std::vector<ShotDownEntry> entries_;
    std::size_t current_ = 0;
    // A form change tried for the current squad: its cell is not searched for a form again.
    bool formTried_ = false;
};

// The single running sequence; null means none runs, which GetShotDownState reports as -1.
std::unique_ptr<ShotDownSequence> g_sequence;

// Takes a snapshot of the shot-down units and their outcome before anything plays. The take-over,
// replacement and survival choices are fixed here and not worked out again during the steps.
int32_t ShotDownSequence::Build() {
    const int32_t count = CollectShotDownUnits(&units_);
    CoordinatorListMng grouped;
    CollectShotDownUnits(&grouped);
    // Units of one squad have to stand next to each other, because the end of a squad is found
    // below by comparing neighbours.
    rask::mt::GroupByTag(grouped);
    // The one entry beyond the count stays at its defaults; it ends the sequence and gives the
    // last real entry a neighbour to compare with.
    entries_.assign(static_cast<std::size_t>(count) + 1, ShotDownEntry{});
    std::size_t n = 0;
    grouped.ForEachInPlace([&](Coordinator* unit) {
        // Returning true stops the walk, which keeps the extra end entry from being overwritten.
        if (n >= static_cast<std::size_t>(count)) return true;
        ShotDownEntry& entry = entries_[n++];
        entry.squad = rask::mt::GetUnitOwningTag(unit);
        entry.unit = unit;
        // -1 stands for no take-over; BeginUnit then sends the entry to its destruction.
        entry.takeOverRobotId = HasBattleTakeOverFlag(unit) ? GetPairFirstRobotIdIfMovable(unit) : -1;
        entry.replacementRobotId = LookupReplacementRobot(Coordinator::GetRobotId(unit));
        entry.survive = HasBattleSurviveFlag(unit) ? 1 : 0;
        return false;
    });
    // Squads A, A, B give 0, 1, 1. FitSquad acts only on entries marked 1, so a squad is tested
    // against its cell after its last entry.
    for (std::size_t i = 0; i < n; ++i) entries_[i].lastOfSquad = entries_[i + 1].squad == entries_[i].squad ? 0 : 1;
    return count;
}

// Picks the path of the current entry. Survival is tested first, so a unit with both survival and
// a take-over robot survives.
void ShotDownSequence::BeginUnit() {
    ShotDownEntry& entry = Entry();
    if (entry.unit == nullptr) {
        state_ = kShotDownEnd;
        return;
    }
    squad_ = entry.squad;
    unit_ = entry.unit;
    formTried_ = false;
    slot_ = rask::mt::GetUnitTagSlotPosition(unit_);
    // The entries were built before the steps began, so a unit may have left its squad by now;
    // such an entry is passed over without any effect.
    if (squad_ == nullptr || slot_ < 0) {
        NextEntry();
        return;
    }
    squad_->State().selectedSlot = static_cast<uint8_t>(slot_);
    Focus();
    countdown_ = kFocusFrames;
    if (entry.survive == 1) {
        state_ = kShotDownSurvive;
    } else {
        state_ = entry.takeOverRobotId == -1 ? kShotDownDestroy : kShotDownTakeOver;
    }
}

// Returns true as soon as the event check leaves the event layer busy, and then no death message
// is tried and messageStarted stays false. A unit with the stay bit gets no message either.
bool ShotDownSequence::StartDestructionEvents(bool* messageStarted) {
    *messageStarted = false;
    // The event check below runs against these units, so they have to be set before it is armed.
    SetBomBeforeUnits(squad_, unit_);
    ArmEventCheck(kEventCheckShotDownBefore, false);
    if (IsEventLayerBusy()) return true;
    if (UnitStays(unit_)) return false;
    *messageStarted = StartDeadMessage(Coordinator::GetPilotId(unit_));
    return *messageStarted;
}

void ShotDownSequence::Destroy() {
    bool message = false;
    const bool started = StartDestructionEvents(&message);
    if (started) SuspendSkipInput();
    state_ = message ? kShotDownAfterMessage : kShotDownExplode;
}

// Starts the removal animation and marks the unit destroyed, but leaves it in the squad; the
// detaching waits until the animation is over.
void ShotDownSequence::Explode() {
    if (squad_ == nullptr) {
        squad_ = Coordinator::FindTagSlot(unit_, slot_);
        if (squad_ == nullptr) {
            NextEntry();
            return;
        }
    }
    // Has to come before the detaching: the placement reads the unit's robot and pilot level, and
    // its unit count of the squad still includes this unit.
    if (Entry().replacementRobotId != -1) PrepareReplacement(squad_, unit_);
    squad_->State().pendingAction = static_cast<uint8_t>(
        (GroupStateWord(unit_) & kGroupEscapeBits) != 0 ? kRemovalAnimationEscape : kRemovalAnimationBombed);
    MarkDestroyed(unit_);
    state_ = kShotDownExplodeWait;
}

// Decides whether what is left of the squad can stay on its cell. It is entered again after each
// form change and each fall, until the squad can stay, is empty or is no longer deployed.
void ShotDownSequence::FitSquad() {
    // While more entries of the same squad follow, the cell test is put off, since those units are
    // still to be dealt with.
    if (Entry().lastOfSquad == 0) {
        NextEntry();
        return;
    }
    if ((squad_->State().stateFlags & kTagDeployed) == 0 || CountTagUnits(squad_) == 0) {
        NextEntry();
        return;
    }
    const int32_t x = squad_->State().x;
    const int32_t y = squad_->State().y;
    // Only a squad whose own move flags and whose slot-0 unit's flags are both 0 is stranded; one
    // nonzero result is enough to stay. An empty slot 0 gives 0 as well.
    if (rask::mt::GetCellMoveFlags(squad_, x, y) == 0) {
        Coordinator* main = squad_->SlotAt(0);
        if (GetUnitCellMoveFlags(main, x, y) == 0) {
            Coordinator* chosen = nullptr;
            // A second pass after a form change skips the search, so a squad that still cannot
            // stand goes on to fall instead of changing form endlessly.
            if (main != nullptr && !formTried_) {
                std::array<Coordinator*, kLinkedUnitCapacity> forms{};
                std::array<int32_t, kLinkedUnitCapacity> standable{};
                const int32_t count = ListTransformForms(squad_, main, forms, standable, false);
                for (int32_t i = 0; i < count; ++i) {
                    // Takes the first listed form that can stand on the cell; later ones are not
                    // compared.
                    if (standable[static_cast<std::size_t>(i)] == 0) continue;
                    chosen = forms[static_cast<std::size_t>(i)];
                    break;
                }
            }
            const int32_t robotId = Coordinator::GetRobotId(chosen);
            // A disabled slot-0 unit may not save the squad by changing form, even when a suitable
            // form was found.
            if (robotId == -1 || rask::mt::IsSlotUnitDisabled(squad_, 0) == 1) chosen = nullptr;
            slot_ = 0;
            // The order matters: the relation call is made only for a chosen form, and the change
            // effect starts only when it returns true. Otherwise the squad falls.
            if (chosen != nullptr && TestUnitRelation(nullptr, robotId, kFormChangeRelation)) {
                formTried_ = true;
                StartEffect(kEffectChange);
                state_ = kShotDownFormWait;
            } else {
                state_ = kShotDownFall;
            }
            return;
        }
    }
    // Reached when the squad can stay. A true result leads to a wait for the squad's animation
    // before the next entry.
    if (rask::mt::TestTagCellAction(squad_)) {
        state_ = kShotDownLayerWait;
        return;
    }
    NextEntry();
}

// Picks the unit that falls and runs the same event check and death message as an ordinary
// destruction. The camera returns to the squad first only if one of them started.
void ShotDownSequence::Fall() {
    unit_ = squad_->SlotAt(slot_);
    if (unit_ == nullptr) unit_ = squad_->SlotAt(0);
    if (unit_ == nullptr) unit_ = squad_->SlotAt(1);
    bool message = false;
    const bool started = StartDestructionEvents(&message);
    state_ = started ? kShotDownFallFocus : kShotDownFallLayer;
}

// Runs once the layer animation has ended. A unit with the stay bit is left in the squad, and the
// sequence goes on to the next entry.
void ShotDownSequence::FallExplode() {
    if (AnimationPlays()) return;
    if (UnitStays(unit_)) {
        NextEntry();
        return;
    }
    squad_->State().pendingAction = static_cast<uint8_t>(kRemovalAnimationBombed);
    Coordinator* unit = squad_->SlotAt(slot_);
    if (unit == nullptr) {
        NextEntry();
        return;
    }
    unit_ = unit;
    MarkDestroyed(unit_);
    // The falling unit was not necessarily shot down and may have HP left, so its HP is brought to
    // 0 to match its destroyed mark.
    if (RobotData* robot = vela::mt::RobotRecordOf(unit_)) robot->hp = 0;
    state_ = kShotDownFallExplodeWait;
}

// Runs at most one state per call and returns false only from the end state, after the closing
// work is done.
bool ShotDownSequence::Step() {
    // Skipping removes the pauses and makes the camera jump, but the states that poll an effect,
    // an animation or a message still wait for it to finish.
    if (GetSkipMode() != 0) {
        countdown_ = 0;
        instant_ = kCameraJump;
    } else {
        instant_ = 0;
        if (countdown_ > 0) {
            --countdown_;
            return true;
        }
    }
    switch (state_) {
        case kShotDownBegin:
            current_ = 0;
            state_ = kShotDownNextUnit;
            break;
        case kShotDownNextUnit: BeginUnit(); break;
        case kShotDownSurvive:
            StartEffect(kEffectShotDown);
            state_ = kShotDownSurviveWait;
            break;
        case kShotDownSurviveWait:
            if (IsWatchedEffectPlaying()) break;
            // The repair starts only after the shot-down effect has ended. The survivor keeps its
            // place in the squad and the entry closes without the cell test.
            StartRepairEffect(unit_, 0, kSurviveHp, kSurviveCaption);
            state_ = kShotDownRepairWait;
            break;
        case kShotDownRepairWait:
            if (PollRepairEffect()) break;
            countdown_ = kSettleFrames;
            NextEntry();
            break;
        case kShotDownTakeOver:
            StartEffect(kEffectShotDown);
            state_ = kShotDownTakeOverWait;
            break;
        case kShotDownTakeOverWait: {
            if (IsWatchedEffectPlaying()) break;
            TagDun* oldSquad = squad_;
            Coordinator* oldUnit = unit_;
            // Read before the pair is separated, so the coordinate swap below gets the robot id
            // the old unit had before the change.
            const int32_t oldRobot = Coordinator::GetRobotId(oldUnit);
            const int32_t takeOver = Entry().takeOverRobotId;
            SeparatePairUnit(takeOver, kTakeOverFlags);
            Coordinator* newUnit = FindUnitByRobotId(takeOver);
            SwapSquadCoordinatesAfterChange(oldSquad, oldUnit, oldRobot, newUnit, Coordinator::GetRobotId(newUnit));
            StartEffect(kEffectChange);
            state_ = kShotDownTakeOverEffectWait;
            break;
        }
        case kShotDownTakeOverEffectWait:
            if (IsWatchedEffectPlaying()) break;
            countdown_ = kSettleFrames;
            // The squad now has to be tested with the unit that took over, which may not be able
            // to stand where the old one did.
            state_ = kShotDownFitSquad;
            break;
        case kShotDownDestroy: Destroy(); break;
        case kShotDownAfterMessage:
            ResumeSkipInput();
            squad_->State().selectedSlot = static_cast<uint8_t>(slot_);
            Focus();
            countdown_ = kFocusFrames;
            state_ = kShotDownExplode;
            break;
        case kShotDownExplode: Explode(); break;
        case kShotDownExplodeWait:
            if (AnimationPlays()) break;
            // A unit with the stay bit has played its animation and been marked destroyed, yet
            // remains in the squad.
            if (!UnitStays(unit_)) {
                ResetSubSlotIfMainFlagged();
                rask::mt::DetachUnitFromTagA(squad_, unit_);
            }
            // The replacement appears before the old squad is tested against its cell; without one
            // the test follows directly.
            state_ = Entry().replacementRobotId != -1 ? kShotDownReplacement : kShotDownFitSquad;
            break;
        case kShotDownEnd:
            // Closing work for the whole sequence: the shown units, party lists, camera speed,
            // cursor and unit lists are brought up to date once, after the last entry.
            ShowMainUnitsOfTags();
            rask::mt::RebuildPartyLists();
            SetMapCameraSpeedIndex(kEndCameraSpeedIndex);
            SetMapCursorVisible(true);
            vela::mt::MarkAllUnitListsDirty();
            return false;
        case kShotDownReplacement:
            if (StepReplacement()) break;
            countdown_ = kSettleFrames;
            state_ = kShotDownFitSquad;
            break;
        case kShotDownFitSquad: FitSquad(); break;
        case kShotDownFormWait:
            if (IsWatchedEffectPlaying()) break;
            countdown_ = kSettleFrames;
            state_ = kShotDownFitSquad;
            break;
        case kShotDownLayerWait:
            if (AnimationPlays()) break;
            ResetSubSlotIfMainFlagged();
            NextEntry();
            break;
        case kShotDownFall: Fall(); break;
        case kShotDownFallFocus:
            // Reads the slot again after the event or message. A negative position does not fit
            // the unsigned field, so slot 0 is selected instead.
            slot_ = rask::mt::GetUnitTagSlotPosition(unit_);
            squad_->State().selectedSlot = static_cast<uint8_t>(slot_ < 0 ? 0 : slot_);
            Focus();
            countdown_ = kFocusFrames;
            state_ = kShotDownFallLayer;
            break;
        case kShotDownFallLayer:
            // Only a squad on layer 0 plays the fall; on another layer the next state finds no
            // animation and goes straight on to the explosion.
            if (squad_->State().layer == 0) squad_->State().pendingAction = kAnimationFallToLayer1;
            state_ = kShotDownFallWait;
            break;
        case kShotDownFallWait: FallExplode(); break;
        case kShotDownFallExplodeWait:
            if (AnimationPlays()) break;
            // A unit the squad does not let go would fall again and again: the squad is left as it is.
            if (!rask::mt::DetachUnitFromTagA(squad_, unit_)) {
                NextEntry();
                break;
            }
            // The remaining units are tested again, since the squad's ability to stand may change
            // with each unit it loses.
            state_ = kShotDownFitSquad;
            break;
        default: break;
    }
    return true;
}

// The squads in play whose slot-0 unit is shot down and whose carrier test gives `carriers`.
int32_t CollectPass(CoordinatorListMng* list, bool carriers) {
    int32_t count = 0;
    for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        // Each call takes only one kind of squad, so the two calls in CollectShotDownUnits
        // together cover carriers and others without counting a squad twice.
        if (rask::mt::IsTagCarrier(tag) != carriers) continue;
        Coordinator* unit = tag->Unit();
        if (unit == nullptr || !IsShotDown(unit)) continue;
        ++count;
        if (list != nullptr) list->Append(unit);
    }
    return count;
}

}  // namespace

// Puts the units of non-carriers before those of carriers. The first pass is a statement of its
// own so that this order is certain. A null list gives the count alone.
int32_t CollectShotDownUnits(CoordinatorListMng* list) {
    const int32_t count = CollectPass(list, false);
    return count + CollectPass(list, true);
}

// Replaces a sequence that is still running. With no shot-down unit it keeps no object and returns
// 0, so there is nothing to step.
int32_t StartShotDownSequence() {
    g_sequence = std::make_unique<ShotDownSequence>();
    const int32_t count = g_sequence->Build();
    if (count == 0) {
        g_sequence.reset();
        return 0;
    }
    LatchSkipReleaseWait();
    return count;
}

// Returns 1 while there is more to do. The call that finishes the sequence destroys it, and
// further calls return 0 as well.
int32_t StepShotDownSequence() {
    if (g_sequence != nullptr && g_sequence->Step()) return 1;
    g_sequence.reset();
    LatchSkipReleaseWait();
    return 0;
}

// Drops the sequence where it stands; the closing work of the end state is not done.
void AbandonShotDownSequence() { g_sequence.reset(); }

int32_t GetShotDownState() { return g_sequence != nullptr ? g_sequence->state() : -1; }
// The span points into the running sequence, so it must not be kept past the sequence's end, its
// abandoning or a new start.
std::span<const ShotDownEntry> GetShotDownEntries() {
    return g_sequence != nullptr ? g_sequence->entries() : std::span<const ShotDownEntry>{};
}

int32_t CountTagUnits(const TagDun* squad) { return squad != nullptr ? squad->OccupiedCount() : 0; }

// The first matching row wins, and a row with -1 ends the table, so a robot id of -1 finds no
// replacement.
int32_t LookupReplacementRobot(int32_t robotId) {
    if (IsStageRuleOn(kStageRuleNoReplacement)) return -1;
    for (const ReplacementRobotRow& row : ReplacementRobotTable) {
        if (row.shotDown == -1) break;
        if (row.shotDown == robotId) return row.replacement;
    }
    return -1;
}

// The unit being replaced is still in the squad here. A count of 1 therefore means the cell
// becomes free and is reused, while 2 or more calls for a search for another cell.
void PrepareReplacement(TagDun* squad, Coordinator* unit) {
    int32_t x = squad != nullptr ? squad->State().x : 0;
    int32_t y = squad != nullptr ? squad->State().y : 0;
    // The squad's own cell stays taken while it keeps another unit.
    if (CountTagUnits(squad) > 1) {
        BuildBlockedCellBitmap();
        FindNearestFreeCell(x, y);
    }
    g_replacementPlacement = MakeReplacementPlacement();
    g_replacementPlacement.x = x;
    g_replacementPlacement.y = y;
    g_replacementPlacement.robotId = LookupReplacementRobot(Coordinator::GetRobotId(unit));
    g_replacementPlacement.pilotLevel = PilotLevelOf(unit);
    g_replacementStep = 0;
}

// Each call does one step: voice, effect, wait for the effect, placement, wait for the appearance.
// A wait returns before the increment and so repeats; at step 5 the function returns false and the
// sequence goes on.
bool StepReplacement() {
    switch (g_replacementStep) {
        case 0: PlayScriptVoice(kReplacementVoiceCue, 0); break;
        case 1:
            StartScreenEffect(kReplacementScreenEffect, 0, 0);
            WatchEffectId(kReplacementScreenEffect);
            break;
        case 2:
            if (IsWatchedEffectPlaying()) return true;
            break;
        case 3:
            PlaceEnemySquads(std::span<const EnemyPlacementRecord>(&g_replacementPlacement, 1), 1, 0, 0, true);
            break;
        case 4:
            if (PollAppearQueue()) return true;
            LatchSkipReleaseWait();
            break;
        default: return false;
    }
    ++g_replacementStep;
    return true;
}

const EnemyPlacementRecord& GetReplacementPlacement() { return g_replacementPlacement; }

uint8_t GetUnitCellMoveFlags(const Coordinator* unit, int32_t x, int32_t y) {
    // A null unit gives the same 0 as a unit that cannot stand there, which FitSquad relies on for
    // an empty slot 0.
    return unit != nullptr ? GetCellMoveFlags(UnitMoveCapability(unit), x, y) : 0;
}
