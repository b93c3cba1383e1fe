/*
 * Decides which unit may perform a motion, activates and reverses motions, and counts down their
 * turns. Its shared state is one entry per motion in the event stage record: enabled, forbidden,
 * active and the turns left. The usual path is FindMotionUnit and PassesWillAndCondition, then
 * TriggerMotion, which activates a script or automatic motion and merely enables a menu motion;
 * TriggerMotionGroup activates that one later. Activation switches the robots' forms first and
 * writes state and flags afterwards, so a failed switch does not mark the motion active.
 */
#include "script/motions/special_motions.h"

#include "data/forms/shape_change_catalogue.h"
#include "data/lists/unit_list_mng.h"
#include "data/master/master_lookups.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/unit_objects.h"
#include "data/services/story_services.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "rules/effects/effect_front_ends.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/robot_values.h"
#include "rules/roster/unit_lists.h"
#include "rules/roster/unit_masks.h"
#include "rules/roster/unit_transfers.h"
#include "rules/commands/command_events.h"
#include "script/entry/flag_conditions.h"
#include "script/entry/unit_entry_executor.h"
#include "script/entry/unit_entry_model.h"
#include "data/event_manager.h"
#include "rules/script_rules/event_services.h"
#include "script/motions/motion_table.h"
#include "rules/providers/special_motion_cooldowns.h"

using vela::mt::Coordinator;

namespace {

// The squads' repair after a form switch.
constexpr uint32_t kMotionRebuildMask = 4;
// A paired robot's pilot data moves with its training and skill programs, and the target keeps it (no full reset).
constexpr uint32_t kPairedPilotMoveFlags = 5;

// The unit must have a robot; PassesFilters makes sure of that before calling. A negative number
// matches nothing.
bool HasFeature(const Coordinator* unit, int32_t feature) {
    return feature >= 0 && unit->robot->data != nullptr && unit->robot->data->abilityBits.Test(feature);
}

// The strict mode asks for level 1 instead of the record's own level. Motion 0 needs skill 91 at
// level 5 normally and at level 1 in strict mode. For skill 91 the alternative skill 100 passes
// with the same minimum.
bool PassesSkill(const Coordinator* unit, const MotionRecord& record, bool strict) {
    const int32_t minimum = strict ? 1 : record.skillLevel;
    if (PilotHasSkill(unit->pilot, record.skill) >= minimum) return true;
    return record.skill == kMotionSkillWithAlternative &&
           PilotHasSkill(unit->pilot, kMotionAlternativeSkill) >= minimum;
}

bool IsListedPilot(const PilotObject* pilot, const MotionRecord& record) {
    if (pilot == nullptr || pilot->definition == nullptr) return false;
    const int32_t number = pilot->definition->definitionNumber;
    return (record.pilot1 != -1 && number == record.pilot1) || (record.pilot2 != -1 && number == record.pilot2);
}

// One listed pilot among the crew is enough; the unit's own pilot is tested as well.
bool PassesPilots(const Coordinator* unit, const MotionRecord& record) {
    PilotObject* crew[kCrewCapacity] = {};
    const int32_t count = ListCrew(unit, crew, true);
    for (int32_t i = 0; i < count; ++i) {
        if (IsListedPilot(crew[i], record)) return true;
    }
    return IsListedPilot(unit->pilot, record);
}

bool HasKey(std::span<const int16_t> keys, uint16_t number) {
    for (int16_t key : keys) {
        if (key == static_cast<int16_t>(number)) return true;
    }
    return false;
}

// Tests who the unit is, not how it is doing: Will and the extra condition are left to
// PassesWillAndCondition. The null tests come first because the later ones read robot, definition
// and pilot freely.
bool PassesFilters(const Coordinator* unit, const MotionRecord& record, int32_t variant, bool strict) {
    if (unit == nullptr || unit->robot == nullptr || unit->pilot == nullptr || unit->robot->definition == nullptr) {
        return false;
    }
    // The second feature is an alternative to the first: motion 7 passes with feature 42 or 43.
    if (record.feature1 != -1 && !HasFeature(unit, record.feature1) &&
        !(record.feature2 != -1 && HasFeature(unit, record.feature2))) {
        return false;
    }
    if (record.skill != 0 && !PassesSkill(unit, record, strict)) return false;
    if (record.robotKind != -1 && unit->robot->definition->value76 != static_cast<uint16_t>(record.robotKind)) {
        return false;
    }
    if ((record.pilot1 != -1 || record.pilot2 != -1) && !PassesPilots(unit, record)) return false;
    const std::span<const int16_t> keys = MotionKindKeys(record);
    if (!keys.empty()) {
        const RobotDefinition& definition = *unit->robot->definition;
        if (!HasKey(keys, definition.robotNumber)) return false;
        // Variant 0 asks for the form before the switch, any other variant for the next one. With
        // form base 0 a robot already in form 1 is not found for variant 0.
        if (definition.motionForm != record.formBase + (variant != 0 ? 1 : 0)) return false;
    }
    return true;
}

// The Will threshold, as the unit's effects move it, is none or reached, and the condition holds.
bool PassesWillAndCondition(Coordinator* unit, const MotionRecord& record) {
    int32_t threshold = record.will;
    QueryUnitEffectValue(unit, threshold);
    // A threshold of 0 or less always passes, as for motion 3 unless an effect raises it. The unit
    // needs a pilot here, which a unit from FindMotionUnit has.
    if (threshold > 0 && threshold > GetPilotWill(unit->pilot)) return false;
    return record.condition == nullptr || record.condition(unit);
}

bool IsForbidden(const MotionStateEntry& state) { return state.forbidden == 1; }

// Goes by the group field of the records. Motions 4 and 5 share group 4, so enabling one enables
// both.
void SetGroupEnabled(const MotionRecord& record, uint8_t enabled) {
    for (int32_t other = 0; other < kMotionCount; ++other) {
        if (GetMotionRecord(other)->group == record.group) GetMotionState(other)->enabled = enabled;
    }
}

// The flag-on game flag set (on) or cleared, the flag-off game flag the other way.
void ApplyMotionFlags(const MotionRecord& record, bool on) {
    // Activating motion 9 sets game flag 14, and reversing or ending it clears the flag again.
    SetGameFlagValue(record.flagOn, on ? 1 : 0);
    SetGameFlagValue(record.flagOff, on ? 0 : 1);
}

// The forward activation after the enabled bytes: turns and flags.
void MarkActivated(const MotionRecord& record) {
    MotionStateEntry& state = *GetMotionState(record.stateIndex);
    SetGroupEnabled(record, 1);
    state.active = 1;
    // A negative level leaves the turn fields alone, so a fresh entry stays unlimited. Motion 4
    // gets 5 turns.
    if (record.level >= 0) {
        state.levelSet = 1;
        state.level = static_cast<int8_t>(record.level);
    }
    ApplyMotionFlags(record, true);
}

bool SwitchForward(const MotionRecord& record) {
    const std::span<const int16_t> keys = MotionKindKeys(record);
    // A motion without keys has no form to change and counts as switched. The last argument has HP
    // and EN restored.
    return keys.empty() || SwitchRobotForms(keys, record.formBase, true, true);
}

// The robot id of kind key `key` in form `form`, -1 when no robot has it.
int32_t FindFormRobot(int16_t key, int32_t form) {
    const RobotDefinition* robot = FindRobotByNumber(key, form);
    return robot != nullptr ? robot->robotId : -1;
}

bool HasRobotNumber(const Coordinator* unit, int16_t key) {
    return unit->robot != nullptr && unit->robot->definition != nullptr &&
           unit->robot->definition->robotNumber == static_cast<uint16_t>(key);
}

Coordinator* FindPlayerUnitWithRobot(int32_t robotId) {
    Coordinator* found = nullptr;
    GetMainUnitList().ForEachInPlace([&](Coordinator* unit) {
        if (unit->robot != nullptr && unit->robot->definition != nullptr &&
            unit->robot->definition->robotId == robotId) {
            found = unit;
        }
        return found != nullptr;
    });
    return found;
}

}  // namespace

MotionStateEntry* GetMotionState(int32_t motion) {
    const MotionRecord* record = GetMotionRecord(motion);
    if (record == nullptr) return nullptr;
    // The reference reaches into the event stage record, so changes through the pointer are
    // changes of the stage's state. Null is returned for an unknown motion alone.
    return &GetEventStageRecord().motions[record->stateIndex];
}

void ClearMotionStates() {
    // Resets the whole entry, including the forbidden and unlimited bytes that scripts set.
    for (MotionStateEntry& state : GetEventStageRecord().motions) state = MotionStateEntry{};
}

bool IsMotionInEffect(int32_t motion) {
    const MotionStateEntry* state = GetMotionState(motion);
    // The active byte stays set when the turns run out, so a limited motion also needs a level
    // above 0.
    return state != nullptr && state->active != 0 && (state->levelSet == 0 || state->level > 0);
}

// Returns the first fitting unit in the order of the squads in play. Each squad offers just the
// unit its Unit() gives, and callers that need Will or the condition test them on the result.
Coordinator* FindMotionUnit(int32_t motion, int32_t variant, bool strict) {
    const MotionRecord* record = GetMotionRecord(motion);
    if (record == nullptr) return nullptr;
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        Coordinator* unit = tag->Unit();
        if (PassesFilters(unit, *record, variant, strict)) return unit;
    }
    return nullptr;
}

bool IsSpecialMotionReady(int32_t motion, const RobotObject* robot) {
    const MotionStateEntry* state = GetMotionState(motion);
    // A motion that has not been activated yet has levelSet 0 and passes; one whose turns have run
    // out does not.
    if (state == nullptr || state->enabled == 0 || (state->levelSet == 1 && state->level <= 0)) return false;
    if (robot == nullptr) return true;
    // With a robot given, a motion without keys is never ready, since there is no key to match.
    return robot->definition != nullptr &&
           HasKey(MotionKindKeys(*GetMotionRecord(motion)), robot->definition->robotNumber);
}

int32_t GetFirstReadyMotionLevel(int32_t menuList) {
    for (int32_t motion : GetMotionMenuList(menuList)) {
        const MotionStateEntry& state = *GetMotionState(motion);
        if (IsForbidden(state) || FindMotionUnit(motion, 0, false) == nullptr || state.enabled == 0) continue;
        // The first motion that gets this far decides the answer, even with 0 turns; later ones in
        // the list are not asked.
        return state.level > 0 ? state.level : 0;
    }
    return 0;
}

int32_t GetSecondMotionLevel() { return GetFirstReadyMotionLevel(kSecondMotionLevelMenuList); }

bool IsMotionAvailable(int32_t motion) {
    const MotionRecord* record = GetMotionRecord(motion);
    if (record == nullptr) return false;
    const MotionStateEntry& state = *GetMotionState(motion);
    // Availability here means that the motion could be enabled now. Once its group is enabled it
    // is no longer available in this sense, and IsMotionGroupAvailable takes over for the menu.
    if (state.enabled != 0 || IsForbidden(state)) return false;
    Coordinator* unit = FindMotionUnit(motion, 0, false);
    return unit != nullptr && PassesWillAndCondition(unit, *record);
}

bool IsAnyMotionAvailable() {
    for (int32_t motion = 0; motion < kMotionCount; ++motion) {
        if (IsMotionAvailable(motion)) return true;
    }
    return false;
}

bool IsAnyAutoMotionAvailable() {
    for (int32_t motion = 0; motion < kMotionCount; ++motion) {
        const MotionRecord& record = *GetMotionRecord(motion);
        if (record.kind == kMotionKindAuto && record.kindKeys != nullptr && IsMotionAvailable(motion)) return true;
    }
    return false;
}

// Three answers: 0 when the motion is unknown or has no keys, 1 when the unit's robot is listed,
// and -1 when it is not or the unit has no robot definition.
int32_t IsUnitInMotionList(const Coordinator* unit, int32_t motion) {
    const MotionRecord* record = GetMotionRecord(motion);
    if (record == nullptr || record->kindKeys == nullptr) return 0;
    if (unit == nullptr || unit->robot == nullptr || unit->robot->definition == nullptr) return -1;
    return HasKey(MotionKindKeys(*record), unit->robot->definition->robotNumber) ? 1 : -1;
}

bool IsMotionGroupAvailable(std::span<const int32_t> list) {
    for (int32_t motion : list) {
        const MotionRecord* record = GetMotionRecord(motion);
        if (record == nullptr) continue;
        const MotionStateEntry& state = *GetMotionState(motion);
        // The menu's counterpart of IsMotionAvailable: the motion must already be enabled and must
        // not have been activated.
        if (IsForbidden(state) || state.enabled == 0 || state.active != 0) continue;
        Coordinator* unit = FindMotionUnit(motion, 0, false);
        if (unit != nullptr && PassesWillAndCondition(unit, *record)) return true;
    }
    return false;
}

bool TriggerMotionGroup(std::span<const int32_t> list) {
    for (int32_t motion : list) {
        const MotionRecord* record = GetMotionRecord(motion);
        if (record == nullptr || record->kind != kMotionKindMenu) continue;
        Coordinator* unit = FindMotionUnit(motion, 0, false);
        // SwitchForward has to stay last in this test, as it changes robots and may run only once
        // the unit has passed.
        if (unit == nullptr || !PassesWillAndCondition(unit, *record) || !SwitchForward(*record)) continue;
        MarkActivated(*record);
        ArmEventCheck(kEventCheckCommandAfter, false);
        // One motion per call; the rest of the list is not tried after a success.
        return true;
    }
    return false;
}

void ArmSpecialCommandEvents(int command) { TriggerMotionGroup(GetMotionMenuList(command)); }

// Mode 0 activates, any other mode reverses. False means an unknown motion or a failed form
// switch, and in both cases no state or flag has been changed.
bool ActivateMotion(int32_t motion, int32_t mode) {
    const MotionRecord* record = GetMotionRecord(motion);
    if (record == nullptr) return false;
    const std::span<const int16_t> keys = MotionKindKeys(*record);
    if (mode == 0) {
        if (!SwitchForward(*record)) return false;
        MarkActivated(*record);
        return true;
    }
    // A restore value of 1 suppresses the HP and EN restoration on the way back; the table's 0
    // asks for it.
    if (!keys.empty() && !SwitchRobotForms(keys, record->formBase, false, record->restore != 1)) return false;
    // Zero turns take a limited motion out of effect. The enabled and active bytes are left for
    // EndMotion to clear.
    if (record->level >= 0) GetMotionState(motion)->level = 0;
    ApplyMotionFlags(*record, false);
    return true;
}

bool TriggerMotion(int32_t motion) {
    const MotionRecord* record = GetMotionRecord(motion);
    if (record == nullptr) return false;
    // Done before the activation and kept whatever its result, so the same motion is not offered
    // again.
    SetGroupEnabled(*record, 1);
    // A menu motion stops at being enabled and answers false; the player's menu choice activates
    // it through TriggerMotionGroup.
    if (record->kind == kMotionKindMenu) return false;
    return ActivateMotion(motion, 0);
}

void TriggerMotionsForUnits(const EntryUnitList& units) {
    for (int32_t motion = 0; motion < kMotionCount; ++motion) {
        const MotionRecord& record = *GetMotionRecord(motion);
        const MotionStateEntry& state = *GetMotionState(motion);
        // Read afresh for each motion on purpose: triggering motion 4 enables motion 5 as well,
        // which is then passed over here.
        if (state.enabled != 0 || IsForbidden(state)) continue;
        Coordinator* unit = FindMotionUnit(motion, 0, false);
        // Just the first unit found is compared with the list; a second fitting unit further on
        // does not count.
        if (unit == nullptr || !units.Contains(unit) || !PassesWillAndCondition(unit, record)) continue;
        TriggerMotion(motion);
    }
}

// Clears the state so that the motion can become available again. It does not change robots back,
// so ScMotionReverse reverses the form first. The forbidden and unlimited bytes are kept.
void EndMotion(int32_t motion) {
    const MotionRecord* record = GetMotionRecord(motion);
    if (record == nullptr) return;
    SetGroupEnabled(*record, 0);
    MotionStateEntry& state = *GetMotionState(motion);
    state.active = 0;
    state.levelSet = 0;
    state.level = 0;
    ApplyMotionFlags(*record, false);
}

// Takes one turn off every running limited motion. With 2 turns, motion 3 goes to 1 at the first
// call and to 0 at the second, where it is reversed without restoring HP and EN. Enabled and
// active stay set, so a motion that has run out is not offered again.
void TickMotionLevels() {
    for (int32_t motion = 0; motion < kMotionCount; ++motion) {
        const MotionRecord& record = *GetMotionRecord(motion);
        MotionStateEntry& state = *GetMotionState(motion);
        // The unlimited byte stops the countdown without losing the turns left; clearing it lets
        // the count go on from there.
        if (state.levelSet == 0 || state.noLimit == 1 || state.level <= 0) continue;
        if (--state.level != 0) continue;
        ApplyMotionFlags(record, false);
        const std::span<const int16_t> keys = MotionKindKeys(record);
        if (!keys.empty() && SwitchRobotForms(keys, record.formBase, false, false)) ApplyMotionFlags(record, false);
    }
}

void StepSpecialMotionCooldowns() { TickMotionLevels(); }

// Clears the flags and brings all robots back to their first form. The state entries are not
// touched; ClearMotionStates resets those.
void ResetAllMotions() {
    int32_t highestForm = 0;
    for (int32_t motion = 0; motion < kMotionCount; ++motion) {
        const MotionRecord& record = *GetMotionRecord(motion);
        ApplyMotionFlags(record, false);
        if (record.formBase > highestForm) highestForm = record.formBase;
    }
    // Goes from the highest form base down, so that a robot several forms up is taken back one
    // step after another. Motions with form base -1 have no keys and match no round.
    for (int32_t form = highestForm; form >= 0; --form) {
        for (int32_t motion = 0; motion < kMotionCount; ++motion) {
            const MotionRecord& record = *GetMotionRecord(motion);
            if (record.formBase == form) SwitchRobotForms(MotionKindKeys(record), form, false, false);
        }
    }
    // Comes after the switches, so that the pilot data is matched against the robots as they now
    // stand.
    SyncMotionPilotData();
}

namespace {

// The pilot data of kind key `key`'s linked player unit moves to the key's other units, when the key's first form is
// a paired robot that a player unit has.
void SyncKindPilotData(int16_t key) {
    const int32_t first = FindFormRobot(key, 0);
    // Ends here unless a player unit has the paired robot in its first form, so a kind that is
    // still switched is left alone.
    if (!vela::mt::IsPairedRobotIdSet2(first) || FindPlayerUnitWithRobot(first) == nullptr) return;
    Coordinator* linked = nullptr;
    GetMainUnitList().ForEachInPlace([&](Coordinator* unit) {
        // HasRobotNumber comes first because it also proves that robot and definition exist. The
        // first linked unit found is kept as the source.
        if (HasRobotNumber(unit, key) && CheckLinkedIdsFlag(unit->robot->definition->robotId)) linked = unit;
        return linked != nullptr;
    });
    if (linked == nullptr) return;
    GetMainUnitList().ForEachInPlace([&](Coordinator* unit) {
        // The source itself is left out, so its data is never moved onto itself.
        if (unit != linked && HasRobotNumber(unit, key)) MovePilotData(linked, unit, kPairedPilotMoveFlags, 0, 0, 0);
        return false;
    });
}

}  // namespace

void SyncMotionPilotData() {
    for (int32_t motion = 0; motion < kMotionCount; ++motion) {
        for (int16_t key : MotionKindKeys(*GetMotionRecord(motion))) SyncKindPilotData(key);
    }
}

// Limits the work to the key that matches the unit's robot number. The unit may be on either side:
// the data still flows from the linked unit to the others.
void SyncUnitPilotData(Coordinator* unit) {
    if (unit == nullptr || unit->robot == nullptr) return;
    for (int32_t motion = 0; motion < kMotionCount; ++motion) {
        for (int16_t key : MotionKindKeys(*GetMotionRecord(motion))) {
            if (HasRobotNumber(unit, key)) SyncKindPilotData(key);
        }
    }
}

// Moves player robots one form up from the given form, or back down to it. For key 1 and form 0,
// forward goes from form 0 to form 1 and the reverse from 1 to 0. All changes are collected first
// and then executed as one batch.
bool SwitchRobotForms(std::span<const int16_t> keys, int32_t form, bool forward, bool restore) {
    UnitEntryRecord records[kMotionSwitchEntryCapacity];
    int32_t targets[kMotionSwitchEntryCapacity] = {};
    int count = 0;
    for (int16_t key : keys) {
        const int32_t source = FindFormRobot(key, forward ? form : form + 1);
        const int32_t target = FindFormRobot(key, forward ? form + 1 : form);
        // A key is passed over when either form has no robot or no player unit has the source
        // robot.
        if (source == -1 || target == -1 || FindPlayerUnitWithRobot(source) == nullptr) continue;
        // Too many entries fail before anything has been executed, so no robot is left switched
        // while others are not.
        if (count == kMotionSwitchEntryCapacity) return false;
        UnitEntryRecord& record = records[count];
        record = UnitEntryRecord{};
        record.kind = kEntryVersionUp;
        record.operationCode = EntryOperationCode(kEntryVersionUp);
        record.robotId = source;
        record.secondRobotId = target;
        // Remembered because the units carry the target's robot id once the entries have run, and
        // the restoration below looks them up by it.
        targets[count++] = target;
    }
    // Nothing to switch is a success, so a motion still gets its state and flags.
    if (count == 0) return true;
    ExecuteUnitEntries(records, count, -1, 0);
    if (restore) {
        for (int i = 0; i < count; ++i) {
            if (Coordinator* unit = FindPlayerUnitWithRobot(targets[i])) RestoreUnitHpEn(unit);
        }
    }
    // Squads and unit lists are refreshed last, when all robots have their final form.
    rask::mt::RebuildTagsAndUnits(kMotionRebuildMask);
    vela::mt::MarkUnitListsDirty();
    return true;
}
