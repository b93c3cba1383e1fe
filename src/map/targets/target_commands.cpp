/*
 * Runs the Ok, Cancel and Special1 callbacks of a squad target window for repair, supply,
 * collection, persuasion and tactics, and draws the guides of its skins. A constant definition
 * ties a target type to its skin parts and callbacks, and the window's own state tells a callback
 * what is selected. Repair, supply and tactics first play a plate: the window is marked as
 * running, a wait task is opened over it, and a finish callback completes the command when the
 * plate ends. Collection and persuasion finish directly in their confirm callback. Repair and
 * supply share one command record, so only one such command can be pending.
 */
#include "map/targets/target_commands.h"

#include "app/input/input_actions.h"
#include "map/providers/battle_counters.h"
#include "battle/rewards/battle_result_summary.h"
#include "ui/providers/battle_reward.h"
#include "map/providers/support_command.h"
#include "data/lists/unit_list_mng.h"
#include "data/squads/carriers.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_dun.h"
#include "data/tag_crew.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_programs.h"
#include "draw2d/text/text_style.h"
#include "map/command_targets.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "draw2d/providers/map_loop.h"
#include "map/map_target_services.h"
#include "ui/providers/map_window_services.h"
#include "map/plates/tag_animation_builders.h"
#include "map/sequence/map_sequence.h"
#include "rules/providers/unit_selectable_flags.h"
#include "rules/ranges/target_lists.h"
#include "rules/spirits/unit_commands.h"
#include "rules/providers/persuasion.h"
#include "data/stage_rules.h"
#include "data/providers/command_menu_row.h"
#include "ui/dialogs/dialog_input.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"

namespace {

using dialoginput::PlayCue;
using rask::mt::TagDun;
using vela::mt::Coordinator;

// State flag put on the collect window by CancelCollect, so that the parent goes away together
// with the target window.
constexpr uint16_t kCloseRequest = 0x80;
// Map sequence state entered once collection, persuasion or a tactic is done. Repair and supply do
// not set it in their callbacks here.
constexpr int32_t kUnitActionEndState = 21;
// One bit per action number. The mask is taken out of the window's disabledActions while a tactics
// area is fixed and put back when the choice is undone.
constexpr uint32_t kAreaStepActions = (1u << kActionNext) | (1u << kActionPrevious);
constexpr int32_t kTacticsPlateValueA = 2;
constexpr int32_t kTacticsPlateEffect = 13;
// A glyph whose action cannot be used now: its colour at half brightness.
constexpr uint16_t kGreyedBrightness = 128;
// The executed text of a plate whose command changed something.
constexpr const char* kChangedText = "1";

// The command being shown and applied when the support animation ends.
UnitCommandRecord g_supportCommand;

void MoveCameraToSquad(const TagDun* tag, int32_t exact) {
    int32_t x = 0;
    int32_t y = 0;
    // A squad without a map cell leaves the camera where it is.
    if (GetTagMapCell(tag, x, y)) RequestMapCameraMove(x, y, exact, 2);
}

// The command's plate on the target squad: highlights cleared, the camera on the squad, the wait task over the
// window, which sleeps until it ends.
int PlaySupportPlate(KZT_UIT_SelectMapTarget* window, TagAnimationSet& set) {
    // The running state is set before the wait task is opened, so the window is already marked
    // when the plate starts.
    window->state = kMapTargetCommandRunningEnd17;
    ClearTargetHighlights();
    MoveCameraToSquad(window->selection.tag, 1);
    // The window is suspended only if the wait task really opened; otherwise there would be no
    // task whose end could wake it.
    if (OpenTagAnimationWait(set, window) != nullptr) window->AddStateFlags(kTaskSuspended);
    return kTaskKeepRunning;
}

// Wraps a single squad in a temporary list, because the plate builder works on lists. The callback
// and its argument are handed on for the plate's end, so the argument, here the target window,
// must live until then. Returns false when no plate could be built.
bool BuildOneSquadPlate(TagAnimationSet& set, TagDun* squad, int32_t valueA, int32_t effect, const char* nameKey,
                        TagAnimationEndCallback onEnd, void* argument, const char* executedText,
                        const TagGaugeRecord* gauges) {
    TagListMng squads;
    squads.Append(squad);
    const bool built = BuildTagAnimations(set, squads, valueA, effect, GetSysText(nameKey, 0), onEnd, argument,
                                          executedText, gauges, nullptr);
    squads.Clear();
    return built;
}

// ---- guide texts of the window skins ------------------------------------------------------------------------------

void DrawGuideKey(SkinRecord record, DrawParam* param, const char* key) {
    KZT_Skin* skin = GetSystemSkin();
    // Only a table part group has the sub-part that is looked up next, so other record kinds draw
    // nothing.
    if (skin == nullptr || record == nullptr || record[14] != skinfmt::kTablePartGroup) return;
    SkinRecord part = skin->GetSubPartTarget(record);
    const char* text = GetSysText(key, 0);
    if (part != nullptr && text != nullptr) skin->DrawTextSubPart(text, part, 0, param, 0);
}

void DrawGuideFrame(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || record == nullptr || record[14] != skinfmt::kTablePartGroup) return;
    SkinRecord part = skin->GetSubPartTarget(record);
    if (part == nullptr) return;
    // Running the part may change the shared text style, so the style is saved first and restored
    // afterwards. An early return above must stay before the save, or the pair would be
    // unbalanced.
    SaveTextStyleExtras();
    skin->RunPart(part, param);
    RestoreTextStyleBackup();
}

void DrawRepairGuide(SkinRecord record, DrawParam* param) { DrawGuideKey(record, param, "BTKW_MAPGUIDE_REPAIR"); }
void DrawSupplyGuide(SkinRecord record, DrawParam* param) { DrawGuideKey(record, param, "BTKW_MAPGUIDE_SUPPLY"); }
void DrawTacticsGuide(SkinRecord record, DrawParam* param) {
    // The draw parameter carries the target window as user data. Without it the guide falls back
    // to the text for selecting an area, the same as when areaChosen is 0.
    const auto* window = param != nullptr ? static_cast<const KZT_UIT_SelectMapTarget*>(param->userData) : nullptr;
    const bool chosen = window != nullptr && window->areaChosen != 0;
    DrawGuideKey(record, param, chosen ? "BTKW_EFFECTAREA_ACCEPT" : "BTKW_EFFECTAREA_SELECT");
}

// The collection's guide: its text and the Special1 glyph that picks a squad, greyed while the squad under the
// cursor cannot be picked.
void DrawCollectGuide(SkinRecord record, DrawParam* param) {
    DrawGuideKey(record, param, "BTKW_MAPGUIDE_COLLECT");
    KZT_Skin* skin = GetSystemSkin();
    auto* window = param != nullptr ? static_cast<KZT_UIT_SelectMapTarget*>(param->userData) : nullptr;
    if (skin == nullptr || window == nullptr || record == nullptr || record[14] != skinfmt::kTablePartGroup) return;
    SkinRecord part = skin->GetSubPartTarget(record);
    if (part == nullptr) return;
    // The glyph gets its own copy of the parameters, so the dimming does not leak into whatever
    // the caller draws next with the same block.
    DrawParam glyph = *param;
    // The same window answers for the cursor on every draw, so the glyph follows the cursor
    // without any stored state.
    if (!window->PickAtCursor()) {
        glyph.flags |= drawflag::kBrightness;
        glyph.brightness = kGreyedBrightness;
    }
    DrawKeyGlyph(*skin, part, 0, kActionSpecial1, &glyph);
}

// The Ok glyph that confirms the collection.
void DrawCollectOkGuide(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || param == nullptr || record == nullptr || record[14] != skinfmt::kTablePartGroup) return;
    SkinRecord part = skin->GetSubPartTarget(record);
    if (part == nullptr) return;
    SaveTextStyleExtras();
    DrawKeyGlyph(*skin, part, 0, kActionOk, param);
    RestoreTextStyleBackup();
}

// Callback 1 the guide text, callback 2 the guide frame.
constexpr SkinCallback kRepairParts[] = {nullptr, DrawRepairGuide, DrawGuideFrame};
constexpr SkinCallback kSupplyParts[] = {nullptr, DrawSupplyGuide, DrawGuideFrame};
constexpr SkinCallback kTacticsParts[] = {nullptr, DrawTacticsGuide, DrawGuideFrame};
// Unlike the other tables, slot 2 draws the Ok glyph here instead of the plain frame.
constexpr SkinCallback kCollectParts[] = {nullptr, DrawCollectGuide, DrawCollectOkGuide};

// Adapter to the callback signature: the parameter block and the attack check are dropped, since
// ConfirmSupply takes neither.
int ConfirmSupplyOk(KZT_UIT_SelectMapTarget* window, void*, int32_t x, int32_t y, int32_t) {
    return ConfirmSupply(window, x, y);
}

// Builds a definition at compile time. Callbacks left out stay null, so a type that needs its own
// Cancel or Special1 has to pass it; of the definitions below, only collection passes both.
constexpr MapTargetDefinition TargetDefinition(uint32_t type, const char* skin, SkinCallbacks parts,
                                               MapTargetCallback ok, MapTargetCallback cancel = nullptr,
                                               MapTargetCallback special1 = nullptr) {
    MapTargetDefinition d;
    d.type = type;
    d.windowSkin = skin;
    d.windowParts = parts;
    d.keyHelpKey = kTargetInfoKeyHelp;
    d.onOk = ok;
    d.onCancel = cancel;
    d.onSpecial1 = special1;
    return d;
}

constexpr MapTargetDefinition kRepairTargets =
    TargetDefinition(kMapTargetRepair, "KZFK_MapG_Shuuri", kRepairParts, ConfirmRepair);
constexpr MapTargetDefinition kSupplyTargets =
    TargetDefinition(kMapTargetSupply, "KZFK_MapG_hokyuu", kSupplyParts, ConfirmSupplyOk);
constexpr MapTargetDefinition kCollectTargets = TargetDefinition(kMapTargetCollect, "KZFK_MapG_Kaishuu", kCollectParts,
                                                                 ConfirmCollect, CancelCollect, ToggleCollectTarget);
constexpr MapTargetDefinition kTacticsTargets =
    TargetDefinition(kMapTargetTactics, "KZFK_MapG_Senjutu2", kTacticsParts, ConfirmTacticsArea, CancelTacticsArea);
// Persuasion has neither a skin nor skin parts, which is why its record below also carries a null
// skin.
constexpr MapTargetDefinition kPersuasionTargets =
    TargetDefinition(kMapTargetPersuasion, nullptr, nullptr, ConfirmPersuasion);

// ---- tactics area cells -------------------------------------------------------------------------------------------

bool IsInArea(int32_t x, int32_t y) {
    const MapCell* cell = GetMapGrid().At(x, y);
    // A position for which the grid has no cell counts as outside the area, so callers need no
    // bounds check of their own.
    return cell != nullptr && cell->attackMark != 0;
}

bool IsChosenCell(int32_t x, int32_t y) {
    const MapCell* cell = GetMapGrid().At(x, y);
    return cell != nullptr && cell->placementMark != 0;
}

void ClearChosenCells() {
    MapGrid& grid = GetMapGrid();
    // The cells lie in one flat array, so a single index covers the grid: 30 by 20 cells run from
    // 0 to 599. An empty grid runs no pass.
    for (int32_t i = 0; i < grid.width * grid.height; ++i) grid.cells[i].placementMark = 0;
}

}  // namespace

// ---- records of the command menu ---------------------------------------------------------------------------------

SelectMapTagRecord* PersuasionTargetRecord() {
    // The record is built on the first call and the same one is returned afterwards, so callers
    // share it and a change made through the pointer stays. The three records below work alike.
    static SelectMapTagRecord record{&kPersuasionTargets, nullptr};
    return &record;
}
SelectMapTagRecord* RepairTargetRecord() {
    static SelectMapTagRecord record{&kRepairTargets, kRepairTargets.windowSkin};
    return &record;
}
SelectMapTagRecord* SupplyTargetRecord() {
    static SelectMapTagRecord record{&kSupplyTargets, kSupplyTargets.windowSkin};
    return &record;
}
SelectMapTagRecord* CollectionTargetRecord() {
    static SelectMapTagRecord record{&kCollectTargets, kCollectTargets.windowSkin};
    return &record;
}
const MapTargetDefinition& TacticsAreaDefinition() { return kTacticsTargets; }

// ---- repair and supply --------------------------------------------------------------------------------------------

int ConfirmRepair(KZT_UIT_SelectMapTarget* window, void*, int32_t, int32_t, int32_t) {
    // The target comes from the window's selection, not from the cell arguments, so the candidate
    // check must pass before the squad is used.
    if (!IsSelectionCandidate(window)) {
        PlayCue(dialoginput::kCueRefuse);
        return kTaskKeepRunning;
    }
    TagDun* target = window->selection.tag;
    // Fills the shared record before the gauges are computed, because the plate shows the HP
    // amount found here. A null member means the command addresses the squad rather than one crew
    // member.
    SetupSupportCommand(&g_supportCommand, window->link.tag, GetTagSetUnit(&window->link), target, nullptr,
                        kSupportRepair);
    TagGaugeRecord gauges;
    FillGaugeRecord(gauges, target->Unit());
    // With an amount of 0 the gauge keeps its present value and the executed text is empty; with
    // 500 the gauge gains 500 and the text is "1". The plate plays in both cases.
    const bool changed = g_supportCommand.hp >= 1;
    if (changed) AddToGaugeRecord(gauges, g_supportCommand.hp, 0);
    TagAnimationSet set;
    if (!BuildOneSquadPlate(set, target, kSupportPlateValueA, kRepairPlateEffect, "BTKW_COMMANDMENU_UNIT_REPAIR",
                            FinishSupportCommand, window, changed ? kChangedText : "", &gauges)) {
        // Without a plate there is no end callback, so the window simply stays open and the
        // repair's results are not applied.
        return kTaskKeepRunning;
    }
    return PlaySupportPlate(window, set);
}

int ConfirmSupply(KZT_UIT_SelectMapTarget* window, int32_t, int32_t) {
    if (window == nullptr) return kTaskKeepRunning;
    TagDun* target = window->selection.tag;
    Coordinator* member = window->SelectedUnit();
    // The candidate check comes first, so the crew slot is looked up only for a valid squad. A
    // slot below 0 means the selected member does not belong to it.
    if (!IsSelectionCandidate(window) || GetTagCrewSlot(target, member) < 0) {
        PlayCue(dialoginput::kCueRefuse);
        return kTaskKeepRunning;
    }
    // The member's plate always counts as changed, whatever EN the supply brings.
    TagGaugeRecord gauges;
    FillGaugeRecord(gauges, member);
    SetupSupportCommand(&g_supportCommand, window->link.tag, GetTagSetUnit(&window->link), target, member,
                        kSupportSupply);
    // The amount goes in as the second value, for EN, with 0 for HP; the repair passes its HP the
    // other way round.
    AddToGaugeRecord(gauges, 0, g_supportCommand.en);
    TagAnimationSet set;
    if (!BuildOneSquadPlate(set, target, kSupportPlateValueA, kSupplyPlateEffect, "BTKW_COMMANDMENU_UNIT_SUPPLY",
                            FinishSupportCommand, window, kChangedText, &gauges)) {
        return kTaskKeepRunning;
    }
    return PlaySupportPlate(window, set);
}

int FinishSupportCommand(KZT_UITask*, void* targetWindow) {
    auto* window = static_cast<KZT_UIT_SelectMapTarget*>(targetWindow);
    // The selection is checked again because frames have passed since the confirm. If the member
    // is gone or the window has another type, the results are skipped, yet the wait task still
    // finishes.
    if (window != nullptr && window->SelectedUnit() != nullptr &&
        (window->Type() == kMapTargetRepair || window->Type() == kMapTargetSupply)) {
        // The stage rule is read when the plate ends and only withholds rewards; the results call
        // is made either way.
        const BattleRewardConditions conditions{.rewardsWithheld = IsStageRuleOn(kStageRuleNoBattleRewards)};
        ApplySupportCommandResults(GetBattleResultSummary(), GetBattleRewardRecord(), conditions);
    }
    return kTaskFinished;
}

// ---- collect ------------------------------------------------------------------------------------------------------

int ToggleCollectTarget(KZT_UIT_SelectMapTarget* window, void*, int32_t x, int32_t y, int32_t) {
    // Both casts give null for a null window, and a parent that is not a collect owner gives null
    // too. These cases and a cell without a candidate squad are ignored without a cue.
    auto* squads = dynamic_cast<KZT_UIT_SelectMapTag*>(window);
    auto* owner = window != nullptr ? dynamic_cast<CollectTargetOwner*>(window->parent) : nullptr;
    TagDun* tag = FindPlacedTagAt(x, y);
    if (squads == nullptr || owner == nullptr || !squads->IsCandidateSquad(tag)) return kTaskKeepRunning;
    TagListMng& chosen = owner->ChosenCollectTags();
    // Remove doubles as the membership test. The first press finds nothing, appends the squad and
    // sets mode 2; a second press on the same squad removes it and sets mode 1.
    if (chosen.Remove(tag)) {
        rask::mt::SetTagMode(tag, 1);
    } else {
        chosen.Append(tag);
        rask::mt::SetTagMode(tag, 2);
    }
    PlayCue(dialoginput::kCueDecide);
    return kTaskKeepRunning;
}

int ConfirmCollect(KZT_UIT_SelectMapTarget* window, void*, int32_t, int32_t, int32_t) {
    auto* owner = window != nullptr ? dynamic_cast<CollectTargetOwner*>(window->parent) : nullptr;
    if (owner == nullptr) {
        PlayCue(dialoginput::kCueRefuse);
        return kTaskKeepRunning;
    }
    TagListMng& chosen = owner->ChosenCollectTags();
    // The squad under the selection is used only when none was picked. With two squads picked, Ok
    // takes those two, wherever the cursor stands.
    if (chosen.Count() == 0 && IsSelectionCandidate(window)) chosen.Append(window->selection.tag);
    // The owner has the last word, and it is asked after the fallback so that it sees the final
    // list. Nothing on the map has been changed before this point.
    if (!owner->CheckCollect()) {
        PlayCue(dialoginput::kCueRefuse);
        return kTaskKeepRunning;
    }
    UpdateUnitSelectableFlags();
    ClearTargetHighlights();
    MoveCameraToSquad(window->link.tag, 0);
    // Resets the squad modes that ToggleCollectTarget set while the player was picking.
    rask::mt::SetAllTagsModeBits(0);
    SetMapSequenceState(kUnitActionEndState, kMapSeqKeepContinue);
    PlayCue(dialoginput::kCueDecide);
    return kTaskCloseAll;
}

int CancelCollect(KZT_UIT_SelectMapTarget* window, void*, int32_t, int32_t, int32_t) {
    UpdateUnitSelectableFlags();
    ClearTargetHighlights();
    MoveCameraToSquad(window->link.tag, 0);
    // Returning finished ends only this window, so the parent is asked to close through its own
    // flag. The map sequence state is left alone, since no action was spent.
    if (window->parent != nullptr) window->parent->AddStateFlags(kCloseRequest);
    rask::mt::SetAllTagsModeBits(0);
    PlayCue(dialoginput::kCueCancel);
    return kTaskFinished;
}

// ---- persuasion ---------------------------------------------------------------------------------------------------

int ConfirmPersuasion(KZT_UIT_SelectMapTarget* window, void*, int32_t, int32_t, int32_t attackCheck) {
    // A nonzero attack check or an invalid selection is passed over silently, without the refuse
    // cue the other confirms play.
    if (attackCheck != 0 || !IsSelectionCandidate(window)) return kTaskKeepRunning;
    // Persuasion has no plate, so it is applied at once, and the lines after it do the closing
    // work that a finish callback would do elsewhere.
    ApplyPersuade(GetTagSetUnit(&window->link), window->selection.tag->Unit());
    SetMapSequenceState(kUnitActionEndState, kMapSeqKeepContinue);
    UpdateUnitSelectableFlags();
    PlayCue(dialoginput::kCueDecide);
    ClearTargetHighlights();
    KZT_UITask::NotifyParent(window, kTaskSuspended);
    return kTaskCloseAll;
}

// ---- tactics area -------------------------------------------------------------------------------------------------

void BuildTacticsCandidatesAt(KZT_UIT_SelectMapTarget* window, int32_t x, int32_t y) {
    if (window == nullptr) return;
    ClearTagCandidateMarksA();
    // A window opened without a squad list gets its own one, so the confirm callback can read the
    // candidates through the same pointer.
    if (window->squadList == nullptr) window->squadList = &window->ownSquads;
    TagListMng& candidates = *window->squadList;
    candidates.Clear();
    int32_t ownX = -1;
    int32_t ownY = -1;
    GetTagMapCell(window->link.tag, ownX, ownY);
    // The acting squad's own cell is accepted even when it carries no area mark: a squad at 5, 7
    // can centre the tactic on 5, 7.
    if (IsInArea(x, y) || (x == ownX && y == ownY)) {
        AppendTacticsAreaTargets(window->link.tag, x, y, candidates);
    } else {
        // Outside the area the marks and the highlight of the previous position must go, or
        // IsChosenCell would still accept those cells.
        ClearChosenCells();
        RangeHighlight().Clear();
    }
    // The list was refilled, so its cursor and the window's candidate index from the old contents
    // no longer apply.
    candidates.ResetCursor();
    window->candidateIndex = -1;
    UpdateUnitSelectableFlags();
}

int ConfirmTacticsArea(KZT_UIT_SelectMapTarget* window, void*, int32_t x, int32_t y, int32_t) {
    // Ok works in two stages. The first press fixes the area under the cursor, provided it holds
    // at least one candidate; the second, on a chosen cell, plays the command.
    if (window->areaChosen == 0) {
        if (!IsInArea(x, y) || window->squadList == nullptr || window->squadList->Count() == 0) {
            PlayCue(dialoginput::kCueRefuse);
            return kTaskKeepRunning;
        }
        // The cell is kept so that CancelTacticsArea can bring the camera back to it.
        window->areaX = static_cast<int16_t>(x);
        window->areaY = static_cast<int16_t>(y);
        window->areaChosen = 1;
        // Stepping with next and previous becomes available only now that the candidate list is
        // fixed.
        window->disabledActions &= ~kAreaStepActions;
        GetMapAreaHighlight(kTargetOutlineHighlight).Clear();
        PlayCue(dialoginput::kCueDecide);
        return kTaskKeepRunning;
    }
    if (!IsChosenCell(x, y)) {
        PlayCue(dialoginput::kCueRefuse);
        return kTaskKeepRunning;
    }
    ClearTargetHighlights();
    TagAnimationSet set;
    if (window->squadList == nullptr ||
        !BuildTagAnimations(set, *window->squadList, kTacticsPlateValueA, kTacticsPlateEffect,
                            GetSysText("BTKW_TACCOMMAND", 0), FinishTacticalCommand, window, nullptr, nullptr,
                            nullptr)) {
        return kTaskKeepRunning;
    }
    window->state = kMapTargetCommandRunning;
    if (OpenTagAnimationWait(set, window) != nullptr) window->AddStateFlags(kTaskSuspended);
    PlayCue(dialoginput::kCueDecide);
    return kTaskKeepRunning;
}

int CancelTacticsArea(KZT_UIT_SelectMapTarget* window, void*, int32_t, int32_t, int32_t) {
    // Cancel mirrors the two stages: with no area fixed it leaves the window, otherwise it only
    // drops the area and returns to choosing.
    if (window->areaChosen == 0) {
        const int result = window->DefaultCancel();
        // The command menu is made visible again. The qualified call runs the base class version
        // even if the menu's class overrides it.
        if (KZT_UITask* menu = FindMapTaskByKind(kCommandMenuTask)) menu->KZT_UITask::RemoveStateFlags(kTaskDrawOff);
        return result;
    }
    window->areaChosen = 0;
    window->disabledActions |= kAreaStepActions;
    RequestMapCameraMove(window->areaX, window->areaY, 1, 2);
    int32_t x = 0;
    int32_t y = 0;
    GetMapCursorCell(x, y);
    // The candidates are rebuilt for the cell the cursor is on now, which may differ from the area
    // that was fixed.
    BuildTacticsCandidatesAt(window, x, y);
    PlayCue(dialoginput::kCueCancel);
    return kTaskKeepRunning;
}

int FinishTacticalCommand(KZT_UITask*, void* targetWindow) {
    auto* window = static_cast<KZT_UIT_SelectMapTarget*>(targetWindow);
    if (window == nullptr) return kTaskCloseAll;
    const auto* params = static_cast<const TacticsAreaParams*>(window->parameters);
    SetMapSequenceState(kUnitActionEndState, kMapSeqKeepContinue);
    // The parameter block and the row it points to belong to the opener and are used only when the
    // animation ends, so both must outlive the plate.
    if (params != nullptr && params->openerSelectedRow != nullptr) {
        const Coordinator* acting = GetTagSetUnit(&window->link);
        int32_t row = 0;
        int32_t index = 0;
        if (params->openerUnits != nullptr) {
            // Counts the units up to the acting one: in a list A, B, C with B acting, A raises the
            // index to 1 and B stores row 1. If the unit is not found or there is no list, the row
            // stays 0.
            params->openerUnits->ForEachInPlace([&](Coordinator* unit) {
                if (unit == acting) {
                    row = index;
                    return true;
                }
                ++index;
                return false;
            });
        }
        *params->openerSelectedRow = row;
    }
    return kTaskCloseAll;
}
