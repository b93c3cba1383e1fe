/*
 * Shows and activates the motions that have become available, squad by squad, as a state machine
 * that advances one step per poll. StartMotionExecution fills a table of squads,
 * AddUnitCommandsToExecution may add unit commands to the squads held there, and
 * PollMotionExecution steps through the table until it answers false and drops it. Motions without
 * a cut-in activate in the first step; the others get a camera scroll, two waits and the cut-in
 * before they activate. Without a running execution, or for a unit whose squad is not held, unit
 * commands are applied at once instead of being kept.
 */
#include "map/providers/motion_execution.h"

#include <algorithm>
#include <array>
#include <memory>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/records/master_rows.h"
#include "data/records/unit_objects.h"
#include "data/squads/tag_dun.h"
#include "map/map_camera.h"
#include "map/sequence/map_effect_layer.h"
#include "rules/providers/unit_selectable_flags.h"
#include "rules/script_rules/event_services.h"
#include "script/motions/motion_table.h"
#include "script/motions/special_motions.h"
#include "script/positions/cursor_positions.h"
#include "script/script_camera.h"
#include "script/tagops/script_effects.h"
#include "script/unit_effects.h"
#include "script/unit_parameters.h"
#include "script/view/event_view_state.h"

using rask::mt::TagDun;
using vela::mt::Coordinator;

namespace {

// Camera speed index 4 gives speed preset 1.
constexpr int32_t kSquadScrollSpeedIndex = 4;
// Used for both waits. The timer is decremented before it is tested, so a wait set to 30 passes on
// its 30th poll.
constexpr int32_t kShowWaitFrames = 30;
// Frame steps of the cut-in: skipped, fast, normal.
constexpr int kCutInSkipStep = 3600;
constexpr int kCutInFastStep = 3;
constexpr int kCutInNormalStep = 1;
// Entry 0 is for the unit at squad position 0, entry 1 for a unit at any later position.
constexpr int32_t kSubEntries = 2;
// Rounds of unit commands one unit's turn shows when applying them keeps giving it more.
constexpr int32_t kCommandRounds = 8;

// A unit with a cut-in goes through kShowUnit to kNextUnit in the order of the values; one with
// commands alone goes from kSecondWait straight to kShowCommands. GetMotionExecutionState hands
// these numbers out, so renumbering them changes what its callers see.
enum MotionExecutionState : int32_t {
    kScan = 0,
    kEnter = 1,
    kNextEntry = 2,
    kShowUnit = 3,
    kFirstWait = 4,
    kSecondWait = 5,
    kCutIn = 6,
    kActivate = 7,
    kShowCommands = 8,
    kAwaitCommands = 9,
    kNextUnit = 10,
    kRestoreCamera = 11,
    kAwaitCamera = 12,
};

// What one unit has to present: at most one motion, and the commands kept for it. An entry may
// hold commands without a motion, in which case motion stays kMotionNone.
struct MotionUnitEntry {
    Coordinator* unit = nullptr;
    int32_t motion = kMotionNone;
    uint8_t hasCutIn = 0;
    uint8_t activated = 0;
    std::array<int32_t, kMotionUnitCommandCapacity> commands{};
    // Only the first commandCount elements of commands are valid; the count stays between 0 and
    // the array's capacity.
    int32_t commandCount = 0;

    bool HasPendingMotion() const { return motion != kMotionNone && activated == 0; }
    // Something to show in the presentation: a cut-in still to play or kept unit commands.
    bool HasSomethingToShow() const { return (HasPendingMotion() && hasCutIn != 0) || commandCount > 0; }
    std::span<const int32_t> Commands() const { return {commands.data(), static_cast<size_t>(commandCount)}; }
};

// One squad of the table. The tag counts only while used is set, and once taken an entry stays
// with its squad until the whole execution is dropped.
struct MotionSquadEntry {
    bool used = false;
    TagDun* tag = nullptr;
    std::array<MotionUnitEntry, kSubEntries> units{};

    bool HasSomethingToShow() const {
        return used && (units[0].HasSomethingToShow() || units[1].HasSomethingToShow());
    }
};

class MotionExecution {
public:
    // How EntryOf treats a unit: only look it up; take it into its squad's entry; also register its squad.
    enum class Lookup { kFind, kKeep, kRegister };
    // The unit's entry in its squad's entry; null when the unit sits in no squad, its squad is not held (unless
    // registering, and the table has room) or, when only looking, the entry is not the unit's.
    MotionUnitEntry* EntryOf(Coordinator* unit, Lookup lookup);
    // Runs one state and answers whether the execution goes on. After false the object is finished
    // and PollMotionExecution deletes it.
    bool Step(bool skipPressed, bool fast);
    int32_t state() const { return state_; }

private:
    void ActivateEntry(MotionUnitEntry& entry) {
        if (!entry.HasPendingMotion()) return;
        TriggerMotion(entry.motion);
        // Set whatever TriggerMotion answers, because it also answers false for menu motions,
        // which it merely enables. The entry is therefore never triggered twice.
        entry.activated = 1;
    }
    // Motions without cut-in activate at once; whether anything is left to show.
    bool ActivateMotionsWithoutCutIn();
    void SkipRemaining();
    bool Finish();
    MotionUnitEntry& Current() { return entries_[entryCursor_].units[subCursor_]; }
    // The entry's kept commands move to the presentation's copy, so that commands the application gives the unit
    // again are kept anew instead of being lost.
    void TakeCommands(MotionUnitEntry& entry) {
        copied_ = entry.commands;
        copiedCount_ = entry.commandCount;
        entry.commandCount = 0;
    }
    std::span<const int32_t> Copied() const { return {copied_.data(), static_cast<size_t>(copiedCount_)}; }

    std::array<MotionSquadEntry, kMotionExecutionSquads> entries_{};
    int32_t entryCursor_ = 0;
    int32_t subCursor_ = 0;
    int32_t state_ = kScan;
    int32_t timer_ = 0;
    int32_t cutInSlot_ = -1;
    std::array<int32_t, kMotionUnitCommandCapacity> copied_{};
    int32_t copiedCount_ = 0;
    // Counts the repeated command rounds of the current unit. kShowUnit resets it, and the limit
    // keeps commands that keep producing commands from holding the sequence forever.
    int32_t commandRound_ = 0;
    MapCameraState savedCamera_{};
    // Stays set after a single skip press, so the player need not hold the button.
    bool skipAll_ = false;
    // Tells Finish whether kEnter has hidden the cursor.
    bool presented_ = false;
};

// Null while nothing is being presented. The functions below the class test it first, as it comes
// and goes with Start, Poll and Clear.
std::unique_ptr<MotionExecution> g_execution;
// Outlives the execution: the end of polling leaves it set, so WasMotionRegistered still answers
// for the last start.
bool g_registered = false;

MotionUnitEntry* MotionExecution::EntryOf(Coordinator* unit, Lookup lookup) {
    int32_t position = -1;
    TagDun* tag = unit != nullptr ? Coordinator::FindTagSlot(unit, position) : nullptr;
    if (tag == nullptr) return nullptr;
    // Positions 1 and up share the second entry, so two units of a squad beyond the first would
    // use the same place.
    const size_t sub = position > 0 ? 1 : 0;
    MotionSquadEntry* freeEntry = nullptr;
    for (MotionSquadEntry& entry : entries_) {
        if (entry.used && entry.tag == tag) {
            MotionUnitEntry& unitEntry = entry.units[sub];
            // A mere lookup must not take over an entry that belongs to another unit of the squad;
            // the other two modes put the given unit in.
            if (lookup == Lookup::kFind) return unitEntry.unit == unit ? &unitEntry : nullptr;
            unitEntry.unit = unit;
            return &unitEntry;
        }
        // The first free entry is only remembered here. The search goes on, so that a squad
        // already held is not entered a second time.
        if (!entry.used && freeEntry == nullptr) freeEntry = &entry;
    }
    if (lookup != Lookup::kRegister || freeEntry == nullptr) return nullptr;
    freeEntry->used = true;
    freeEntry->tag = tag;
    freeEntry->units[sub].unit = unit;
    return &freeEntry->units[sub];
}

bool MotionExecution::ActivateMotionsWithoutCutIn() {
    bool anyToShow = false;
    for (MotionSquadEntry& entry : entries_) {
        if (!entry.used) continue;
        for (MotionUnitEntry& unit : entry.units) {
            if (unit.hasCutIn == 0) ActivateEntry(unit);
        }
        // Tested after the activations, so commands that an activation adds to this squad count as
        // something to show.
        anyToShow = anyToShow || entry.HasSomethingToShow();
    }
    return anyToShow;
}

// Finishes everything from the current squad on without camera, cut-in or command display. Each
// motion is still triggered and the kept commands are still applied, so a skip changes what is
// seen and not which motions run.
void MotionExecution::SkipRemaining() {
    for (int32_t i = entryCursor_; i < kMotionExecutionSquads; ++i) {
        MotionSquadEntry& entry = entries_[i];
        if (!entry.used) continue;
        for (MotionUnitEntry& unit : entry.units) {
            ActivateEntry(unit);
            // Applying commands may make new ones arrive in the same entry, hence the repetition;
            // it ends when the entry is empty or after eight rounds.
            for (int32_t round = 0; round < kCommandRounds && unit.commandCount > 0; ++round) {
                TakeCommands(unit);
                ApplySpiritCommands(unit.unit, Copied());
            }
        }
    }
    entryCursor_ = kMotionExecutionSquads;
}

bool MotionExecution::Finish() {
    ShowMainUnitsOfTags();
    UpdateUnitSelectableFlags();
    // When the first step found nothing to show, the cursor was never hidden and is left alone.
    if (presented_) SetMapCursorVisible(true);
    return false;
}

bool MotionExecution::Step(bool skipPressed, bool fast) {
    if (skipPressed) skipAll_ = true;
    switch (state_) {
    case kScan:
        // With nothing left to present the execution ends within its first step, before the camera
        // or cursor is touched.
        if (!ActivateMotionsWithoutCutIn()) return Finish();
        state_ = kEnter;
        return true;
    case kEnter:
        // Must come before the first scroll, since kRestoreCamera returns to exactly this state.
        savedCamera_ = GetMapCameraState();
        SetMapCursorVisible(false);
        SetAllUnitsActionEnded(1);
        presented_ = true;
        entryCursor_ = 0;
        state_ = kNextEntry;
        return true;
    case kNextEntry:
        while (entryCursor_ < kMotionExecutionSquads && !entries_[entryCursor_].HasSomethingToShow()) ++entryCursor_;
        if (entryCursor_ >= kMotionExecutionSquads) {
            state_ = kRestoreCamera;
            return true;
        }
        // A skip is acted on in full between squads. Within a squad it ends the waits and speeds
        // up the cut-in, while the remaining states still run in order.
        if (skipAll_) {
            SkipRemaining();
            state_ = kRestoreCamera;
            return true;
        }
        // The search above stopped at a squad with something to show, so if the first unit has
        // nothing, the second one does.
        subCursor_ = entries_[entryCursor_].units[0].HasSomethingToShow() ? 0 : 1;
        ScrollCameraToTag(entries_[entryCursor_].tag, kSquadScrollSpeedIndex, fast ? kCameraJump : 0);
        state_ = kShowUnit;
        return true;
    case kShowUnit: {
        if (IsCameraBusy()) return true;
        const Coordinator* unit = Current().unit;
        // The unit may lack a pilot or the pilot a definition; then the camera's position on the
        // squad has to do.
        if (unit != nullptr && unit->pilot != nullptr && unit->pilot->definition != nullptr) {
            ShowPilotOnMap(entries_[entryCursor_].tag, unit->pilot->definition->pilotId);
        }
        SetMapCursorVisible(true);
        timer_ = kShowWaitFrames;
        commandRound_ = 0;
        state_ = kFirstWait;
        return true;
    }
    case kFirstWait:
        // Turbo or skip ends the wait at once; otherwise the state repeats until the timer has run
        // down.
        if (!fast && !skipAll_ && --timer_ > 0) return true;
        SetMapCursorVisible(false);
        timer_ = kShowWaitFrames;
        state_ = kSecondWait;
        return true;
    case kSecondWait: {
        if (!fast && !skipAll_ && --timer_ > 0) return true;
        const MotionUnitEntry& entry = Current();
        const MotionRecord* record = GetMotionRecord(entry.motion);
        // An entry that holds commands alone has motion -1, for which the record is null, and a
        // motion activated in the first step is no longer pending. Both go straight to the
        // commands.
        if (entry.HasPendingMotion() && record != nullptr && record->cutIn >= 0) {
            cutInSlot_ = StartScreenEffect(record->cutIn, 0, 0);
            state_ = kCutIn;
        } else {
            state_ = kShowCommands;
        }
        return true;
    }
    case kCutIn: {
        const MapEffectLayer& effects = GetMapEffectLayer();
        if (cutInSlot_ >= 0 && effects.inUse(cutInSlot_) != 0) {
            // Set again on every poll, so turbo or skip pressed during the cut-in takes effect
            // immediately. Skip wins over turbo.
            effects.setFrameStep(cutInSlot_, skipAll_ ? kCutInSkipStep : fast ? kCutInFastStep : kCutInNormalStep);
            return true;
        }
        cutInSlot_ = -1;
        state_ = kActivate;
        return true;
    }
    case kActivate:
        ActivateEntry(Current());
        state_ = kShowCommands;
        return true;
    case kShowCommands: {
        MotionUnitEntry& entry = Current();
        if (entry.commandCount == 0) {
            state_ = kNextUnit;
            return true;
        }
        // Emptying the entry first leaves its full capacity free for commands that arrive while
        // this batch is shown and applied.
        TakeCommands(entry);
        if (ShowUnitCommands(entry.unit, Copied())) {
            state_ = kAwaitCommands;
        } else {
            // Nothing was started that could be waited for, so the commands take effect right
            // away.
            ApplySpiritCommands(entry.unit, Copied());
            state_ = kNextUnit;
        }
        return true;
    }
    case kAwaitCommands:
        // The commands take effect after their display has ended, not while it is running.
        if (PollUnitEffect()) return true;
        ApplySpiritCommands(Current().unit, Copied());
        // Commands the application itself gave the unit are shown in a round of their own.
        state_ = Current().commandCount > 0 && ++commandRound_ < kCommandRounds ? kShowCommands : kNextUnit;
        return true;
    case kNextUnit:
        // The second unit of the squad follows without a new scroll, as the camera is already
        // there.
        if (subCursor_ == 0 && entries_[entryCursor_].units[1].HasSomethingToShow()) {
            subCursor_ = 1;
            state_ = kShowUnit;
        } else {
            ++entryCursor_;
            state_ = kNextEntry;
        }
        return true;
    case kRestoreCamera:
        SetMapCameraState(savedCamera_);
        state_ = kAwaitCamera;
        return true;
    case kAwaitCamera:
        if (IsCameraBusy()) return true;
        return Finish();
    default:
        return Finish();
    }
}

}  // namespace

// Replaces any execution still running with a new one and answers whether a motion was registered.
// Motions of every kind are considered, not just the automatic ones: for a menu motion the
// presentation ends in enabling its group.
bool StartMotionExecution(int32_t) {
    g_execution = std::make_unique<MotionExecution>();
    g_registered = false;
    for (int32_t motion = 0; motion < kMotionCount; ++motion) {
        MotionStateEntry& state = *GetMotionState(motion);
        if (state.enabled != 0) {
            // A motion enabled earlier is not presented again; just its mark for a missing unit is
            // brought up to date.
            state.unitMissing = FindMotionUnit(motion, 0, false) == nullptr ? 1 : 0;
            continue;
        }
        if (!IsMotionAvailable(motion)) continue;
        MotionUnitEntry* entry = g_execution->EntryOf(FindMotionUnit(motion, 0, false), MotionExecution::Lookup::kRegister);
        // Null when the unit sits in no squad or the table is full. The motion then stays disabled
        // and can be found by a later start.
        if (entry == nullptr) continue;
        // An entry has room for one motion, so a later motion found for the same unit replaces the
        // earlier one.
        entry->motion = motion;
        entry->hasCutIn = GetMotionRecord(motion)->cutIn >= 0 ? 1 : 0;
        g_registered = true;
    }
    return g_registered;
}

// To be called once per frame while it answers true. The call that finishes the sequence deletes
// the execution and answers false, as does a call with none running.
bool PollMotionExecution() {
    if (g_execution == nullptr) return false;
    InputManager& input = GetInputManager();
    if (g_execution->Step(input.IsTriggered(kActionSkipEvent), input.IsHeld(kActionTurbo))) return true;
    g_execution.reset();
    return false;
}

bool HasMotionExecution() { return g_execution != nullptr; }
bool WasMotionRegistered() { return g_registered; }

// Unlike the end of polling, this also forgets that a motion was registered.
void ClearMotionExecution() {
    g_execution.reset();
    g_registered = false;
}

// Appends the units without changing any motion. The key lists of the automatic motions share no
// number, so a unit is appended at most once and the count is that of the units.
int32_t CollectAutoMotionUnits(CoordinatorListMng& list) {
    int32_t count = 0;
    for (int32_t motion = 0; motion < kMotionCount; ++motion) {
        const MotionRecord& record = *GetMotionRecord(motion);
        if (record.kind != kMotionKindAuto || record.kindKeys == nullptr || !IsMotionAvailable(motion)) continue;
        if (Coordinator* unit = FindMotionUnit(motion, 0, false)) {
            list.Append(unit);
            ++count;
        }
    }
    return count;
}

// Keeps commands for the presentation if the unit's squad is held, and applies them directly if
// not. Holding is decided by StartMotionExecution; this function opens no new squad entry.
void AddUnitCommandsToExecution(Coordinator* unit, std::span<const int32_t> commands) {
    if (unit == nullptr || commands.empty()) return;
    MotionUnitEntry* entry = g_execution != nullptr ? g_execution->EntryOf(unit, MotionExecution::Lookup::kKeep) : nullptr;
    if (entry == nullptr) {
        ApplySpiritCommands(unit, commands);
        return;
    }
    const size_t room = static_cast<size_t>(kMotionUnitCommandCapacity - entry->commandCount);
    const size_t kept = std::min(room, commands.size());
    std::copy_n(commands.begin(), kept, entry->commands.begin() + entry->commandCount);
    entry->commandCount += static_cast<int32_t>(kept);
    // What does not fit is applied at once and not lost: with room for 2 and 5 commands given, 2
    // are kept and 3 take effect now.
    if (kept < commands.size()) ApplySpiritCommands(unit, commands.subspan(kept));
}

void AddUnitCommandToExecution(Coordinator* unit, int32_t command) {
    const int32_t one[1] = {command};
    AddUnitCommandsToExecution(unit, one);
}

// The list is a row of command bytes ended by 0; a null list adds nothing. It is handed on in
// batches of the buffer's size, so its length is not limited.
void RunSpiritCommandList(Coordinator* unit, const uint8_t* list) {
    std::array<int32_t, kMotionUnitCommandCapacity> commands{};
    size_t count = 0;
    for (const uint8_t* p = list; p != nullptr && *p != 0; ++p) {
        commands[count++] = *p;
        if (count == commands.size()) {
            AddUnitCommandsToExecution(unit, commands);
            count = 0;
        }
    }
    // The rest of the list. After a list that filled the buffer exactly this is an empty span,
    // which the callee ignores.
    AddUnitCommandsToExecution(unit, std::span<const int32_t>(commands.data(), count));
}

MotionUnitView GetMotionUnitView(const Coordinator* unit) {
    if (g_execution == nullptr || unit == nullptr) return {};
    // The kFind mode changes nothing in the table or the unit, which is why the const may be cast
    // away.
    MotionUnitEntry* entry = g_execution->EntryOf(const_cast<Coordinator*>(unit), MotionExecution::Lookup::kFind);
    if (entry == nullptr) return {};
    return {entry->unit, entry->motion, entry->hasCutIn != 0, entry->activated != 0, entry->commandCount};
}

// -1 means that no execution is running; otherwise the value is one of MotionExecutionState.
int32_t GetMotionExecutionState() { return g_execution != nullptr ? g_execution->state() : -1; }
