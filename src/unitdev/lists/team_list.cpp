/*
 * Runs the map's team lists and the list of units that can be launched from a carrier. Team lists
 * refer to each other through chain and companion pointers: LinkTeamListWindows sets them,
 * TeamListNextGroup follows them to change the shown list, and Close uses them to request the
 * closing of the others before cutting them. The view and sort key of a closing list go to the
 * game progress. The launch list is filled by ReloadTeamUnitList; its handlers open a command menu
 * or a detail window as a child and suspend the list meanwhile.
 */
#include "unitdev/lists/team_list.h"

#include <cstdio>

#include "app/progress/game_progress.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/tag_crew.h"
#include "data/window_queries.h"
#include "data/windows/unit_states.h"
#include "data/windows/window_lists.h"
#include "map/camera/map_camera_ctrl.h"
#include "ui/ability_window.h"
#include "data/providers/command_menu_row.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/menus/command_menu.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"
#include "ui/providers/unit_lists.h"

namespace {

constexpr int kTeamCueCursor = 5;
constexpr int kTeamCueRefuse = 6;
constexpr int kTeamCueDecide = 18;
constexpr int kConfirmDialogKind = 40;
constexpr int kTeamCancelGuard = 15;
constexpr int kStartInputDelay = 2;
constexpr int kTeamListViewByte = 3;  // of the map bytes
constexpr const char* kTeamKeyHelp = "KHKW_R_BUTAI";
constexpr const char* kTeamMarkerClearQuestion = "BTKW_PILOTMARKER_ALLCLEAR_CONFIRM";

void SetTeamListViewMemory(int32_t view) {
    GetGameProgress().mapBytes[kTeamListViewByte] = static_cast<uint8_t>(view);
}

// The next list of the chain around it: the next one, else the first one.
KZT_UIT_TeamList* FollowingInChain(const KZT_UIT_TeamList& list) {
    // For chained lists A, B, C this gives B for A and A for C. A list without links yields null.
    return list.nextOfChain != nullptr ? list.nextOfChain : list.firstOfChain;
}

void RequestClose(KZT_UITask* task) {
    // Marks the task instead of calling its Close, so closing one list does not recurse through
    // the chain.
    if (task != nullptr) task->AddStateFlags(kTeamListCloseRequest);
}

// A list cut off this way finds no chain and no companion when its own Close runs, so it requests
// nothing again.
void Unlink(KZT_UIT_TeamList& list) {
    list.firstOfChain = nullptr;
    list.nextOfChain = nullptr;
    list.companion = nullptr;
}

}  // namespace

int32_t GetTeamListViewMemory() { return GetGameProgress().mapBytes[kTeamListViewByte]; }
// The word is stored unsigned; the cast restores the sign, so a key of -1 stored as 0xFFFF reads
// back as -1.
int32_t GetTeamListSortKeyWord() { return static_cast<int16_t>(GetGameProgress().unitDevValue); }

// ---- the team list ----

int KZT_UIT_TeamList::Open(void* parameters, const KZT_TagCoordSet* openLink) {
    KZT_UIT_SF_ListWindow::Open(parameters, openLink);
    drawSkip = 0;
    SetHoldHandler(kListSlotSpecial1, ConfirmClearTeamMarkers);
    cancelGuard = kTeamCancelGuard;
    keyHelpKey = kTeamKeyHelp;
    // Null parameters keep the side group and list mode the window already has.
    if (const auto* params = static_cast<const ListOpenParams*>(parameters)) {
        sideGroupIndex = params->sideGroup;
        listMode = params->listMode;
    }
    firstOfChain = nullptr;
    nextOfChain = nullptr;
    rask::mt::SyncAboardTagPositions();
    return 0;
}

// Uses up one skip per call: after drawSkip = 1 the first call returns true and the next returns
// false.
bool KZT_UIT_TeamList::TakeDrawSkip() {
    if (drawSkip <= 0) return false;
    --drawSkip;
    return true;
}

void KZT_UIT_TeamList::Close(int unused) {
    // The suspended lists of the chain hold views that are not shown. Skipping them keeps their
    // closing from overwriting the view remembered by the shown list.
    if ((stateFlags & kTaskSuspended) != kTaskSuspended) SetTeamListViewMemory(listMode);
    KZT_UIT_SF_ListWindow::Close(unused);
    // The companion's pointers are cut before its close request, so that its Close does not come
    // back to this list or walk the chain itself.
    if (auto* other = dynamic_cast<KZT_UIT_TeamList*>(companion)) Unlink(*other);
    RequestClose(companion);
    companion = nullptr;
    // The walk starts behind this list and ends when it comes round to it. Closing B of A, B, C
    // visits C, then A, then stops at B. This list therefore keeps its own links until the loop is
    // done.
    KZT_UIT_TeamList* list = FollowingInChain(*this);
    // Bounds the walk to eight steps in case the links do not lead back to this list.
    int guard = 0;
    while (list != nullptr && list != this && guard++ < 8) {
        // The successor has to be read first, since Unlink below clears the pointers it comes
        // from.
        KZT_UIT_TeamList* following = FollowingInChain(*list);
        RequestClose(list);
        if (auto* other = dynamic_cast<KZT_UIT_TeamList*>(list->companion)) Unlink(*other);
        RequestClose(list->companion);
        Unlink(*list);
        list = following;
    }
    Unlink(*this);
    const int32_t key = SortKeyOfRow(sortRow);
    // A sort row without a key leaves the remembered key unchanged.
    if (key < kListNoSortKey) GetGameProgress().unitDevValue = static_cast<uint16_t>(key);
}

int TeamListChooseUnit(KZT_UIT_SF_ListWindow* window, void*) {
    if (window == nullptr || window->parent == nullptr) return 0;
    vela::mt::Coordinator* unit = window->GetCurrentUnit();
    // Ok on a list without a current unit closes it without a message or a cue; without a parent,
    // as checked above, the list stays open.
    if (unit == nullptr) return kTaskCloseToFocus;
    window->parent->OnMessage(1, 2, unit);
    dialoginput::PlayCue(kTeamCueDecide);
    return kTaskCloseToFocus;
}

// The squad view hands over a unit too, not the squad itself.
int TeamListChooseSquad(KZT_UIT_SF_ListWindow* window, void* parameter) { return TeamListChooseUnit(window, parameter); }

int TeamListNextGroup(KZT_UIT_SF_ListWindow* window, void*) {
    auto* list = dynamic_cast<KZT_UIT_TeamList*>(window);
    if (list == nullptr) return 0;
    KZT_UIT_TeamList* target = FollowingInChain(*list);
    // An unlinked list or a chain of one has nowhere to go, so the key does nothing.
    if (target == nullptr || target == list) return 0;
    target->RemoveStateFlags(kTaskSuspended);
    // The next list takes over the column page and sort row, so the player sees the same columns
    // in the same order for the other group.
    target->SetColumnPage(list->columnPage, list->sortRow);
    target->inputDelay = kStartInputDelay;
    // Applies to a step along the chain but not to the wrap: from A to B one frame's drawing is
    // skipped, from the last list back to A none is.
    if (target == list->nextOfChain) target->drawSkip = 1;
    list->AddStateFlags(kTaskSuspended);
    dialoginput::PlayCue(kTeamCueCursor);
    return 0;
}

int ConfirmClearTeamMarkers(KZT_UIT_SF_ListWindow* window, void*) {
    if (window == nullptr) return 0;
    // The list mode tells which of the two lists holds the entries: squads in mode 1, units
    // otherwise.
    const int32_t marked = window->listMode == 1 ? CountTagsWithPilotVariant(window->tags)
                                                 : CountUnitsWithPilotVariant(window->units);
    // With no marker set there is nothing to confirm, so neither cue nor dialog follows.
    if (marked <= 0) return 0;
    dialoginput::PlayCue(kTeamCueDecide);
    // Static, because the dialog receives its address and may use it after this function has
    // returned. The assignment below removes the text of an earlier question.
    static DialogTextBlock block;
    block = DialogTextBlock{};
    std::snprintf(block.lines[0], sizeof block.lines[0], "%s", GetSysText(kTeamMarkerClearQuestion, 0));
    block.lineCount = 1;
    block.choice = 1;
    KZT_UITask* dialog =
        window->owner != nullptr ? OpenUITask(*window->owner, kConfirmDialogKind, &block, &window->link) : nullptr;
    if (auto* confirm = dynamic_cast<KZT_UIT_ConfirmDialog*>(dialog)) {
        // ClearTeamMarkers finds the list to clear through this parent pointer.
        confirm->parent = window;
        confirm->yes = ClearTeamMarkers;
    }
    window->AddStateFlags(kTaskInputOff);
    return 0;
}

// Chooses squads or units by the same list mode that ConfirmClearTeamMarkers counted with, so the
// entries cleared are those that were counted. Without a parent list the dialog still finishes.
int ClearTeamMarkers(KZT_UITask* dialog) {
    KZT_UIT_SF_ListWindow* list = dialog != nullptr ? AsListWindow(dialog->parent) : nullptr;
    if (list != nullptr) {
        if (list->listMode == 1) {
            ResetTagsPilotVariant(list->tags);
        } else {
            ResetUnitsPilotVariant(list->units);
        }
    }
    dialoginput::PlayCue(kTeamCueDecide);
    return kTaskFinished;
}

// ---- the map's services ----

void* TeamListParams(int32_t group, int32_t pane) {
    // One record per side group and view, pane 0 for units and pane 1 for squads. The records are
    // static and writable: the returned pointer stays valid, and a change made through it would
    // still be there at the next open.
    static ListOpenParams records[4][2] = {
        {{"KZFK_TeamList_UNIT", -1, 0, nullptr, nullptr, 0, 0}, {"KZFK_TeamList_TAG", -1, 0, nullptr, nullptr, 1, 0}},
        {{"KZFK_TeamList_UNIT", -1, 1, nullptr, nullptr, 0, 0}, {"KZFK_TeamList_TAG", -1, 1, nullptr, nullptr, 1, 0}},
        {{"KZFK_TeamList_UNIT", -1, 2, nullptr, nullptr, 0, 0}, {"KZFK_TeamList_TAG", -1, 2, nullptr, nullptr, 1, 0}},
        {{"KZFK_TeamList_UNIT", -1, 3, nullptr, nullptr, 0, 0}, {"KZFK_TeamList_TAG", -1, 3, nullptr, nullptr, 1, 0}},
    };
    if (group < 0 || group > 3 || pane < 0 || pane > 1) return nullptr;
    return &records[group][pane];
}

// Links two windows as views of one group or as neighbours in the chain. The companions of a group
// have to be linked before the groups are: chaining the unit views of groups 0 and 1 also chains
// their squad views, which it reaches through the companion pointers. Windows that are not team
// lists are ignored.
void LinkTeamListWindows(KZT_UITask* window, KZT_UITask* next) {
    auto* from = dynamic_cast<KZT_UIT_TeamList*>(window);
    auto* to = dynamic_cast<KZT_UIT_TeamList*>(next);
    if (from == nullptr || to == nullptr || from == to) return;
    // Sets one direction; a second call with the arguments swapped makes the two views each
    // other's companion.
    if (from->sideGroupIndex == to->sideGroupIndex) {
        // The two views of one group.
        from->companion = to;
        return;
    }
    // Consecutive groups: the view of each chains to the same view of the next group.
    const auto chain = [](KZT_UIT_TeamList* a, KZT_UIT_TeamList* b) {
        if (a == nullptr || b == nullptr) return;
        // The head of a chain names itself as first, which lets the last list wrap back to it.
        if (a->firstOfChain == nullptr) a->firstOfChain = a;
        a->nextOfChain = b;
        // The head is handed on from list to list, so groups must be linked from first to last.
        // Linking B to C before A to B would leave C wrapping to B instead of A.
        b->firstOfChain = a->firstOfChain;
    };
    chain(from, to);
    chain(dynamic_cast<KZT_UIT_TeamList*>(from->companion), dynamic_cast<KZT_UIT_TeamList*>(to->companion));
}

int32_t GetRememberedTeamListPane() { return GetTeamListViewMemory(); }

void ReloadTeamUnitList(KZT_UITask* task, vela::mt::Coordinator* unit) {
    KZT_UIT_SF_ListWindow* window = AsListWindow(task);
    if (window == nullptr || window->kind != kListWindowTask) return;
    window->ownUnits.Clear();
    // The carrier is the unit in slot 0 of the squad that the parent task is linked to.
    rask::mt::TagDun* carrierTag = task->parent != nullptr ? task->parent->link.tag : nullptr;
    vela::mt::Coordinator* carrier = carrierTag != nullptr ? GetTagSlotUnit(carrierTag, 0) : nullptr;
    if (carrier == nullptr) return;
    CoordinatorListMng aboard;
    rask::mt::CollectUnitsAboardCarrier(carrier, aboard);
    const uint8_t side = carrierTag->State().side;
    aboard.ForEachInPlace([&](vela::mt::Coordinator* listed) {
        // Keeps units of the carrier's side and, of a squad, just the unit in slot 0, so a squad
        // of three aboard takes one row.
        if (listed->owner != nullptr && listed->owner->State().side == side &&
            GetTagSlotUnit(listed->owner, 0) == listed) {
            window->ownUnits.Append(listed);
        }
        return false;
    });
    // The window must point at the refilled list before the count, the sort and the selection,
    // which all work on it.
    window->units = &window->ownUnits;
    window->RefreshCount();
    window->ApplySort(-1, window);
    // The rows hold slot 0 units, so another member is replaced by the slot 0 unit of its squad: a
    // unit in slot 2 puts the cursor on its squad's row.
    window->SelectUnit(unit != nullptr && unit->owner != nullptr ? GetTagSlotUnit(unit->owner, 0) : nullptr);
    window->tags = nullptr;
    window->ownTags.Clear();
}

// ---- the launch list ----

int LaunchFromCarrier(KZT_UIT_SF_ListWindow* window, void*) {
    vela::mt::Coordinator* unit = window != nullptr ? window->GetCurrentUnit() : nullptr;
    if (unit == nullptr) return 0;
    // While the camera is still moving the key is ignored without a cue, unlike the refusals
    // below.
    if (const MapCameraCtrl* camera = GetMapCamera(); camera != nullptr && !camera->IsSettled()) return 0;
    if (IsUnitTagActionCounterZero(unit) || IsUnitOutsideSideGroup0(unit)) {
        dialoginput::PlayCue(kTeamCueRefuse);
        return 0;
    }
    // Read before LeaveCarrier, while the squad is still aboard. If the leader is the unit itself,
    // there is no carrier to launch from.
    vela::mt::Coordinator* carrier = rask::mt::GetTagLeaderUnit(unit);
    if (carrier == nullptr || carrier == unit || unit->owner == nullptr) return 0;
    dialoginput::PlayCue(kTeamCueDecide);
    rask::mt::TagDun* launched = unit->owner;
    rask::mt::LeaveCarrier(launched);
    // On the carrier's cell the squad takes the layer that cell offers its unit (sea, air, ground).
    rask::mt::SetTagMapPosition(launched, launched->State().x, launched->State().y);
    KZT_TagCoordSet menuLink;
    KZT_TagCoordSet::SetUnit(menuLink, unit);
    CommandMenuOpenParams open{kFreeCursorMenuRow, nullptr};
    KZT_UITask* menu =
        window->owner != nullptr ? OpenUITask(*window->owner, kCommandMenuTask, &open, &menuLink) : nullptr;
    if (auto* commands = dynamic_cast<KZT_CommandMenuMng*>(menu)) {
        // The launch list shows no squads: its own squad list carries the carrier's squad for the menu's cancel.
        TagListMng& carried = window->ownTags;
        // The menu keeps a pointer to this list, not a copy, so the window's own squad list must
        // stay as it is while the menu uses it.
        carried.Clear();
        if (carrier->owner != nullptr) carried.Append(carrier->owner);
        commands->carriedList = &carried;
        commands->parent = window;
        window->AddStateFlags(kTaskSuspended);
    }
    return 0;
}

int OpenLaunchDetail(KZT_UIT_SF_ListWindow* window, void*) {
    vela::mt::Coordinator* unit = window != nullptr ? window->GetCurrentUnit() : nullptr;
    if (unit == nullptr) return 0;
    window->scratchUnits.Clear();
    // The detail window gets a copy of the rows in the window's scratch list, which outlives this
    // call, unlike the local parameter record.
    if (window->units != nullptr) window->units->CopyTo(window->scratchUnits);
    AbilityWindowParams params;
    params.units = &window->scratchUnits;
    params.startUnit = unit;
    params.onSelect = SelectReturnedUnit;
    // The task is opened with the address of a pointer to the record, one level more than the
    // other opens here.
    const AbilityWindowParams* record = &params;
    KZT_TagCoordSet detailLink;
    KZT_TagCoordSet::SetUnit(detailLink, unit);
    KZT_UITask* detail =
        window->owner != nullptr ? OpenUITask(*window->owner, kAbilityWindowTask, &record, &detailLink) : nullptr;
    // If the detail window does not open, the list is not suspended and keeps working.
    if (detail != nullptr) {
        detail->parent = window;
        window->AddStateFlags(kTaskSuspended);
        dialoginput::PlayCue(kTeamCueDecide);
    }
    return 0;
}

void SelectReturnedUnit(KZT_UIT_AbilityWindow* detail, vela::mt::Coordinator* unit) {
    // OpenLaunchDetail made the list the parent of the detail window; that is the way back to it.
    KZT_UIT_SF_ListWindow* list = detail != nullptr ? AsListWindow(detail->parent) : nullptr;
    if (list == nullptr || unit == nullptr) return;
    list->SelectUnit(unit);
}
