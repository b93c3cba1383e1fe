/*
 * Takes a spirit command from the choice of targets to its commit. The window opens a map
 * selection over the squads of cast 0; its callbacks toggle units and pass the chosen squads on to
 * execution, which builds one animation per squad, opens a waiting task under the caller and
 * suspends the caller. The casts are committed in the end callbacks of the waiting tasks, so a
 * wait that cannot open costs nothing. Cast 0, the marks, the squads' mode bits and the target
 * highlights are state shared between these steps, and cast 0 must be prepared before a selection
 * or its execution starts.
 */
#include "map/spirits/spirit_execution.h"

#include "ui/providers/battle_prepare_window.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/window_queries.h"
#include "data/windows/unit_states.h"
#include "data/windows/window_lists.h"
#include "map/command_targets.h"
#include "map/map_camera.h"
#include "draw2d/providers/map_loop.h"
#include "map/sequence/map_sequence.h"
#include "map/spirit_slot_queries.h"
#include "map/spirit_window.h"
#include "map/spirits/map_list_cache.h"
#include "map/spirits/spirit_codes.h"
#include "map/spirits/spirit_target_draw.h"
#include "map/spirits/spirit_window_draw.h"
#include "rules/providers/unit_selectable_flags.h"
#include "map/windows/map_anim_waits.h"
#include "map/windows/map_window_input.h"
#include "ui/providers/unit_move_task.h"
#include "rules/effects/effect_front_ends.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/spirits/unit_commands.h"
#include "rules/commands/command_events.h"
#include "script/motions/special_motions.h"
#include "data/providers/command_menu_row.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/menus/command_menu.h"
#include "ui/task_manager.h"

using dialoginput::PlayCue;
using rask::mt::TagDun;
using vela::mt::Coordinator;

namespace {

// The fields both spirit target definitions share.
MapTargetDefinition SpiritDefinitionOf(uint32_t type, const char* windowSkin, SkinCallbacks windowParts,
                                       MapTargetCallback onOk) {
    // The cancel and special callbacks keep the defaults of MapTargetDefinition here. The
    // single-target definition adds its own afterwards; the area definition stays with the
    // defaults.
    MapTargetDefinition definition;
    definition.type = type;
    definition.windowSkin = windowSkin;
    definition.windowParts = windowParts;
    definition.keyHelpKey = "__KZKW_OPT1";
    definition.frameSkin = "KZFK_DL_Komado_SeisinSitei";
    definition.frameParts = SpiritTargetFrameParts();
    definition.onOk = onOk;
    return definition;
}

MapTargetDefinition MakeSingleDefinition() {
    MapTargetDefinition definition =
        SpiritDefinitionOf(kMapTargetSpirit, "KZFK_MapG_Seisin", SpiritTargetWindowParts(), SpiritTarget_OnConfirm);
    // These three exist for the single-target selection because its units are picked one by one:
    // they can be toggled, listed and dropped again. The area selection takes all targets of the
    // cast at once.
    definition.onCancel = SpiritTarget_OnCancel;
    definition.onSpecial2 = SpiritTarget_OnOpenList;
    definition.onSpecial1 = SpiritTarget_OnToggle;
    return definition;
}

// The spirit window a selection or confirmation works for: its parent when it is one.
KZT_UIT_Com_Spirit* SpiritWindowOf(KZT_UITask* task) {
    // The dynamic_cast also gives null when the parent is missing or is another kind of task, so
    // callers have to test the result.
    return task != nullptr ? dynamic_cast<KZT_UIT_Com_Spirit*>(task->parent) : nullptr;
}

void CameraToSquad(const TagDun* squad, int32_t speed) {
    // Callers pass the squad of a link or of a unit unchecked; without one the camera stays where
    // it is.
    if (squad == nullptr) return;
    RequestMapCameraMove(squad->State().x, squad->State().y, speed, 2);
}

// The windows shown again after the selection or the execution went back.
void RestoreAfterSelection(KZT_UIT_Com_Spirit* window) {
    // Clears modes 1 and 2 that the selection put on the squads. A missing window skips the cache
    // reset, but the flags and highlights are still renewed.
    rask::mt::SetAllTagsModeBits(0);
    if (window != nullptr) ResetMapListCache(window->link.tag, window->contextFlags);
    UpdateUnitSelectableFlags();
    ClearTargetHighlights();
}

// Only under a free-cursor command menu and outside battle preparation: the caster's squad is shown on its cell
// unless the first target standing there is another unit of the menu's squad.
void ApplyCasterCellRule(KZT_UITask* task, Coordinator* caster, const CoordinatorListMng& targets) {
    KZT_CommandMenuMng* menu = nullptr;
    // The walk goes on to the root even after a menu was found, because a battle preparation task
    // further up must still cancel the rule. The null test keeps the innermost matching menu.
    for (KZT_UITask* each = task; each != nullptr; each = each->parent) {
        if (each->kind == kBattlePrepareTask) return;
        if (each->kind == kCommandMenuTask && GetCommandMenuRow(each) == kFreeCursorMenuRow && menu == nullptr) {
            menu = static_cast<KZT_CommandMenuMng*>(each);
        }
    }
    if (menu == nullptr) return;
    Coordinator* main = rask::mt::GetMainUnit(caster);
    TagDun* squad = main != nullptr ? main->owner : nullptr;
    if (squad == nullptr) return;
    Coordinator* first = nullptr;
    targets.ForEachInPlace([&](Coordinator* unit) {
        TagDun* owner = unit->owner;
        // The shift binds tighter than the mask, so this reads bits 1 and 2 of the word: 4 gives 4
        // >> 1 = 2 and matches, 6 gives 3 and does not. AnimateOnTargets asks for mode 2 on the
        // targets just before it calls this.
        const bool mode2 = unit->group != nullptr && (unit->group->flagsWord >> 1 & 3u) == 2;
        if (mode2 && owner != nullptr && owner->State().x == squad->State().x && owner->State().y == squad->State().y) {
            first = unit;
            // True ends the walk, so the first match in list order decides.
            return true;
        }
        return false;
    });
    // Hiding needs all three conditions. With no target on the cell, with the caster in another
    // squad than the menu's, or with the caster's main unit itself as first target, the flag is
    // set to 1 and the squad is shown.
    const bool hide = first != nullptr && squad == menu->link.tag && first != main;
    SetTagOnMapFlag(squad, hide ? 0 : 1);
}

// The animation of the targets, or of the marks; on failure the state bits set are cleared and nothing commits.
bool AnimateOnTargets(KZT_UITask* task, Coordinator* caster, int32_t code, CoordinatorListMng& targets) {
    // A run for the marks arrives with a null caster and no targets and skips this step. For a
    // single cast the mode has to be set before BuildSpiritAnimations, which counts the targets in
    // group mode 2 and gives up when there are none.
    if (caster != nullptr && targets.Count() > 0) {
        targets.ForEachInPlace([](Coordinator* unit) {
            rask::mt::SetUnitGroupMode(unit, 2);
            return false;
        });
        ApplyCasterCellRule(task, caster, targets);
    }
    TagMapAnimationArray animations;
    TagAnimationWaitParams parameters;
    // The array lives in this stack frame, so the pointer in the parameters is good only until
    // this function returns.
    parameters.animations = &animations;
    if (!BuildSpiritAnimations(parameters, targets, caster, code)) return false;
    KZT_UITask* wait = OpenUITask(MapWindowManager(task), kTagAnimationWaitTask, &parameters, &task->link);
    if (wait == nullptr) {
        // Nothing plays, so nothing is paid: the marks stay as they were.
        rask::mt::SetAllTagsModeBits(0);
        PlayCue(dialoginput::kCueRefuse);
        return false;
    }
    // The end callback notifies the parent and walks up from it to find the command menu, so the
    // link must be in place before the wait ends. The caller stays suspended while the animations
    // play.
    wait->parent = task;
    task->SetStateFlags(kTaskSuspended);
    return true;
}

}  // namespace

const MapTargetDefinition& SpiritSingleTargetDefinition() {
    // Built on the first call and kept for the rest of the program, so callers may hold on to the
    // address of the definition.
    static const MapTargetDefinition definition = MakeSingleDefinition();
    return definition;
}
const MapTargetDefinition& SpiritAreaTargetDefinition() {
    static const MapTargetDefinition definition = SpiritDefinitionOf(
        kMapTargetSpiritOthers, "KZFK_MapG_Seisin_others", SpiritAreaWindowParts(), SpiritArea_OnConfirm);
    return definition;
}

bool IsSpiritGaugeCode(int32_t code) { return IsAmountSpiritKind(code) && code != 33; }

// ---- opening the selection --------------------------------------------------------------------------------------

void KZT_UIT_Com_Spirit::OpenTargetSelect(KZT_UIT_Com_Spirit* window, const MapTargetDefinition* definition,
                                          bool markFlag) {
    // Cast 0 supplies the candidate squads, the caster and the code, so it must be prepared before
    // this call.
    SelectMapTagRecord record{definition, nullptr};
    auto* task = static_cast<KZT_UIT_SelectMapTag*>(
        OpenUITask(MapWindowManager(window), kSelectMapTagTask, &record, &window->link));
    if (task == nullptr) return;
    task->parameters = nullptr;
    task->parent = window;
    CoordinatorListMng units;
    // Collects all possible targets of the cast, selected or not; the units are then reduced to
    // their squads, because the selection works on squads.
    CollectCastTargets(0, units);
    TagListMng squads;
    CollectTagsOfUnits(squads, &units);
    if (markFlag) {
        squads.ForEachInPlace([](TagDun* squad) {
            // Mode 1 stands for a candidate and mode 2 for a selected squad; the toggle callback
            // moves squads between the two.
            SetTagMode(squad, 1);
            return false;
        });
    }
    task->SetCandidateSquads(&squads, true);
    task->preselected = GetCastPilotUnit(0);
    task->openOptions |= kMapTargetIgnorePreselected;
    task->classWords[kSpiritCodeWord] = static_cast<uintptr_t>(GetCastCode(0));
    Coordinator* castUnit = GetCastUnit(0);
    // The cursor starts on the cell of the casting unit's squad. A unit without a squad has no
    // cell, so the cursor is then left alone.
    if (castUnit != nullptr && castUnit->owner != nullptr) {
        task->MoveCursorTo(castUnit->owner->State().x, castUnit->owner->State().y, 1, 2);
    }
    // Suspended last, and only once the selection exists: after a failed open the spirit window
    // goes on taking input. SpiritTarget_OnCancel lifts the flag again.
    window->SetStateFlags(kTaskSuspended);
}

// ---- selection callbacks ------------------------------------------------------------------------------------------

namespace {

// The squads of cast 0's targets (only the selected ones, or all), executed; the selection hides on success.
int ExecuteSelected(KZT_UIT_SelectMapTarget* task, bool selectedOnly = true) {
    CoordinatorListMng units;
    if (selectedOnly) {
        CollectSelectedCastTargets(0, units);
    } else {
        CollectCastTargets(0, units);
    }
    TagListMng squads;
    // The units are reduced to squads, and ExecuteSpiritOnTags turns the squads back into units,
    // so the command lands on the unit that stands for each squad.
    CollectTagsOfUnits(squads, &units);
    if (ExecuteSpiritOnTags(task, squads)) {
        task->SetStateFlags(kTaskSuspended);
        PlayCue(dialoginput::kCueDecide);
    }
    // The result is 0 on success too, since the selection is the parent of the running wait and
    // must not close under it. After a failure it is not suspended here and the player can choose
    // again.
    return 0;
}

// The first unit of the candidate squad on the cursor cell; null when none.
Coordinator* CandidateUnitAtCursor(KZT_UIT_SelectMapTarget* task) {
    Coordinator* unit = task->SelectedUnit();
    // A unit without a squad cannot be a target. The candidate test applies to squad selections
    // alone, because other selection classes carry no candidate list.
    if (unit == nullptr || unit->owner == nullptr) return nullptr;
    auto* tags = dynamic_cast<KZT_UIT_SelectMapTag*>(task);
    if (tags != nullptr && !tags->IsCandidateSquad(unit->owner)) return nullptr;
    // The squad's own unit is returned instead of the one under the cursor, so toggling works on
    // one unit per squad.
    return unit->owner->Unit();
}

}  // namespace

int SpiritTarget_OnConfirm(KZT_UIT_SelectMapTarget* task, void*, int32_t, int32_t, int32_t) {
    // Once something is selected, confirming executes that selection and ignores the unit under
    // the cursor. With nothing selected, the unit under the cursor is selected and executed in one
    // step.
    if (HasSelectedCastTargets(0)) return ExecuteSelected(task);
    Coordinator* unit = CandidateUnitAtCursor(task);
    if (unit == nullptr || ToggleCastTarget(0, unit) != 1) {
        PlayCue(dialoginput::kCueRefuse);
        return 0;
    }
    SetTagMode(unit->owner, 2);
    return ExecuteSelected(task);
}

int SpiritArea_OnConfirm(KZT_UIT_SelectMapTarget* task, void*, int32_t, int32_t, int32_t) {
    // Nothing is toggled in an area selection, so all targets of cast 0 are passed on, not just
    // the selected ones.
    return ExecuteSelected(task, false);
}

int SpiritTarget_OnToggle(KZT_UIT_SelectMapTarget* task, void*, int32_t, int32_t, int32_t) {
    if (task->parent == nullptr || GetMapCamera() == nullptr) return 0;
    Coordinator* unit = CandidateUnitAtCursor(task);
    if (unit == nullptr) return 0;
    // The result tells what happened: 1 selected the unit, 2 took it out again, 3 refused it. The
    // squad's mode follows the first two, and a refusal leaves it unchanged.
    switch (ToggleCastTarget(0, unit)) {
    case 1:
        SetTagMode(unit->owner, 2);
        break;
    case 2:
        SetTagMode(unit->owner, 1);
        PlayCue(dialoginput::kCueDecide);
        break;
    case 3:
        PlayCue(dialoginput::kCueRefuse);
        break;
    default:
        break;
    }
    return 0;
}

int SpiritTarget_OnCancel(KZT_UIT_SelectMapTarget* task, void*, int32_t, int32_t, int32_t) {
    PlayCue(dialoginput::kCueCancel);
    // With targets selected, cancelling asks first. The 0 keeps the selection open under the
    // dialog, and its Yes answer closes it through OnTargetSelectClearConfirmed.
    if (CountSelectedCastTargets(0) > 0) {
        OpenMarkClearDialog(task, OnTargetSelectClearConfirmed);
        return 0;
    }
    KZT_UIT_Com_Spirit* window = SpiritWindowOf(task);
    if (window != nullptr) {
        // Undoes the suspension set by OpenTargetSelect; without this the spirit window would stay
        // inert after the selection is gone.
        window->ClearStateFlags(kTaskSuspended);
        SetUnitTagOnMapFlag(GetTagSetUnit(&window->link), 1);
        CameraToSquad(task->link.tag, 0);
    }
    RestoreAfterSelection(window);
    return 1;
}

int OnTargetSelectClearConfirmed(KZT_UITask* dialog) {
    KZT_UITask* task = dialog != nullptr ? dialog->parent : nullptr;
    if (task == nullptr) return 1;
    // The task is resumed together with the close request, because a suspended task may leave its
    // update before it looks at the request, as the others confirmation does.
    task->ClearStateFlags(kTaskSuspended);
    task->SetStateFlags(kTaskCloseRequest);
    KZT_UIT_Com_Spirit* window = SpiritWindowOf(task);
    if (window != nullptr) SetUnitTagOnMapFlag(GetTagSetUnit(&window->link), 1);
    if (TagDun* squad = task->link.tag) {
        CameraToSquad(squad, 0);
        if (auto* select = dynamic_cast<KZT_UIT_SelectMapTarget*>(task)) {
            // The remembered cell moves to the squad along with the camera, so both point at the
            // same place.
            select->rememberedX = squad->State().x;
            select->rememberedY = squad->State().y;
        }
    }
    RestoreAfterSelection(window);
    return 1;
}

// ---- execution ------------------------------------------------------------------------------------------------

bool ExecuteSpiritCast(KZT_UITask* task, int32_t cast) {
    if (task == nullptr) return false;
    int32_t code = 0;
    Coordinator* caster = nullptr;
    CoordinatorListMng targets;
    // A negative cast stands for the marks: code 0, no caster and no targets go on to
    // AnimateOnTargets, and BuildSpiritAnimations finds the marked pilots itself.
    if (cast >= 0) {
        code = GetCastCode(cast);
        caster = GetCastPilotUnit(cast);
        CollectSelectedCastTargets(cast, targets);
        const int32_t targetClass = GetSpiritTargetClass(code);
        // These two classes get one effect at the caster in place of an animation on each target,
        // so the collected targets are not used on this path and the function returns before
        // AnimateOnTargets.
        if (targetClass == 5 || targetClass == 8) {
            ClearTargetHighlights();
            Coordinator* castUnit = GetCastUnit(cast);
            TagDun* squad = castUnit != nullptr ? castUnit->owner : nullptr;
            CameraToSquad(squad, 1);
            AnimEndWaitParams effect;
            // The ids do not run on without gaps: code 10 gives 43 + 10 = 53, code 22 gives 66 and
            // code 23 gives 45 + 23 = 68.
            effect.animation = SpiritEffectId(code);
            effect.effectMode = 0;
            effect.modeWord = kAnimWaitAtPosition;
            // Where the caster's squad stands, its flight or raised layer included.
            if (castUnit != nullptr) rask::mt::GetUnitWorldPosition(castUnit, effect.x, effect.y, effect.z);
            effect.onEnd = OnSpiritMapEffectDone;
            KZT_UITask* wait = OpenUITask(MapWindowManager(task), kAnimEndWaitTask, &effect, &task->link);
            if (wait == nullptr) {
                PlayCue(dialoginput::kCueRefuse);
                return false;
            }
            // OnSpiritMapEffectDone commits the cast and notifies this parent. Until then the task
            // is suspended and nothing has been paid.
            wait->parent = task;
            task->SetStateFlags(kTaskSuspended);
            return true;
        }
    }
    return AnimateOnTargets(task, caster, code, targets);
}

bool ExecuteSpiritOnTags(KZT_UITask* task, TagListMng& squads) {
    if (task == nullptr) return false;
    CoordinatorListMng targets;
    CollectTagUnits(&targets, &squads);
    // Caster and code still come from cast 0, so the squads must have been collected for that same
    // cast.
    return AnimateOnTargets(task, GetCastPilotUnit(0), GetCastCode(0), targets);
}

bool PreviewSpiritOnTarget(OneTagAnimation& record, TagDun* casterSquad, Coordinator* caster, int32_t code,
                           PilotObject* pilot, TagDun* targetSquad, Coordinator* targetUnit, int32_t* shownHp) {
    Coordinator* main = rask::mt::GetMainUnit(caster);
    RunUnitEffectsWithMask16(casterSquad, main, pilot, code);
    UnitCommandRecord command;
    const int32_t targetClass = GetSpiritTargetClass(code);
    // These classes are aimed at one target and get the squad and unit passed in. Other classes
    // run without a target, and a code with no target class runs no command, which leaves the
    // command record at its defaults.
    if (targetClass == 3 || targetClass == 4 || targetClass == 6 || targetClass == 7) {
        ExecuteUnitCommandOnTarget(casterSquad, main, pilot, code, command, targetSquad, targetUnit, true);
    } else if (targetClass != kNoSpiritTarget) {
        ExecuteUnitCommandOnTarget(casterSquad, main, pilot, code, command, nullptr, nullptr, true);
    }
    const bool gauge = IsSpiritGaugeCode(code);
    // Set before the gauge test, since a command without an amount has still been executed. The
    // false below means no gauges, not a failure.
    record.executed = 1;
    if (!gauge) return false;
    const int32_t maxHp = GetUnitMaxHp(targetUnit);
    // Several commands on one unit are chained through shownHp. With 3000 of 5000 HP and two
    // commands of 1500, the first record runs from 3000 to 4500; the second starts at 4500,
    // reaches 6000 and is cut to 5000.
    record.hpBefore = shownHp != nullptr ? *shownHp : GetUnitHp(targetUnit);
    // Commands that reach several squads list each squad's amount.
    int32_t amount = command.hp;
    for (int32_t i = 0; i < command.listedCount; ++i) {
        // A squad missing from the list keeps the command's general amount. If a squad is listed
        // twice, the later entry counts.
        if (command.listed[i].tag == targetSquad) amount = command.listed[i].hp;
    }
    // A negative amount counts as zero, so the gauge does not run backwards.
    record.hpAfter = record.hpBefore + (amount >= 0 ? amount : 0);
    if (record.hpAfter > maxHp) record.hpAfter = maxHp;
    record.hpMax = maxHp;
    if (shownHp != nullptr) *shownHp = record.hpAfter;
    record.enBefore = GetUnitEn(targetUnit);
    record.enAfter = record.enBefore + (command.en >= 0 ? command.en : 0);
    record.enMax = GetUnitMaxEn(targetUnit);
    return true;
}

void BuildMarkedAnimations(TagDun* squad, TagMapAnimation& animation) {
    Coordinator* first = squad != nullptr ? squad->Unit() : nullptr;
    CoordinatorListMng crewList;
    if (first != nullptr) CollectUnitAndRelatedPiloted(first, crewList);
    Coordinator* crew[kSpiritCrewLimit] = {};
    int32_t crewCount = 0;
    crewList.ForEachInPlace([&](Coordinator* unit) {
        // The walk stops as soon as the array is full, so further crew units are ignored.
        if (crewCount < kSpiritCrewLimit) crew[crewCount++] = unit;
        return crewCount >= kSpiritCrewLimit;
    });
    // Room for six slots of each of six pilots, 36 entries, so the count cannot pass the end of
    // either array.
    int32_t codes[kSpiritCrewLimit * 6] = {};
    Coordinator* casters[kSpiritCrewLimit * 6] = {};
    int32_t count = 0;
    for (int32_t i = 0; i < crewCount; ++i) {
        PilotObject* pilot = crew[i]->pilot;
        // Without pilot data there is no spirit table to read the code from.
        if (pilot == nullptr || pilot->data == nullptr) continue;
        for (int32_t k = 0; k < 6; ++k) {
            if (!IsPilotSpiritSlotMarked(pilot, k)) continue;
            codes[count] = pilot->data->spirits[k].kind;
            // Both arrays share one index, and count moves on with this second write; swapping the
            // two lines would put code and caster into different entries.
            casters[count++] = crew[i];
        }
    }
    animation.AllocRecords(count);
    int32_t shownHp = GetUnitHp(first);
    // The second bound covers an allocation that gave fewer records than asked for.
    for (int32_t n = 0; n < count && n < animation.records.size(); ++n) {
        OneTagAnimation& record = animation.records[n];
        record.kind = 0;
        record.effectMode = 1;
        record.effectId = SpiritEffectId(codes[n]);
        record.name = SpiritName(codes[n]);
        if (first == nullptr) continue;
        PilotObject* pilot = casters[n]->pilot;
        // The squad is both caster and target here. The same shownHp goes through all records, so
        // their order decides where each gauge starts.
        record.gauge = PreviewSpiritOnTarget(record, squad, casters[n], codes[n], pilot, squad, first, &shownHp) ? 1 : 0;
        record.spiritCode = codes[n];
        record.casterSquad = squad;
        record.caster = casters[n];
        record.pilot = pilot;
        record.targetSquad = squad;
        record.targetUnit = first;
    }
}

bool BuildSpiritAnimations(TagAnimationWaitParams& parameters, const CoordinatorListMng& targets, Coordinator* caster,
                           int32_t code) {
    CoordinatorListMng marked;
    TagListMng squads;
    // Marks take precedence: as soon as one pilot is marked, the targets, caster and code passed
    // in are ignored.
    if (CollectMarkedPilotUnits(marked) > 0) {
        marked.ForEachInPlace([&](Coordinator* unit) {
            TagDun* squad = rask::mt::GetMainUnit(unit) != nullptr ? rask::mt::GetMainUnit(unit)->owner : unit->owner;
            // A squad with several marked pilots is added once. BuildMarkedAnimations then gathers
            // all its marked commands into that one animation, so a second entry would play them
            // twice.
            if (squad != nullptr && rask::mt::IndexOfTag(squads, squad) < 0) squads.Append(squad);
            return false;
        });
        if (parameters.animations == nullptr || !parameters.animations->Allocate(squads.Count())) return false;
        int32_t i = 0;
        squads.ForEachInPlace([&](TagDun* squad) {
            TagMapAnimation& animation = (*parameters.animations)[i++];
            // The array was allocated for exactly as many squads as this walk visits, so the index
            // stays in range.
            animation.squad = squad;
            BuildMarkedAnimations(squad, animation);
            return false;
        });
        parameters.count = squads.Count();
        parameters.onEnd = OnSpiritAnimationsDone;
        return true;
    }
    if (rask::mt::CountUnitsGroupMode2(&targets) <= 0) return false;
    CollectTagsOfUnits(squads, const_cast<CoordinatorListMng*>(&targets));
    if (parameters.animations == nullptr || !parameters.animations->Allocate(squads.Count())) return false;
    TagDun* casterSquad = rask::mt::GetMainUnit(caster) != nullptr ? rask::mt::GetMainUnit(caster)->owner : nullptr;
    PilotObject* pilot = caster != nullptr ? caster->pilot : nullptr;
    int32_t i = 0;
    squads.ForEachInPlace([&](TagDun* squad) {
        TagMapAnimation& animation = (*parameters.animations)[i++];
        animation.squad = squad;
        // False continues with the next squad, so a failed allocation leaves this squad without
        // records and does not stop the others.
        if (!animation.AllocRecords(1)) return false;
        OneTagAnimation& record = animation.records[0];
        record.kind = 0;
        record.effectMode = 1;
        record.effectId = SpiritEffectId(code);
        record.name = SpiritName(code);
        Coordinator* unit = squad->Unit();
        bool gauge = false;
        // Only a squad whose unit is in group mode 2 is previewed. Another squad in the list keeps
        // the effect and name but is recorded as not executed and without gauges.
        if (unit != nullptr && unit->group != nullptr && (unit->group->flagsWord >> 1 & 3u) == 2) {
            gauge = PreviewSpiritOnTarget(record, casterSquad, caster, code, pilot, squad, unit, nullptr);
            record.spiritCode = code;
            record.casterSquad = casterSquad;
            record.caster = caster;
            record.pilot = pilot;
            record.targetSquad = squad;
            record.targetUnit = unit;
        } else {
            record.executed = 0;
        }
        record.gauge = gauge ? 1 : 0;
        return false;
    });
    parameters.count = squads.Count();
    parameters.onEnd = OnSpiritAnimationsDone;
    return true;
}

// ---- the end ------------------------------------------------------------------------------------------------

int OnSpiritAnimationsDone(KZT_UITask* task, void*) {
    auto* wait = dynamic_cast<KZT_UIT_TagAnimationWait*>(task);
    // A wait that counted no squads commits nothing. The commit comes before the queries below, so
    // motions the command has just readied are found.
    if (wait == nullptr || wait->count != 0) CommitSpiritCasts();
    KZT_UITask::NotifyParent(task, kTaskCloseToFocus);
    rask::mt::SetAllTagsModeBits(0);
    RestoreUnitTagOnMapFlag(GetTagSetUnit(&task->link));
    const bool motion = IsAnyMotionAvailable();
    if (motion) SetMapSequenceState(kMapSeqMotionScan, GetMapSequenceState());
    if (KZT_CommandMenuMng* menu = FindCommandMenuAncestor(task)) RelinkCommandMenus(menu, nullptr, nullptr);
    for (KZT_UITask* each = task->parent; each != nullptr; each = each->parent) {
        if (each->kind != kCommandMenuTask || GetCommandMenuRow(each) != kFreeCursorMenuRow) continue;
        if (TagDun* squad = each->link.tag) {
            CameraToSquad(squad, 0);
            Coordinator* unit = GetTagSetUnit(&each->link);
            // A squad with a carrier link of 0 or more is left as it is; one with a link of -1 is
            // shown on the map again.
            if (unit != nullptr && squad->State().carrierLink < 0) SetUnitTagOnMapFlag(unit, 1);
        }
        if (motion) {
            each->OnMessage(0, 4, reinterpret_cast<void*>(uintptr_t{2}));
            each->OnMessage(0, 3, nullptr);
        }
        // Only the nearest free-cursor menu is handled; menus further up are left alone.
        break;
    }
    KZT_UI_TaskMng& manager = MapWindowManager(task);
    if (manager.focus != nullptr && manager.focus->kind == kBattlePrepareTask) {
        RefreshBattlePrepareAfterSpirit(manager.focus);
        // The defence window of a computer's attack is built again when the command readied an automatic motion of
        // a unit in its battle.
        const auto* prepare = dynamic_cast<const KZT_UIT_BattlePrepare*>(manager.focus);
        if (IsAnyAutoMotionAvailable() && prepare != nullptr && prepare->forComputerAttack) {
            RequestDefenceWindowRebuild();
        }
    }
    UpdateUnitSelectableFlags();
    ClearTargetHighlights();
    return kTaskCloseToFocus;
}

int OnSpiritMapEffectDone(KZT_UITask* task) {
    // There is no squad count to check here, because this wait is opened for one prepared cast.
    // The commit again comes before the motion query.
    CommitSpiritCasts();
    KZT_UITask::NotifyParent(task, kTaskCloseToFocus);
    rask::mt::SetAllTagsModeBits(0);
    UpdateUnitSelectableFlags();
    ClearTargetHighlights();
    if (IsAnyMotionAvailable()) SetMapSequenceState(kMapSeqMotionScan, GetMapSequenceState());
    return kTaskCloseToFocus;
}
