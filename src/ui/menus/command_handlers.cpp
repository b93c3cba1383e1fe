/*
 * Carries out the items of the command menu: opens child windows, asks for confirmation, starts
 * command animations or ends the unit's action. A handler takes the menu, a number and a parameter
 * and returns what the menu does next: 0 leaves it open, kTaskCloseAll closes the menus. Children
 * take over the menu's link and point back to it as their parent, while state flags on the menu
 * make it wait. Confirm callbacks find the menu again through that parent. A special command goes
 * from the question to an animation, and its end arms the events and then wakes the free cursor's
 * menu or closes to the focus.
 */
#include "ui/menus/command_handlers.h"

#include "data/lists/unit_list_mng.h"
#include "data/party_queries.h"
#include "data/progress_display.h"
#include "data/separation_data.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_membership.h"
#include "data/tag_crew.h"
#include "data/window_queries.h"
#include "rules/command_availability.h"
#include "rules/squads/squad_phases.h"
#include "map/command_targets.h"
#include "map/spirit_window.h"
#include "draw2d/providers/map_loop.h"
#include "map/windows/map_anim_waits.h"
#include "ui/providers/mini_info_window.h"
#include "ui/ability_window.h"
#include "rules/commands/command_events.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/disp_dialog.h"
#include "ui/dialogs/list_dialogs.h"
#include "ui/exec_tasks.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"
#include "ui/providers/list_window.h"
#include "ui/providers/unit_lists.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

using namespace dialoginput;

constexpr int kTeamListTask = 7;
constexpr int kTakeOffListTask = kListWindowTask;
constexpr int32_t kLaunchListDefinition = 8;  // the units aboard a carrier
constexpr int32_t kLaunchListMemory = 5;
constexpr int kTransformTask = 19;
constexpr int kToggleTransformItem = 25;
constexpr int kSpecialCommandAnimation = 9;
constexpr int kSystemCommandAnimation = 103;

// Number of question lines by command, 0 to 5. Zero means the command starts without a question.
// Each count must match the non-null keys of the same row in the table below.
constexpr std::array<int32_t, 6> kSpecialCommandLines = {4, 4, 0, 0, 3, 3};
// The confirmation line keys of each special command.
constexpr std::array<std::array<const char*, 4>, 6> kSpecialCommandLineKeys = {{
    {"BTKW_RALLY_CONFIRM_1", "BTKW_RALLY_CONFIRM_2", "BTKW_RALLY_CONFIRM_3", "BTKW_RALLY_CONFIRM_4"},
    {"BTKW_CREWART_CONFIRM_1", "BTKW_CREWART_CONFIRM_2", "BTKW_CREWART_CONFIRM_3", "BTKW_CREWART_CONFIRM_4"},
    {nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
    {"BTKW_OVERDRIVE_CONFIRM_1", "BTKW_OVERDRIVE_CONFIRM_2", "BTKW_OVERDRIVE_CONFIRM_3", nullptr},
    {"BTKW_BARRIER_CONFIRM_1", "BTKW_BARRIER_CONFIRM_2", "BTKW_BARRIER_CONFIRM_3", nullptr},
}};

// Indexed by pane, 0 or 1.
constexpr const char* kTeamListTitles[2] = {"KHKW_R_BUTAI", "KHKW_TEAM_BUTAI"};

// Line n of a system text; empty when the key or line is absent.
const char* TextLine(const char* key, int line) {
    const char* text = key != nullptr ? GetSysText(key, line) : nullptr;
    return text != nullptr ? text : "";
}

// A menu without an owner falls back to the map's task manager, so its children still have a place
// to open.
KZT_UI_TaskMng& ManagerOf(KZT_CommandMenuMng* menu) { return menu->owner != nullptr ? *menu->owner : GetMapTaskMng(); }

// Opens a child of the menu with the menu's link; the menu gets the state flags when it opened.
KZT_UITask* OpenChild(KZT_CommandMenuMng* menu, int32_t kind, void* parameter, uint16_t menuFlags) {
    KZT_UITask* task = OpenUITask(ManagerOf(menu), kind, parameter, &menu->link);
    // Leaves before the flags are set: a menu suspended for a child that did not open would have
    // nothing to wake it.
    if (task == nullptr) return nullptr;
    task->parent = menu;
    if (menuFlags != 0) menu->AddStateFlags(menuFlags);
    return task;
}

// The window is looked up on each call, so nothing happens when the manager lists none.
void NotifyMiniInfo(KZT_CommandMenuMng* menu) {
    if (KZT_UITask* info = ManagerOf(menu).FindTaskByKind(kMiniInfoTask)) info->OnMessage(0, 6, nullptr);
}

// Longer text is cut to fit and still ends in a zero byte; null gives an empty line.
void CopyCommandLine(char (&line)[kDialogLineBytes], const char* text) {
    std::snprintf(line, sizeof line, "%s", text != nullptr ? text : "");
}

// A confirm dialog of the lines under the menu, with its yes callback; the menu waits.
KZT_UIT_ConfirmDialog* OpenConfirm(KZT_CommandMenuMng* menu, const char* const* lines, int32_t count,
                                   int32_t cursor, DialogCallback yes, uint8_t flagByte = 0) {
    // Static, so the address given to the dialog stays valid after the return. The block is shared
    // by all confirm questions and reset each time, which keeps lines of an earlier question out
    // of a shorter one.
    static DialogTextBlock block;
    block = DialogTextBlock{};
    block.flags[0] = flagByte;
    for (int32_t i = 0; i < count && i < kDialogLineCount; ++i) CopyCommandLine(block.lines[i], lines[i]);
    block.lineCount = count;
    block.choice = cursor;
    auto* dialog = static_cast<KZT_UIT_ConfirmDialog*>(OpenChild(menu, kConfirmDialogTask, &block, kTaskSuspended));
    if (dialog != nullptr) dialog->yes = yes;
    return dialog;
}

// The cast is checked: a task whose parent is gone or is not a command menu gives null, and the
// callbacks then start nothing.
KZT_CommandMenuMng* ParentMenu(KZT_UITask* task) {
    return task != nullptr ? dynamic_cast<KZT_CommandMenuMng*>(task->parent) : nullptr;
}

int OnPhaseEndConfirmed(KZT_UITask*) {
    EndPlayerPhase();
    return kTaskCloseAll;
}

// The end of a command's animation: the motion check, then back to the free cursor's menu or to the focus.
int FinishCommandAnimation(KZT_UITask* window) {
    if (IsAnyMotionAvailable()) SetMapSequenceState(kMapSeqMotionScan, kMapSeqKeepContinue);
    KZT_UITask* parent = window->parent;
    if (parent != nullptr && GetCommandMenuRow(parent) == kFreeCursorMenuRow) {
        // The ending window lets go of the menu, and the wait task wakes it two frames later. The
        // menu's address travels as the wait's single user word.
        window->parent = nullptr;
        const uint64_t argument = reinterpret_cast<uintptr_t>(parent);
        KZT_UITask::OpenWaitExec(window, 2, ReactivateAfterWait, &argument, 1);
        return kTaskFinished;
    }
    return kTaskCloseToFocus;
}

int OnSpecialCommandAnimEnd(KZT_UITask* window) {
    // Arming comes first because FinishCommandAnimation checks for available motions right
    // afterwards, and the armed events are what leads to them.
    ArmSpecialCommandEvents(GetAnimEndWaitCommand(window));
    return FinishCommandAnimation(window);
}

int OnSystemCommandAnimEnd(KZT_UITask* window) {
    // The tag comes from the window's own link, which OpenChild handed down from the menu.
    ApplyCommand18(window->link.tag);
    return FinishCommandAnimation(window);
}

// The animation end-wait at the target's position under the menu.
void OpenAnimEndWait(KZT_CommandMenuMng* menu, int32_t animation, int (*onEnd)(KZT_UITask*), int32_t command) {
    AnimEndWaitParams params;
    params.animation = animation;
    params.modeWord = kAnimWaitAtPosition;
    params.onEnd = onEnd;
    params.command = command;
    // A menu without a tag leaves the position at the record's defaults.
    if (menu->link.tag != nullptr) rask::mt::GetTagWorldPosition(menu->link.tag, params.x, params.y, params.z);
    OpenChild(menu, kAnimEndWaitTask, &params, kTaskSuspended);
}

// A special command changes no unit state of its own: what it does is the events its animation's end arms and the
// special unit motions they lead to.
void StartSpecialCommand(KZT_CommandMenuMng* menu, int32_t command) {
    OpenAnimEndWait(menu, kSpecialCommandAnimation, OnSpecialCommandAnimEnd, command);
}

int OnSpecialCommandConfirmed(KZT_UITask* dialog) {
    // Closing by request flag instead of by return value lets this call still open the animation
    // under the menu. The command number was put into classWords[0] by ConfirmSpecialCommand.
    dialog->AddStateFlags(kTaskCloseRequest);
    if (KZT_CommandMenuMng* menu = ParentMenu(dialog)) StartSpecialCommand(menu, static_cast<int32_t>(dialog->classWords[0]));
    return 0;
}

int OnSystemCommandConfirmed(KZT_UITask* dialog) {
    dialog->AddStateFlags(kTaskCloseRequest);
    if (KZT_CommandMenuMng* menu = ParentMenu(dialog)) {
        OpenAnimEndWait(menu, kSystemCommandAnimation, OnSystemCommandAnimEnd, 0);
    }
    return 0;
}

// Runs as the done function of the task ChangeMoveLayer opens, so its result ends that task. The
// free cursor's menu is reactivated by message (0, 0); for other menus the windows close down to
// the focus.
int OnMoveLayerDone(uint64_t*, KZT_UITask* task) {
    KZT_UITask* parent = task != nullptr ? task->parent : nullptr;
    if (parent != nullptr && GetCommandMenuRow(parent) == kFreeCursorMenuRow) {
        parent->OnMessage(0, 0, nullptr);
        return kTaskFinished;
    }
    return kTaskCloseToFocus;
}

KZT_UITask* OpenAbilityWindow(KZT_UI_TaskMng& manager, KZT_UITask* parent, const KZT_TagCoordSet& link,
                              bool withList) {
    // The window copies the list into its own at open.
    CoordinatorListMng list;
    vela::mt::Coordinator* unit = link.tag != nullptr ? GetTagSlotUnit(link.tag, 0) : nullptr;
    if (withList && unit != nullptr) list.Append(unit);
    AbilityWindowParams params;
    // Without a list the window gets just the start unit. That unit is null when the link has no
    // tag, and then the list stays empty too.
    params.units = withList ? &list : nullptr;
    params.startUnit = unit;
    // This kind expects a pointer to the record's pointer, hence the extra variable.
    const AbilityWindowParams* record = &params;
    KZT_UITask* window = OpenUITask(manager, kAbilityWindowTask, &record, &link);
    if (window != nullptr) window->parent = parent;
    return window;
}

}  // namespace

int32_t MoveLayerCode(int32_t movementType, int32_t layer) { return rask::mt::GetLayerTransition(movementType, layer); }

// A command outside the table also gives 0, so a non-zero count proves that the number is a valid
// index for the key table.
int32_t SpecialCommandLineCount(int32_t command) {
    return command >= 0 && command < 6 ? kSpecialCommandLines[static_cast<std::size_t>(command)] : 0;
}

// The result is 0 whether or not the task opened; the menu is suspended just in the first case and
// otherwise goes on taking input.
int32_t OpenItemTask(KZT_CommandMenuMng* menu, int32_t kind, void* parameter) {
    OpenChild(menu, kind, parameter, kTaskSuspended);
    return 0;
}

int32_t OpenAttackItem(KZT_CommandMenuMng* menu, int32_t kind, void* parameter) {
    // Cleared on the map's manager, even if the menu has another owner, and before the open, so
    // the new task's Open already finds 0.
    GetMapTaskMng().spareByte = 0;
    return OpenItemTask(menu, kind, parameter);
}

int32_t OpenSearchItem(KZT_CommandMenuMng* menu, int32_t kind, void* parameter) {
    OpenItemTask(menu, kind, parameter);
    NotifyMiniInfo(menu);
    return 0;
}

// Asks one of two questions, depending on whether tags can still act. Nothing ends here: the phase
// ends in OnPhaseEndConfirmed once the player agrees.
int32_t ConfirmPhaseEnd(KZT_CommandMenuMng* menu, int32_t, void*) {
    const int32_t count = CountActionableSideZeroTags();
    char first[kDialogLineBytes] = {};
    const char* lines[2] = {};
    if (count <= 0) {
        lines[0] = TextLine("BTKW_CMM_PHASEENDCNF", 0);
        lines[1] = TextLine("BTKW_CMM_PHASEENDCNF", 1);
    } else {
        std::snprintf(first, sizeof first, "%s%d%s", TextLine("BTKW_CMM_NOACTIONCNF", 0),
                      count >= 100 ? count % 100 : count, TextLine("BTKW_CMM_NOACTIONCNF", 1));
        lines[0] = first;
        lines[1] = TextLine("BTKW_CMM_NOACTIONCNF", 2);
    }
    OpenConfirm(menu, lines, 2, 0, OnPhaseEndConfirmed, 1);
    return 0;
}

// Opens two panes for each side group that has tags, links them with one another, and shows one
// window while the rest wait suspended. `opened` numbers the groups that have tags: with counts 3,
// 0, 2, 0 a toggleValue of 1 means group 2, not group 1.
int32_t OpenTeamLists(KZT_CommandMenuMng* menu, int32_t kind, void*) {
    int32_t counts[4] = {};
    CountTagsPerSideGroup(counts);
    // The remembered pane is clamped because it is compared with pane numbers 0 and 1; a value
    // outside would leave every pane suspended.
    const int32_t shownPane = IsCursorMemoryEnabled() ? std::clamp(GetRememberedTeamListPane(), 0, 1) : 0;
    int32_t opened = 0;
    KZT_UITask* previous = nullptr;
    for (int32_t group = 0; group < 4; ++group) {
        if (counts[group] == 0) continue;
        KZT_UITask* panes[2] = {};
        for (int32_t pane = 0; pane < 2; ++pane) {
            panes[pane] = OpenUITask(ManagerOf(menu), kind, TeamListParams(group, pane), &menu->link);
            if (panes[pane] == nullptr) continue;
            panes[pane]->parent = menu;
            if (auto* window = dynamic_cast<KZT_UITask_Wnd*>(panes[pane])) {
                KZT_UITask_Wnd::RestartSlide(*window, true, 0);
            }
        }
        if (panes[0] != nullptr && panes[1] != nullptr) {
            LinkTeamListWindows(panes[0], panes[1]);
            LinkTeamListWindows(panes[1], panes[0]);
        }
        // Groups are chained through their first panes. `previous` moves on only when that pane
        // opened, so the chain skips a group without one.
        if (previous != nullptr && panes[0] != nullptr) LinkTeamListWindows(previous, panes[0]);
        if (panes[0] != nullptr) previous = panes[0];
        for (int32_t pane = 0; pane < 2; ++pane) {
            KZT_UITask* window = panes[pane];
            if (window == nullptr) continue;
            if (opened == menu->toggleValue && pane == shownPane) {
                if (auto* wnd = dynamic_cast<KZT_UITask_Wnd*>(window)) {
                    KZT_UITask_Wnd::StartSlide(*wnd, 1, 0.0f, -0.1f, 0.0f, 0.0f, 0);
                }
            } else {
                window->AddStateFlags(kTaskSuspended);
                KZT_UIT_SF_ListWindow* list = AsListWindow(window);
                if (opened == menu->toggleValue && list != nullptr) list->keyHelpKey = kTeamListTitles[pane];
            }
        }
        ++opened;
    }
    if (opened > 0) {
        menu->AddStateFlags(kTaskSuspended);
        NotifyMiniInfo(menu);
    }
    return 0;
}

// Hands the item's own number back as the handler's result, so the menu table alone decides what
// the menu does next.
int32_t ReturnItemMode(KZT_CommandMenuMng*, int32_t mode, void*) { return mode; }

int32_t OpenSpiritItem(KZT_CommandMenuMng* menu, int32_t, void*) {
    if (menu->link.tag == nullptr) return 0;
    // The focus is moved to the free cursor's menu before the window opens, so that it is already
    // set while the window runs.
    if (menu->menuRow == kFreeCursorMenuRow) ManagerOf(menu).focus = menu;
    NotifyMiniInfo(menu);
    SpiritWindowParams params;
    params.link = menu->link;
    SpiritWindowParams::SetContextFlags(&params, 1);
    OpenChild(menu, kSpiritWindowTask, &params, kTaskSuspended);
    return 0;
}

// Ends the action by moving the map sequence on: to the result windows for a target menu or while
// the target-menu lock is set, otherwise to the end of the player's action. The menu's link is
// left in links[0], which LoadIntoCarrier adjusts after calling this.
int32_t EndUnitAction(KZT_CommandMenuMng* menu, int32_t, void*) {
    const bool target = menu->menuRow == kTargetCommandMenuRow || GetMapTaskMng().targetMenuLock != 0;
    SetMapSequenceState(target ? kMapSeqResultWindows : kMapSeqPlayerActionEnd, kMapSeqKeepContinue);
    GetMapTaskMng().links[0] = menu->link;
    return kTaskCloseAll;
}

int32_t OpenAbilityItem(KZT_CommandMenuMng* menu, int32_t, void*) {
    // OpenAbilityWindow sets no flags on the parent, unlike OpenChild, so the menu is suspended
    // here, and just when a window exists.
    if (OpenAbilityWindow(ManagerOf(menu), menu, menu->link, true) == nullptr) return 0;
    menu->AddStateFlags(kTaskSuspended);
    NotifyMiniInfo(menu);
    return 0;
}

// Leaves the state flags of `freeCursor` untouched; a caller that wants it to wait must set them
// after a true result.
bool OpenAbilityWindowForTarget(KZT_UITask* freeCursor, const KZT_TagCoordSet* link, bool withList) {
    if (freeCursor == nullptr || link == nullptr) return false;
    KZT_UI_TaskMng& manager = freeCursor->owner != nullptr ? *freeCursor->owner : GetMapTaskMng();
    return OpenAbilityWindow(manager, freeCursor, *link, withList) != nullptr;
}

int32_t OpenListDialogItem(KZT_CommandMenuMng* menu, int32_t kind, void* parameter) {
    auto* params = static_cast<ListDialogOpenParams*>(parameter);
    if (params == nullptr) return 0;
    // The item's own open record is filled in just before use, so its listData holds the tag of
    // the latest menu that opened it.
    params->listData = menu->link.tag;
    // Only input is switched off, not drawing, so the menu stays visible behind the dialog. If the
    // open failed, the cast of null gives null and the slide is skipped.
    KZT_UITask* window = OpenChild(menu, kind, params, kTaskInputOff);
    if (auto* wnd = dynamic_cast<KZT_UITask_Wnd*>(window)) KZT_UITask_Wnd::StartSlide(*wnd, 1, 0.0f, 0.1f, 0, 0, 1);
    return 0;
}

int32_t OpenPartsItem(KZT_CommandMenuMng* menu, int32_t kind, void* parameter) {
    auto* params = static_cast<ListDialogOpenParams*>(parameter);
    if (params == nullptr) return 0;
    // Here the list data is whatever the menu itself was opened with, not its tag.
    params->listData = menu->openingParameter;
    OpenChild(menu, kind, params, kTaskInputOff);
    return 0;
}

int32_t OpenTransformItem(KZT_CommandMenuMng* menu, int32_t kind, void* parameter) {
    auto* params = static_cast<ListDialogOpenParams*>(parameter);
    if (params == nullptr) return 0;
    // Points at the menu's link itself, not at a copy, so it is valid only as long as the menu
    // lives.
    params->listData = &menu->link;
    KZT_UITask* window = OpenUITask(ManagerOf(menu), kind, params, &menu->link);
    if (window == nullptr) return 0;
    window->parent = menu;
    if (menu->menuRow == kFreeCursorMenuRow) MarkTransformFromFreeCursor(window);
    if (params->definitionId == 4) {
        if (auto* wnd = dynamic_cast<KZT_UITask_Wnd*>(window)) wnd->windowWord = 4;
    }
    menu->AddStateFlags(kTaskInputOff);
    return 0;
}

int32_t OpenTakeOffList(KZT_CommandMenuMng* menu, int32_t, void*) {
    // Opens nothing unless the tag passes the carrier-cargo test, so the menu keeps running.
    if (menu->link.tag == nullptr || !rask::mt::IsTagOfCarrierCargo(menu->link.tag)) return 0;
    static ListOpenParams launchList{nullptr, kLaunchListDefinition, -1, nullptr, nullptr, 0, 0};
    // Cleared before the open, so the list does not start at a cursor remembered from an earlier
    // launch.
    ClearListCursorMemory(kLaunchListMemory);
    KZT_UITask* list = OpenChild(menu, kTakeOffListTask, &launchList, kTaskSuspended);
    if (list == nullptr) return 0;
    if (auto* wnd = dynamic_cast<KZT_UITask_Wnd*>(list)) wnd->windowWord = 1;
    if (KZT_UIT_SF_ListWindow* window = AsListWindow(list)) window->keyHelpKey = "KHKW_SCRAMBLE_ROBOT";
    ReloadTeamUnitList(list, nullptr);
    return 0;
}

// Expects the menu to have been opened with a TagListMng whose first tag holds the carrier in slot
// 0. Anything missing returns 0 before a change is made.
int32_t LoadIntoCarrier(KZT_CommandMenuMng* menu, int32_t kind, void* parameter) {
    auto* carrierList = static_cast<TagListMng*>(menu->openingParameter);
    rask::mt::TagDun* tag = menu->link.tag;
    rask::mt::TagDun* carrierTag = carrierList != nullptr ? carrierList->First() : nullptr;
    vela::mt::Coordinator* carrier = carrierTag != nullptr ? GetTagSlotUnit(carrierTag, 0) : nullptr;
    if (tag == nullptr || carrier == nullptr || !rask::mt::IsCarrierUnit(carrier)) return 0;
    RecoverInCarrier(tag, carrierList);
    if (!rask::mt::LinkTagToCarrier(tag, carrier)) return 0;
    // The grid is rebuilt after the link, since loading changes which tags stand on the map.
    RebuildUnitGrid();
    EndUnitAction(menu, kind, parameter);
    KZT_UI_TaskMng& manager = GetMapTaskMng();
    // Has to follow EndUnitAction, which copies the whole menu link into links[0] and would
    // overwrite the slot.
    if (carrierList->First() == tag) manager.links[0].slot = 0;
    rask::mt::SyncAboardTagPositions();
    return kTaskCloseAll;
}

// The work is done over frames: the task calls MoveLayerChangeStep until it gives 1 and then
// OnMoveLayerDone. The menu and its tag travel as the two user words.
int32_t ChangeMoveLayer(KZT_CommandMenuMng* menu, int32_t layer, void*) {
    ExFuncExecParams params;
    params.step = MoveLayerChangeStep;
    params.expected = 1;
    params.done = OnMoveLayerDone;
    params.userWord1 = reinterpret_cast<uintptr_t>(menu);
    params.userWord2 = reinterpret_cast<uintptr_t>(menu->link.tag);
    const ExFuncExecParams* record = &params;
    KZT_UITask* task = OpenUITask(ManagerOf(menu), kExFuncExecTask, &record, &menu->link);
    if (task == nullptr) return 0;
    const int32_t code = MoveLayerCode(GetTagMovementType(menu->link.tag), layer);
    if (code >= 0) {
        SetTagMoveLayerCode(menu->link.tag, code);
        // OnMoveLayerDone reads the menu row from this parent to choose between waking the menu
        // and closing to the focus.
        task->parent = menu;
        menu->AddStateFlags(kTaskSuspended);
    }
    return 0;
}

int32_t SingleSeparate(KZT_CommandMenuMng* menu, int32_t, void* parameter) {
    const int32_t row = parameter != nullptr ? *static_cast<const int32_t*>(parameter) : 14;
    vela::mt::Coordinator* unit = menu->link.tag != nullptr ? GetTagSlotUnit(menu->link.tag, 0) : nullptr;
    // Row 13 needs ability flag A, any other row flag B; without a parameter the row is 14. A unit
    // that fails the test opens no dialog, and the menu goes on.
    const bool passes = row == 13 ? HasRobotAbilityFlagA(unit) : HasRobotAbilityFlagB(unit);
    if (passes) OpenSeparationDialog(menu, row, 0);
    return 0;
}

int32_t OpenSeparationDialog(KZT_CommandMenuMng* menu, int32_t row, int32_t index) {
    vela::mt::Coordinator* unit = menu->link.tag != nullptr ? GetTagSlotUnit(menu->link.tag, index) : nullptr;
    int32_t words[11] = {};
    int32_t type = 0;
    const bool found = unit != nullptr && FindSeparationRobotData(row, unit, words, type);
    // A copy gets the slot, so the dialog refers to unit `index` while the menu's link stays as it
    // was.
    KZT_TagCoordSet link = menu->link;
    link.slot = index;
    int32_t id = row;
    auto* dialog = static_cast<KZT_UIT_DispDialog*>(OpenUITask(ManagerOf(menu), kDispDialogTask, &id, &link));
    if (dialog == nullptr) return 0;
    // The dialog opens even when no separation data was found; its class words are then left as
    // the open made them.
    if (found) {
        dialog->classWords[0] = static_cast<uint32_t>(words[0]);
        dialog->classWords[1] = static_cast<uint32_t>(words[1]);
    }
    // The dialog serves as its own content, so whoever reads `content` gets back to the class
    // words set above.
    dialog->content = dialog;
    dialog->parent = menu;
    menu->AddStateFlags(kTaskSuspended);
    return 0;
}

// Commands 2 and 3 have no lines and start at once; 0 and 1 ask with four lines, 4 and 5 with
// three. The animation of a command that asks is started by OnSpecialCommandConfirmed.
int32_t ConfirmSpecialCommand(KZT_CommandMenuMng* menu, int32_t command, void*) {
    const int32_t count = SpecialCommandLineCount(command);
    if (count == 0) {
        StartSpecialCommand(menu, command);
        return 0;
    }
    std::array<const char*, 4> lines{};
    for (int32_t i = 0; i < count; ++i) {
        lines[static_cast<std::size_t>(i)] =
            TextLine(kSpecialCommandLineKeys[static_cast<std::size_t>(command)][static_cast<std::size_t>(i)], 0);
    }
    if (KZT_UIT_ConfirmDialog* dialog = OpenConfirm(menu, lines.data(), count, 1, OnSpecialCommandConfirmed)) {
        // Keeps the command number with the dialog, because the yes callback receives nothing but
        // the dialog.
        dialog->classWords[0] = static_cast<uintptr_t>(command);
    }
    return 0;
}

// Turns the map icon's kind into a command number for ConfirmSpecialCommand: 4, 5 and 6 become 1,
// 2 and 3, so just the first of them asks a question. -1 means the unit has no such command.
int32_t GetSpecialCommandGroup(rask::mt::TagDun* tag, vela::mt::Coordinator* unit) {
    if (tag == nullptr || unit == nullptr) return -1;
    switch (GetMapIconSpecialCommandKind(GetTagCrewSlot(tag, unit))) {
    case 4: return 1;
    case 5: return 2;
    case 6: return 3;
    default: return -1;
    }
}

int32_t SpecialCommandByCrew(KZT_CommandMenuMng* menu, int32_t, void*) {
    if (menu->link.extra != 1 || menu->link.tag == nullptr) return 0;
    const int32_t group = GetSpecialCommandGroup(menu->link.tag, GetTagSlotUnit(menu->link.tag, 0));
    if (group < 0) return 0;
    return ConfirmSpecialCommand(menu, group, nullptr);
}

int32_t OpenSystemCommand(KZT_CommandMenuMng* menu, int32_t, void*) {
    // A non-zero word means the command is refused: a report takes the place of the question and
    // no animation starts.
    if (menu->availability[kSystemCommandUsedWord] != 0) {
        PlayCue(kCueRefuse);
        std::array<const char*, 4> lines{};
        int count = 0;
        for (; count < 4; ++count) {
            const char* line = GetSysText("BTKW_SYSTEMCONTROL_USELESS", count);
            // The first absent line ends the text, so `count` is the number of lines found, at
            // most 4.
            if (line == nullptr) break;
            lines[static_cast<std::size_t>(count)] = line;
        }
        OpenReportDialog(menu, lines.data(), count, nullptr, false, 0, -1);
        return 0;
    }
    const char* lines[3] = {TextLine("BTKW_SYSTEMSYO_CONFIRM_1", 0), TextLine("BTKW_SYSTEMSYO_CONFIRM_2", 0),
                            TextLine("BTKW_SYSTEMSYO_CONFIRM_3", 0)};
    OpenConfirm(menu, lines, 3, 1, OnSystemCommandConfirmed);
    return 0;
}

int32_t FillSpecialCommandList(KZT_UIT_MultiLineSelectDlg* window, void** items, void* data) {
    const int32_t count = FillTargetUnitChoice(window, items, data);
    auto* list = dynamic_cast<KZT_UIT_ListDialog*>(window);
    // The checks matter: an empty list has no first entry to mark. Entry 0 is disabled unless the
    // icon's command state is 1; the others keep their flags.
    if (count > 0 && list != nullptr && GetMapIconSpecialCommandState() != 1) list->itemFlags[0] |= kListItemDisabled;
    return count;
}

int SelectSpecialCommandUnit(KZT_UIT_MultiLineSelectDlg* window, int32_t item, int32_t) {
    vela::mt::Coordinator* unit = ListItemUnit(window, item);
    const int32_t group = GetSpecialCommandGroup(GetUnitTag(unit), unit);
    auto* menu = dynamic_cast<KZT_CommandMenuMng*>(window->parent);
    if (group < 0 || menu == nullptr) {
        // Without a command to run, the list stays open if a free cursor's menu exists; otherwise
        // everything closes down to the focus.
        return FindCommandMenuOfFreeCursor() != nullptr ? kTaskKeepRunning : kTaskCloseToFocus;
    }
    const int32_t result = ConfirmSpecialCommand(menu, group, nullptr);
    window->link.slot = item;
    window->decided = 1;
    // The question or animation hangs under the menu, and OpenChild suspends just the menu, so
    // this list has to suspend itself.
    window->AddStateFlags(kTaskSuspended);
    PlayCue(kCueDecide);
    return result;
}
