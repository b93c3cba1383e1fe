/*
 * Takes a combine or separate command from the robot list to the changed units on the map.
 * Choosing a row opens a preview of the partner, whose confirmation opens a yes/no question; a yes
 * normally starts an effect wait, and the end of that wait performs the change, places the
 * resulting units and decides where the command goes on. Each step finds its data through the task
 * it is given: the unit through the link, the robot ids in the class words, the change kind in the
 * preview's row or the wait's command, and the command menu by walking up the parents. Links,
 * class words and parents must therefore be set when a task is opened.
 */
#include "ui/providers/shape_change_dialogs.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_registry.h"
#include "data/tag_crew.h"
#include "data/window_queries.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/skin/skin_programs.h"
#include "map/command_targets.h"
#include "data/providers/map_layers.h"
#include "draw2d/providers/map_loop.h"
#include "map/sequence/map_sequence.h"
#include "map/windows/map_anim_waits.h"
#include "rules/roster/unit_lists.h"
#include "rules/squad_queries.h"
#include "rules/unit_container.h"
#include "data/event_manager.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/dialog_panes.h"
#include "ui/dialogs/disp_dialog.h"
#include "ui/dialogs/list_dialogs.h"
#include "ui/exec_tasks.h"
#include "ui/menus/command_menu.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"
#include "ui/providers/list_window.h"
#include "unitdev/records/shape_change_services.h"
#include "ui/providers/unit_lists.h"

namespace {

using dialoginput::kCueCancel;
using dialoginput::kCueDecide;
using dialoginput::PlayCue;
using vela::mt::Coordinator;

constexpr const char* kRobotSelectLayout = "KZFK_DL_Select_Robot_A";
constexpr int32_t kConfirmLineCount = 3;
constexpr int32_t kAnswerNo = 1;
constexpr uint32_t kMaximaFlag = 1;
constexpr int32_t kSquadListKind = 1;
constexpr int kMenuReopenFrames = 2;
// The class word of a command menu that keeps the change kind for the end of a layer change.
constexpr int kMenuChangeKindWord = 4;
// The layer each terrain mode 1..3 of a resulting unit's cell gives.
constexpr int32_t kLayerOfTerrainMode[4] = {-1, 0, 1, 2};

constexpr const char* kCombineLines[kConfirmLineCount] = {"BTKW_GRCOMBINE_CONFIRM_1", "BTKW_GRCOMBINE_CONFIRM_2",
                                                          "BTKW_GRCOMBINE_CONFIRM_3"};
constexpr const char* kSeparateLines[kConfirmLineCount] = {"BTKW_SSEPARATE_CONFIRM_1", "BTKW_SSEPARATE_CONFIRM_2",
                                                           "BTKW_SSEPARATE_CONFIRM_3"};

// The one gauge record behind both robot lists. LoadGauges hands out its address as the list item,
// so it has to be static, and each successful fill overwrites the one before.
UnitChoiceEntry g_gauges;

// Ids pass through class words as 32-bit patterns. WordOfId(-1) stores 0xFFFFFFFF without sign
// extension and IdWord turns it back into -1, so compare ids only after IdWord; the raw word does
// not equal -1 where pointers have 64 bits.
int32_t IdWord(uintptr_t word) { return static_cast<int32_t>(static_cast<uint32_t>(word)); }
uintptr_t WordOfId(int32_t id) { return static_cast<uint32_t>(id); }

// Without a row the kind is 0, which matches none of the change kinds 13 to 15.
int32_t PreviewKind(const KZT_UIT_DispDialog* preview) {
    return preview != nullptr && preview->row != nullptr ? preview->row->id : 0;
}

// The carrier whose squad a free cursor's menu carries for a unit launched from it.
Coordinator* MenuCarrier(const KZT_CommandMenuMng* menu) {
    const auto* carried = menu != nullptr ? static_cast<const TagListMng*>(menu->carriedList) : nullptr;
    rask::mt::TagDun* tag = carried != nullptr ? carried->First() : nullptr;
    return tag != nullptr ? GetTagSlotUnit(tag, 0) : nullptr;
}

// Links nothing and returns false when the menu carries no squad or the unit has no tag.
bool BoardMenuCarrier(const KZT_CommandMenuMng* menu, Coordinator* unit) {
    Coordinator* carrier = MenuCarrier(menu);
    rask::mt::TagDun* tag = GetUnitTag(unit);
    return carrier != nullptr && tag != nullptr && rask::mt::LinkTagToCarrier(tag, carrier);
}

bool IsSquadListWindow(KZT_UITask* task) {
    const KZT_UIT_SF_ListWindow* window = AsListWindow(task);
    return window != nullptr && window->windowWord == kSquadListKind;
}

// The first list window of the menu's manager that lists squads, refilled on the unit.
void ReloadSquadList(const KZT_CommandMenuMng* menu, Coordinator* unit) {
    // The menu itself must not be null here; FinishChange, the caller, has already returned in
    // that case.
    if (menu->owner == nullptr) return;
    if (KZT_UITask* list = menu->owner->FindTaskByKind(kListWindowTask, IsSquadListWindow)) {
        ReloadTeamUnitList(list, unit);
    }
}

// On these two rows a change without a layer change uses up the unit's action, and FinishChange
// ends it.
bool IsActionEndRow(int32_t row) { return row == kAfterMoveMenuRow || row == kTargetTurnMenuRow; }

int ChooseRobot(KZT_UIT_MultiLineSelectDlg* dialog, int32_t row, int32_t kind) {
    // The row is the slot of the unit in the squad. It has to be in the link before the preview
    // opens, because OpenChangePreview looks the unit up through this link and passes the same
    // link on.
    dialog->link.slot = dialog->link.tag != nullptr ? row : 0;
    dialog->startDelay = 1;
    OpenChangePreview(dialog, kind);
    dialog->AddStateFlags(kTaskSuspended);
    PlayCue(kCueDecide);
    // With result 0 the list stays open under the preview, so that a cancelled preview has a
    // parent to return to.
    return 0;
}

// Fills the list's single item from the first unit of `data` and returns the number of items: 1,
// or 0 when there is no unit or nowhere to put it.
int32_t LoadGauges(KZT_UIT_MultiLineSelectDlg* dialog, void** items, void* data, bool separate) {
    auto* list = dynamic_cast<KZT_UIT_ListDialog*>(dialog);
    // Cleared before any early return, so a maxima flag from an earlier fill cannot stay behind.
    if (list != nullptr) std::fill(std::begin(list->spare), std::end(list->spare), 0u);
    auto* units = static_cast<CoordinatorListMng*>(data);
    Coordinator* unit = units != nullptr ? units->First() : nullptr;
    if (unit == nullptr || items == nullptr) return 0;
    g_gauges = {unit, GetUnitHp(unit), GetUnitMaxHp(unit), GetUnitEn(unit), GetUnitMaxEn(unit)};
    items[0] = &g_gauges;
    // Only the separate list outside the map context asks for maxima. Mode 1, the default table's
    // answer, leaves the flag word at 0; mode 0, for example, makes it 1.
    if (separate && list != nullptr && GetShapeChangeServices().commandContextMode() != 1) {
        list->spare[0] |= kMaximaFlag;
    }
    return 1;
}

// The yes/no question of the preview's row over the preview, cursor on no.
void AskToConfirm(KZT_UIT_DispDialog* preview, const char* const (&keys)[kConfirmLineCount]) {
    // Static, so the text outlives this call while the question is open. It is reset each time to
    // drop the previous question's lines and answer.
    static DialogTextBlock block;
    block = DialogTextBlock{};
    for (int32_t line = 0; line < kConfirmLineCount; ++line) {
        const char* text = GetSysText(keys[line], 0);
        // A missing text becomes an empty line and a long one is cut to the buffer. The "%s" keeps
        // a percent sign inside a text from being read as a format.
        std::snprintf(block.lines[line], sizeof block.lines[line], "%s", text != nullptr ? text : "");
    }
    block.lineCount = kConfirmLineCount;
    block.choice = kAnswerNo;
    if (preview->owner == nullptr) return;
    auto* question =
        static_cast<KZT_UIT_ConfirmDialog*>(OpenUITask(*preview->owner, kConfirmDialogTask, &block, &preview->link));
    if (question == nullptr) return;
    // ConfirmChange receives nothing but the question and gets back to the preview through this
    // parent.
    question->parent = preview;
    question->yes = ConfirmChange;
}

int PreviewInput(KZT_UIT_DispDialog* preview, const char* const (&keys)[kConfirmLineCount]) {
    // Tested before any input: ConfirmChange leaves this flag on the preview after a yes, and the
    // preview has to end without reading another key.
    if ((preview->stateFlags & kTaskCloseRequest) != 0) {
        preview->SetStateFlags(kTaskDrawOff);
        return kTaskFinished;
    }
    // The parent is notified with the same flag that OpenChangePreview added to it when it put the
    // preview on top.
    if (IsDialogCancelled(preview)) {
        KZT_UITask::NotifyParent(preview, kTaskSuspended);
        PlayCue(kCueCancel);
        return kTaskFinished;
    }
    if (IsDialogConfirmed(preview)) {
        PlayCue(kCueDecide);
        AskToConfirm(preview, keys);
        preview->AddStateFlags(kTaskSuspended);
    }
    return kTaskKeepRunning;
}

// Effect 9 at the unit's squad, then RunShapeChange every frame, under the command menu.
void StartChangeWait(KZT_UIT_DispDialog* preview, KZT_CommandMenuMng* menu, Coordinator* unit, int32_t kind) {
    if (preview->owner == nullptr) return;
    AnimEndWaitParams params;
    params.animation = kShapeChangeEffect;
    params.modeWord = kAnimWaitAtPosition;
    rask::mt::GetTagWorldPosition(GetUnitTag(unit), params.x, params.y, params.z);
    params.onEnd = RunShapeChange;
    // RunShapeChange reads the kind back with GetAnimEndWaitCommand, since the preview is closing
    // by the time the effect ends.
    params.command = kind;
    KZT_TagCoordSet link;
    KZT_TagCoordSet::SetUnit(link, unit);
    KZT_UITask* wait = OpenUITask(*preview->owner, kAnimEndWaitTask, &params, &link);
    if (wait == nullptr) return;
    // Copied for the same reason: word 0 is the robot id that RunShapeChange passes to the change.
    wait->classWords[0] = preview->classWords[0];
    wait->classWords[1] = preview->classWords[1];
    // The menu becomes the parent in place of the preview, so that FindCommandMenuAncestor still
    // reaches it from the wait.
    wait->parent = menu;
}

// Step 3 of the change for one resulting unit: its layer set from its cell's terrain (free cursor's menu), or a
// layer change under the menu; true when a layer change opened.
bool PlaceResultingUnit(KZT_UITask* wait, KZT_CommandMenuMng* menu, Coordinator* unit, int32_t kind) {
    rask::mt::TagDun* tag = GetUnitTag(unit);
    const int32_t row = menu != nullptr ? menu->menuRow : -1;
    if (row == kFreeCursorMenuRow) {
        // Terrain mode 2, for example, gives layer 1. A mode outside 1 to 3, or a unit without a
        // robot, falls through to the layer change below.
        const int32_t mode = GetTagCellTerrainMode(tag, 1);
        if (mode >= 1 && mode <= 3 && unit->robot != nullptr) {
            SetUnitLayer(tag, kLayerOfTerrainMode[mode]);
            return false;
        }
    }
    if (menu == nullptr) return false;
    KZT_TagCoordSet link;
    KZT_TagCoordSet::SetUnit(link, unit);
    KZT_UITask* change = KZT_UITask::OpenMoveLayerChange(wait, unit, MoveLayerChangeStep, nullptr, &link, -1);
    auto* exec = dynamic_cast<KZT_UIT_ExFuncExec*>(change);
    // No layer change task means nothing to wait for; the caller then finishes the command at
    // once.
    if (exec == nullptr) return false;
    exec->done = ShapeChangeLayerEnd;
    // Kept on the menu because ShapeChangeLayerEnd gets only the layer change task, and it needs
    // the kind to choose how the command ends.
    menu->classWords[kMenuChangeKindWord] = WordOfId(kind);
    exec->parent = menu;
    return true;
}

// Step 5: where the command goes on once the units have changed.
int FinishChange(KZT_CommandMenuMng* menu, CoordinatorListMng& results, int32_t kind) {
    Coordinator* first = results.First();
    // An empty result list means that the change yielded no unit, so there is nothing to board,
    // reload or end an action for.
    if (first == nullptr || menu == nullptr) return kTaskCloseToFocus;
    const int32_t row = menu->menuRow;
    if (kind != kShapeChangeCombine && kind != kShapeChangeSeparate && kind != kShapeChangeThird) {
        return kTaskCloseToFocus;
    }
    if (IsActionEndRow(row)) {
        SetMapSequenceState(kMapSeqPlayerActionEnd, kMapSeqKeepContinue);
        return kTaskCloseAll;
    }
    if (row != kFreeCursorMenuRow) return kTaskCloseToFocus;
    KZT_TagCoordSet link;
    KZT_TagCoordSet::SetUnit(link, first);
    // After a separation the carrier's menu stays: it is woken two frames later and told of the
    // first resulting unit, once the party lists have been rebuilt. After a combination each
    // resulting unit is linked to the menu's carrier and the menu closes.
    if (kind == kShapeChangeSeparate) {
        // The wait carries the menu's address as a plain 64-bit word, so the menu must still exist
        // when the wait ends.
        const uint64_t wake = reinterpret_cast<uintptr_t>(menu);
        KZT_UITask::OpenWaitExec(menu, kMenuReopenFrames, ReactivateAfterWait, &wake, 1);
        rask::mt::RebuildPartyLists();
        menu->OnMessage(1, 3, &link);
    } else {
        results.ForEachInPlace([menu](Coordinator* unit) {
            BoardMenuCarrier(menu, unit);
            return false;
        });
        menu->SetStateFlags(kTaskCloseRequest);
    }
    ReloadSquadList(menu, first);
    ArmEventCheck(kEventCheckCommandAfter, false);
    return kTaskFinished;
}

KZT_UIT_DispDialog* PreviewOf(const DrawParam* param) {
    return param != nullptr ? static_cast<KZT_UIT_DispDialog*>(param->userData) : nullptr;
}

// The first unit of the game whose robot is the preview's first partner.
Coordinator* PartnerUnit(const KZT_UIT_DispDialog* preview) {
    // An id of -1 means the query found no change. Only the first partner is looked up, and the
    // units are collected anew on each call, once per pane that draws the partner.
    const int32_t robotId = ChangePreviewPartner(preview, 0);
    if (robotId == -1) return nullptr;
    CoordinatorListMng units;
    CollectContainerUnits(units);
    Coordinator* found = nullptr;
    units.ForEachInPlace([&](Coordinator* unit) {
        if (Coordinator::GetRobotId(unit) != robotId) return false;
        // Returning true ends the walk, so `found` is the first match in list order.
        found = unit;
        return true;
    });
    units.Clear();
    return found;
}

// Works on a copy of the parameter, so the top flag bit set for unit data does not leak into the
// caller's later draws. Pass `withUnit` only when `data` is a Coordinator; for id words and value
// arrays it is false.
void DrawWithData(SkinRecord part, int m, void* data, const DrawParam& param, bool withUnit) {
    DrawParam picture = param;
    if (withUnit) picture.flags |= 0x80000000u;
    GetSystemSkin()->DrawSubPart21WithData(data, 0, part, m, &picture);
}

// Both definitions are built on the first call and live for the rest of the program, since
// registration passes on their addresses. The separate one is a copy of the combine one with its
// own id, decide and fill, so a change to the shared fields belongs in `combine`. Any id but the
// combine list's gives the separate definition.
const ListDialogDefinition& RobotSelectDefinition(int32_t id) {
    static const std::array<ListDialogDefinition, 2> definitions = [] {
        ListDialogDefinition combine;
        combine.id = kCombineRobotListId;
        combine.layoutKey = kRobotSelectLayout;
        combine.panes = kRobotChoicePaneTable;
        combine.input = StandardListInput;
        combine.decide = ChooseCombineRobot;
        combine.itemCount = 1;
        combine.fill = LoadRobotGauges;
        ListDialogDefinition separate = combine;
        separate.id = kSeparateRobotListId;
        separate.decide = ChooseSeparateRobot;
        separate.fill = LoadRobotGaugesSeparate;
        return std::array<ListDialogDefinition, 2>{combine, separate};
    }();
    return definitions[id == kCombineRobotListId ? 0u : 1u];
}

}  // namespace

// The position in the table is the layout element's number: elements 2, 3 and 4 are drawn here,
// and the remaining entries are null.
const SkinCallback ChangePreviewPaneTable[8] = {nullptr, nullptr, DrawChangeRobot, DrawChangePilot, DrawChangeTitle};

int ChooseCombineRobot(KZT_UIT_MultiLineSelectDlg* dialog, int32_t row, int32_t) {
    return ChooseRobot(dialog, row, kShapeChangeCombine);
}

int ChooseSeparateRobot(KZT_UIT_MultiLineSelectDlg* dialog, int32_t row, int32_t) {
    return ChooseRobot(dialog, row, kShapeChangeSeparate);
}

// Opens the preview of change `kind` for the dialog's linked unit and suspends the dialog beneath
// it. When the query finds no change the preview still opens, with both partner words at -1, and
// its robot and pilot panes then draw nothing. Returns null, with the dialog not suspended here,
// when the preview cannot be opened.
KZT_UIT_DispDialog* OpenChangePreview(KZT_UITask* dialog, int32_t kind) {
    if (dialog == nullptr || dialog->owner == nullptr) return nullptr;
    Coordinator* unit = GetTagSetUnit(&dialog->link);
    ShapeChangeRecord record;
    const bool found = unit != nullptr && GetShapeChangeServices().query(kind, unit, record);
    int32_t id = kind;
    auto* preview = dynamic_cast<KZT_UIT_DispDialog*>(OpenUITask(*dialog->owner, kDispDialogTask, &id, &dialog->link));
    if (preview == nullptr) return nullptr;
    // Only the first two of the record's six partner ids are kept; ChangePreviewPartner accepts
    // just the indices 0 and 1.
    preview->classWords[0] = WordOfId(found ? record.partnerIds[0] : -1);
    preview->classWords[1] = WordOfId(found ? record.partnerIds[1] : -1);
    preview->content = preview;
    preview->parent = dialog;
    dialog->AddStateFlags(kTaskSuspended);
    return preview;
}

int32_t ChangePreviewPartner(const KZT_UITask* preview, int index) {
    if (preview == nullptr || index < 0 || index > 1) return -1;
    return IdWord(preview->classWords[index]);
}

int32_t LoadRobotGauges(KZT_UIT_MultiLineSelectDlg* dialog, void** items, void* data) {
    return LoadGauges(dialog, items, data, false);
}

int32_t LoadRobotGaugesSeparate(KZT_UIT_MultiLineSelectDlg* dialog, void** items, void* data) {
    return LoadGauges(dialog, items, data, true);
}

// Holds the values of the last successful fill, not live ones: damage taken since then does not
// show until the list is filled again.
const UnitChoiceEntry& RobotGaugeRecord() { return g_gauges; }

int CombineDialogInput(KZT_UIT_DispDialog* dialog) { return PreviewInput(dialog, kCombineLines); }

int SeparateDialogInput(KZT_UIT_DispDialog* dialog) { return PreviewInput(dialog, kSeparateLines); }

// The yes callback of the question. It works out kind, unit and menu from the preview, starts the
// matching step and then asks the preview to close; the return value decides what becomes of the
// question.
int ConfirmChange(KZT_UITask* question) {
    auto* preview = question != nullptr ? dynamic_cast<KZT_UIT_DispDialog*>(question->parent) : nullptr;
    if (preview == nullptr) return kTaskFinished;
    const int32_t kind = PreviewKind(preview);
    Coordinator* unit = GetTagSetUnit(&preview->link);
    KZT_CommandMenuMng* menu = FindCommandMenuAncestor(preview);
    int result = kTaskFinished;
    // A combination chosen on a free cursor's menu takes its own path: the unit is linked to the
    // menu's carrier, the hook is called and the windows close to the focus, with no effect wait
    // opened.
    if (kind == kShapeChangeCombine && menu != nullptr && menu->menuRow == kFreeCursorMenuRow) {
        BoardMenuCarrier(menu, unit);
        GetShapeChangeServices().combinationHook(unit);
        result = kTaskCloseToFocus;
    } else {
        StartChangeWait(preview, menu, unit, kind);
    }
    // Comes after StartChangeWait, which still reads the preview's class words and owner.
    preview->SetStateFlags(kTaskCloseRequest);
    PlayCue(kCueDecide);
    return result;
}

// The end callback of the effect wait. The order matters: partners leave their carriers, the
// change runs, the party lists are rebuilt, and only then are the resulting units placed. If any
// of them opened a layer change, the command goes on in ShapeChangeLayerEnd, otherwise in
// FinishChange.
int RunShapeChange(KZT_UITask* wait) {
    if (wait == nullptr) return kTaskCloseToFocus;
    const ShapeChangeServices& services = GetShapeChangeServices();
    const int32_t kind = GetAnimEndWaitCommand(wait);
    Coordinator* unit = GetTagSetUnit(&wait->link);
    KZT_CommandMenuMng* menu = FindCommandMenuAncestor(wait);
    const bool freeCursorMenu = menu != nullptr && menu->menuRow == kFreeCursorMenuRow;
    if (freeCursorMenu && kind == kShapeChangeCombine && unit != nullptr) {
        CoordinatorListMng partners;
        services.findPartners(unit, GetMainUnitList(), partners);
        // A partner that is aboard a carrier has to leave it before the change takes the unit.
        partners.ForEachInPlace([](Coordinator* partner) {
            if (rask::mt::TagDun* tag = GetUnitTag(partner)) rask::mt::LeaveCarrier(tag);
            return false;
        });
        partners.Clear();
    }
    CoordinatorListMng results;
    services.perform(IdWord(wait->classWords[0]), results);
    rask::mt::RebuildPartyLists();
    vela::mt::MarkUnitListsDirty();
    bool layerChange = false;
    results.ForEachInPlace([&](Coordinator* resulting) {
        // The call stands to the left of || on purpose: every resulting unit must be placed, and
        // with the operands swapped the units after the first layer change would be skipped.
        layerChange = PlaceResultingUnit(wait, menu, resulting, kind) || layerChange;
        return false;
    });
    int result = kTaskFinished;
    if (layerChange) {
        // The layer change wakes the menu at its end; this wait no longer answers to it.
        wait->AddStateFlags(kTaskSuspended);
        // The menu cannot be null here, because PlaceResultingUnit returns true only with a menu.
        menu->AddStateFlags(kTaskSuspended);
        wait->skipThisFrame = 0;
        wait->parent = nullptr;
    } else {
        result = FinishChange(menu, results, kind);
    }
    // Marked a second time because placing and boarding may have changed the units since the first
    // mark.
    vela::mt::MarkUnitListsDirty();
    if (menu != nullptr) menu->OnMessage(0, 0, nullptr);
    results.Clear();
    return result;
}

// The end of a layer change opened by PlaceResultingUnit; it does for that path what FinishChange
// does for the other.
int ShapeChangeLayerEnd(uint64_t*, KZT_UITask* change) {
    vela::mt::MarkUnitListsDirty();
    KZT_CommandMenuMng* menu = FindCommandMenuAncestor(change);
    if (menu == nullptr) return kTaskCloseToFocus;
    menu->OnMessage(0, 0, nullptr);
    const int32_t row = menu->menuRow;
    // These rows differ from those of IsActionEndRow: target command counts here, target turn does
    // not. On the after-move row a stored 13 ends the action and closes everything, while a stored
    // 14 closes to the focus.
    if (IdWord(menu->classWords[kMenuChangeKindWord]) == kShapeChangeCombine &&
        (row == kAfterMoveMenuRow || row == kTargetCommandMenuRow)) {
        SetMapSequenceState(kMapSeqPlayerActionEnd, kMapSeqKeepContinue);
        return kTaskCloseAll;
    }
    return kTaskCloseToFocus;
}

namespace {

// The preview's partner unit with the element's part; null when the part, the preview or the unit is missing.
Coordinator* PreviewPartner(SkinRecord element, const DrawParam* param, SkinRecord& part,
                            KZT_UIT_DispDialog*& preview) {
    // Both outputs are set before the checks and may be null; callers use them only when a unit
    // comes back.
    part = ImagePartOf(GetSystemSkin(), element);
    preview = PreviewOf(param);
    if (part == nullptr || preview == nullptr) return nullptr;
    return PartnerUnit(preview);
}

}  // namespace

void DrawChangeRobot(SkinRecord element, DrawParam* param) {
    SkinRecord part = nullptr;
    KZT_UIT_DispDialog* preview = nullptr;
    Coordinator* unit = PreviewPartner(element, param, part, preview);
    if (unit == nullptr) return;
    DrawWithData(part, 0, unit, *param, true);
    DrawWithData(part, 1, unit, *param, true);
    GetSystemSkin()->DrawTextSubPart(GetUnitRobotName(unit), part, 0, param, 0);
}

void DrawChangePilot(SkinRecord element, DrawParam* param) {
    SkinRecord part = nullptr;
    KZT_UIT_DispDialog* preview = nullptr;
    Coordinator* unit = PreviewPartner(element, param, part, preview);
    if (unit == nullptr) return;
    KZT_Skin* skin = GetSystemSkin();
    skin->DrawTextSubPart(GetUnitPilotName(unit), part, 0, param, 0);
    skin->DrawNumberSubPart(GetUnitPilotLevel(unit), part, 0, param);
    skin->DrawNumberSubPart(GetUnitPilotWill(unit), part, 1, param);
    // The pilot id is the element's value word itself, not a pointer to it.
    DrawWithData(part, 0, skinprog::WordData(Coordinator::GetPilotId(unit)), *param, false);
    // A separation shows the partner at full strength. With 3200 of 5000 HP the pane gets 5000 and
    // 5000; for a combination it gets 3200 and 5000.
    const bool maxima = PreviewKind(preview) == kShapeChangeSeparate;
    // The order is fixed: current HP, maximum HP, current EN, maximum EN.
    int32_t values[4] = {maxima ? GetUnitMaxHp(unit) : GetUnitHp(unit), GetUnitMaxHp(unit),
                         maxima ? GetUnitMaxEn(unit) : GetUnitEn(unit), GetUnitMaxEn(unit)};
    DrawWithData(part, 1, values, *param, false);
}

void DrawChangeTitle(SkinRecord element, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), element);
    KZT_UIT_DispDialog* preview = PreviewOf(param);
    if (part == nullptr || preview == nullptr || preview->row == nullptr || preview->row->titleKey == nullptr) return;
    if (const char* title = GetSysText(preview->row->titleKey, 0)) {
        GetSystemSkin()->DrawTextSubPart(title, part, 0, param, 0);
    }
}

// Has to run before either list is opened by its id.
void RegisterRobotSelectLists() {
    AddListDialogDefinition(&RobotSelectDefinition(kCombineRobotListId));
    AddListDialogDefinition(&RobotSelectDefinition(kSeparateRobotListId));
}
