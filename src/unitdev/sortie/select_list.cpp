/*
 * Runs one shared selection list in two modes, squads or carriers. An open function resets the
 * list and must come first; a step function then runs once a frame and calls the definition's
 * input callback, whose result code tells the caller whether to go on, ask the sortie question or
 * leave. The selection is an array of squad pointers whose index is the launch slot, so gaps
 * matter and are kept. Mothership mode copies it into the sortie's slot array after each choice or
 * take-back, while normal mode leaves that copy to a call of StoreSortieSelection. After a
 * confirmed result the list ignores input until it is unblocked.
 */
#include "unitdev/sortie/select_list.h"

#include <algorithm>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "data/progress_display.h"
#include "data/squads/tag_dun.h"
#include "data/tag_crew.h"
#include "data/windows/unit_states.h"
#include "data/windows/window_lists.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/providers/map_loop.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/list_dialogs.h"
#include "ui/key_help.h"

namespace {

using rask::mt::TagDun;

constexpr int kSortieCueCursor = 5;
constexpr int kSortieCueRefuse = 6;
constexpr int kSortieCueCancel = 7;
constexpr int kSortieCueDecide = 18;
constexpr int kSortieRowPulseTimer = 6;
constexpr int kParentResult = 3;
constexpr int32_t kSortOnOpenRow = 2;
constexpr float kShipStartRowPitch = 17.0f;
constexpr uint16_t kSortieListHidden = 4;
constexpr const char* kSortieKeyHelp = "KHKW_SYUTUGEKI";

// Static, so the layout name and defaults persist and an open fills in only the squad list.
ListOpenParams& SortieParams() {
    static ListOpenParams params{"KZFK_List_Shutugeki", -1, -1, nullptr, nullptr, 1, 0};
    return params;
}
ListOpenParams& ShipParams() {
    static ListOpenParams params{"KZFK_DL_Select_Bokan", -1, -1, nullptr, nullptr, 1, 0};
    return params;
}

using dialoginput::Triggered;

bool IsRefused(const TagDun* squad) { return IsTagMapStateFlag40000000(squad); }

KZT_UIT_SortieSelectList* AsSortieList(KZT_UIT_SF_ListWindow* window) {
    return dynamic_cast<KZT_UIT_SortieSelectList*>(window);
}

// Column page and sort row from the sort memory when the option is on (else 0, 0); out-of-range values give 0.
void TakeSortMemory(KZT_UIT_SortieSelectList& list) {
    int32_t page = 0;
    int32_t row = 0;
    if (IsCursorMemoryEnabled()) {
        const SortieListSortMemory& memory = GetSortieListSortMemory();
        page = memory.columnPage;
        row = memory.sortRow;
    }
    // Only the upper bounds need a test, since the memory holds unsigned bytes. A row remembered
    // from a list with more sort rows falls back to 0 here.
    list.sortRow = row < list.TotalSortRows() ? row : 0;
    list.columnPage = page < list.columnPageCount ? page : 0;
}

void StoreIfMothership(KZT_UIT_SortieSelectList& list) {
    if (list.mothershipMode != 0 && list.sortieSlots != nullptr) StoreSortieSelection(*list.sortieSlots);
}

// True for an empty list. The callback returns true at the first unselected squad to end the walk;
// going on would let a later squad overwrite the answer. An unselected refused squad also counts
// as missing, so in such a list only full slots complete the selection.
bool EverySquadSelected(const KZT_UIT_SortieSelectList& list) {
    bool all = true;
    list.tags->ForEachInPlace([&](TagDun* squad) {
        all = list.SelectionIndexOf(squad) >= 0;
        return !all;
    });
    return all;
}

// From the chosen squad onwards, the cursor goes to the next squad neither selected nor refused; it stays when none.
void CursorToNextSelectable(KZT_UIT_SortieSelectList& list, int32_t from) {
    // The search does not wrap: from row 4 of 6 it tests row 5 only, even if rows 0 to 3 are still
    // open.
    const int32_t count = list.tags->Count();
    for (int32_t i = from + 1; i < count; ++i) {
        auto* squad = static_cast<TagDun*>(list.tags->GetAt(i));
        if (squad != nullptr && list.SelectionIndexOf(squad) < 0 && !IsRefused(squad)) {
            list.cursor.SetIndex(i);
            return;
        }
    }
}

// Ok or a clicked row on the squad at the cursor. Returns 9 when the selection is complete, else -1.
int ChooseAtCursor(KZT_UIT_SortieSelectList& list, bool fromOk) {
    const int32_t index = list.cursor.Index();
    auto* squad = static_cast<TagDun*>(list.tags->GetAt(index));
    if (squad == nullptr) return kSortieListRunning;
    if (IsRefused(squad)) {
        dialoginput::PlayCue(kSortieCueRefuse);
        return kSortieListRunning;
    }
    const int32_t selected = list.SelectionIndexOf(squad);
    // Choosing a selected squad takes it back and leaves a gap, so the other squads keep their
    // slots. This branch skips the completeness test and leaves the cursor where it is.
    if (selected >= 0) {
        list.selection[selected] = nullptr;
    } else {
        // The lowest gap is filled first: with A, empty, C in the slots, a new squad D goes to
        // index 1, not to the end.
        for (int32_t i = 0; i < list.slotCount; ++i) {
            if (list.selection[i] == nullptr) {
                list.selection[i] = squad;
                break;
            }
        }
        // Complete when the slots are full or no squad is left to add. With 3 slots and 2 squads,
        // the second choice already confirms, with one slot still free.
        if (list.CountFreeSlots() == 0 || EverySquadSelected(list)) {
            PresetSortieQuestionAnswer(0);
            dialoginput::PlayCue(kSortieCueDecide);
            StoreIfMothership(list);
            return kSortieListConfirmed;
        }
        // Only the Ok key moves the cursor on; after a click it stays on the clicked row.
        if (fromOk) CursorToNextSelectable(list, index);
    }
    dialoginput::PlayCue(kSortieCueDecide);
    StoreIfMothership(list);
    return kSortieListRunning;
}

// Gathers the slot-0 units in list order, skipping squads without one, and starts the window on
// the unit of the squad at the cursor. The unit list is a member of the list object, so it
// outlives this call while the window runs.
void OpenAbilityChild(KZT_UIT_SortieSelectList& list) {
    auto* squad = static_cast<TagDun*>(list.tags->GetAt(list.cursor.Index()));
    if (squad == nullptr) return;
    list.abilityUnits.Clear();
    list.tags->ForEachInPlace([&](TagDun* listed) {
        if (vela::mt::Coordinator* unit = GetTagSlotUnit(listed, 0)) list.abilityUnits.Append(unit);
        return false;
    });
    AbilityWindowParams params;
    params.units = &list.abilityUnits;
    params.startUnit = GetTagSlotUnit(squad, 0);
    const AbilityWindowParams* record = &params;
    list.abilityWindow.Open(&record, nullptr);
    list.abilityWindow.parent = &list;
    list.openChild = &list.abilityWindow;
    list.AddStateFlags(kTaskSuspended);
    dialoginput::PlayCue(kSortieCueDecide);
}

// One frame of the open ability window; true when it has ended (the cursor then goes to its last unit's squad).
bool StepAbilityChild(KZT_UIT_SortieSelectList& list) {
    KZT_UITask& child = *list.openChild;
    child.AddStateFlags(kTaskDrawOff);
    child.RemoveStateFlags(kTaskInputOff);
    // Any result other than keep-running ends the window. Its last unit is read before the list
    // takes over again; without a unit, SelectTag gets null.
    if (child.Update(0) == kTaskKeepRunning) return false;
    vela::mt::Coordinator* unit = list.abilityWindow.selectedUnit;
    list.SelectTag(unit != nullptr && list.tags != nullptr ? FindTagHoldingUnit(*list.tags, unit) : nullptr);
    list.openChild = nullptr;
    // The window was opened outside any task manager, so its end cannot wake the list through the manager.
    list.RemoveStateFlags(kTaskSuspended);
    return true;
}

// Column-page and sort-row keys; true when one acted.
bool HandleColumnKeys(KZT_UIT_SF_ListWindow& window) {
    // A list without column pages ignores the sort-row keys as well as the page keys.
    if (window.columnPageCount <= 0) return false;
    if (Triggered(kActionPrevSpecial) || Triggered(kActionNextSpecial)) {
        dialoginput::PlayCue(kSortieCueCursor);
        // If both keys trigger in one frame, next wins. Pages wrap at both ends: of 3 pages, 2 + 1
        // gives 0 and 0 - 1 gives 2.
        const int delta = Triggered(kActionNextSpecial) ? 1 : -1;
        int32_t page = window.columnPage + delta;
        if (page >= window.columnPageCount) page = 0;
        if (page < 0) page = window.columnPageCount - 1;
        window.columnPage = page;
        // Rows below commonSortRows exist on every page and stay chosen. A row belonging to the
        // old page is replaced by the new page's first one: with 4 common rows, row 2 stays but
        // row 6 changes. The input handler notices the changed row and sorts again.
        if (window.sortRow >= window.definition->commonSortRows) {
            window.sortRow = window.definition->columnPages[page].firstSortRow;
        }
        return true;
    }
    if (Triggered(kActionPrevious)) {
        dialoginput::PlayCue(kSortieCueCursor);
        window.SortRowBack();
        return true;
    }
    if (Triggered(kActionNext)) {
        dialoginput::PlayCue(kSortieCueCursor);
        window.SortRowForward();
        return true;
    }
    return false;
}

}  // namespace

// ---- the list ----

int32_t KZT_UIT_SortieSelectList::SelectionIndexOf(const TagDun* squad) const {
    // Without this test a null squad would match the first empty entry and count as selected.
    if (squad == nullptr) return -1;
    for (int32_t i = 0; i < kUnitSlotCapacity; ++i) {
        if (selection[i] == squad) return i;
    }
    return -1;
}

// The selection, mode and slot count are reset here, so callers must set their own values after
// this call. sortieSlots is not reset; both open functions assign it themselves.
int KZT_UIT_SortieSelectList::Open(void* parameters, const KZT_TagCoordSet* openLink) {
    KZT_UIT_SF_ListWindow::Open(parameters, openLink);
    borrowFlags |= kListNoUnitDimming | kListPilotPageGroupDim;
    keyHelpKey = kSortieKeyHelp;
    abilityUnits.Clear();
    slotCount = kUnitSlotCapacity;
    openChild = nullptr;
    mothershipMode = 0;
    std::fill(std::begin(selection), std::end(selection), nullptr);
    if (tags != nullptr) {
        ApplySort(kSortOnOpenRow, this);
        TakeSortMemory(*this);
        const auto* params = static_cast<const ListOpenParams*>(parameters);
        // With kListOpenKeepOrder this second sort is left out and the order from sort row 2
        // stands, though sortRow already holds the remembered row. Null parameters count as no
        // flags.
        if (params == nullptr || (params->flags & kListOpenKeepOrder) == 0) ApplySort(sortRow, this);
        // Both cursors are set after sorting, so that index 0 means the first squad of the final
        // order.
        tags->SetCursor(0);
        cursor.SetIndex(0);
    }
    return 0;
}

// Looks only at the usable slots, whereas CountSelected goes through the whole array. With 3 slots
// and one squad chosen, this gives 2 and CountSelected 1.
int32_t KZT_UIT_SortieSelectList::CountFreeSlots() const {
    int32_t free = 0;
    for (int32_t i = 0; i < slotCount; ++i) {
        if (selection[i] == nullptr) ++free;
    }
    return free;
}

int32_t KZT_UIT_SortieSelectList::CountSelected() const {
    int32_t filled = 0;
    for (const TagDun* squad : selection) {
        if (squad != nullptr) ++filled;
    }
    return filled;
}

void KZT_UIT_SortieSelectList::Close(int) { RequestMapViewHidden(true); }

KZT_UIT_SortieSelectList& GetSortieWindowSet() {
    static KZT_UIT_SortieSelectList list;
    return list;
}

KZT_UIT_SortieSelectList& GetSortieSelectList() { return GetSortieWindowSet(); }

SortieListSortMemory& GetSortieListSortMemory() {
    static SortieListSortMemory memory;
    return memory;
}

void OpenSortieSelectList(TagListMng* squads, int32_t slotCount) {
    KZT_UIT_SortieSelectList& list = GetSortieSelectList();
    ListOpenParams& params = SortieParams();
    params.tags = squads;
    list.Open(&params, nullptr);
    list.owner = nullptr;
    list.parent = nullptr;
    // Set after Open, which puts the count back to 32. The clamp keeps the slot loops inside the
    // selection array: 40 becomes 32 and -1 becomes 0.
    list.slotCount = std::clamp<int32_t>(slotCount, 0, kUnitSlotCapacity);
    ClearSortieSelection();
    list.mothershipMode = 0;
    list.sortieSlots = nullptr;
    BuildTagVectorAndRefresh(squads);
    RequestMapViewHidden(true);
}

void OpenMothershipSelectList(TagListMng* ships, int32_t slotCount, UnitSlotArray* slots) {
    KZT_UIT_SortieSelectList& list = GetSortieSelectList();
    ListOpenParams& params = ShipParams();
    params.tags = ships;
    list.Open(&params, nullptr);
    list.slotCount = std::clamp<int32_t>(slotCount, 0, kUnitSlotCapacity);
    list.owner = nullptr;
    list.parent = nullptr;
    ClearSortieSelection();
    // Must follow Open, which returns the list to normal mode. From here on, StoreIfMothership
    // writes changes into the given slot array, unless that is null.
    list.mothershipMode = 1;
    list.sortieSlots = slots;
    list.rowPitch = kShipStartRowPitch;
    RequestMapViewHidden(true);
}

// Handles at most one action a frame, in the order cancel, Ok or click, ability window, ship
// command, start, cursor, column keys. The pointer is handled before the keys, so a click is
// judged at the cursor position it leaves.
int HandleSortieListInput(KZT_UIT_SF_ListWindow* window, void*) {
    KZT_UIT_SortieSelectList* list = AsSortieList(window);
    if (list == nullptr || list->tags == nullptr || list->definition == nullptr) return kSortieListRunning;
    if ((list->stateFlags & kTaskInputOff) != 0) return kSortieListRunning;
    const float* area = list->pointerArea;
    const bool clicked = list->cursor.HandlePointer(area[0], area[1], area[2], area[3], true, 0) == 1;
    // Kept so that a sort row changed by the keys below can be recognised at the end of the frame.
    const int32_t sortRowOnEntry = list->sortRow;

    if (Triggered(kActionCancel)) {
        if (list->parent != nullptr) {
            dialoginput::PlayCue(kSortieCueCancel);
            KZT_UITask::NotifyParent(list, kParentResult);
            return kSortieListClosedToParent;
        }
        // Without a parent, cancel takes back one squad at a time and leaves the list only when
        // none is selected. The squad taken back is the one in the highest slot, not the latest
        // choice: if B filled the gap between A and C, C still goes first.
        int32_t last = -1;
        for (int32_t i = 0; i < kUnitSlotCapacity; ++i) {
            if (list->selection[i] != nullptr) last = i;
        }
        if (last < 0) {
            if (list->mothershipMode == 0) dialoginput::PlayCue(kSortieCueCancel);
            return kSortieListCancelled;
        }
        dialoginput::PlayCue(kSortieCueCancel);
        const int32_t at = list->tags->IndexOf(list->selection[last]);
        // The cursor follows the squad taken back; an index at or past the end falls back to row
        // 0. The lookup has to come before the entry is cleared.
        list->cursor.SetIndex(at < list->tags->Count() ? at : 0);
        list->selection[last] = nullptr;
        StoreIfMothership(*list);
    } else if (Triggered(kActionOk) || clicked) {
        const int result = ChooseAtCursor(*list, Triggered(kActionOk));
        if (result != kSortieListRunning) return result;
    } else if (Triggered(kActionSpecial2)) {
        OpenAbilityChild(*list);
    } else if (Triggered(kActionSpecial1)) {
        if (list->mothershipMode != 0) {
            dialoginput::PlayCue(kSortieCueDecide);
            return kSortieListShipCommand;
        }
    } else if (Triggered(kActionStart)) {
        // Start confirms with slots still free, even with nothing selected; the question's preset
        // answer is then 1 instead of 0.
        PresetSortieQuestionAnswer(list->CountSelected() == 0 ? 1 : 0);
        dialoginput::PlayCue(kSortieCueDecide);
        return kSortieListConfirmed;
    } else {
        // The column keys are tried only when the cursor did not move, so one frame never does
        // both.
        const int32_t before = list->cursor.Index();
        list->cursor.HandleInput(nullptr, nullptr, 0);
        if (list->cursor.Index() != before) {
            dialoginput::PlayCue(kSortieCueCursor);
            ResetPulseTimer(kSortieRowPulseTimer);
        } else {
            HandleColumnKeys(*list);
        }
    }

    if (list->sortRow != sortRowOnEntry) {
        // Only normal mode writes the sort memory, although opening either mode reads it. It is
        // written whether or not the memory option is on; the option governs the reading.
        if (list->mothershipMode == 0) {
            GetSortieListSortMemory() = {static_cast<uint8_t>(list->columnPage), static_cast<uint8_t>(list->sortRow)};
        }
        list->ApplySort(-1, list);
    }
    return kSortieListRunning;
}

int StepSortieSelectList() {
    KZT_UIT_SortieSelectList& list = GetSortieSelectList();
    // While the ability window is open it gets the whole frame, and the list reports running even
    // in the frame in which the window ends.
    if ((list.stateFlags & kTaskInputOff) != 0 && list.openChild != nullptr) {
        StepAbilityChild(list);
        return kSortieListRunning;
    }
    const int result =
        list.definition != nullptr && list.definition->input != nullptr ? list.definition->input(&list, nullptr) : -1;
    // The map view is asked to be hidden only when the list is left; running and confirmed both
    // ask for it to be shown.
    RequestMapViewHidden(!(result == kSortieListRunning || result == kSortieListConfirmed));
    // Blocks the list while the sortie question is open. The input callback then returns running
    // at once until SetSortieListInputBlocked(false) is called.
    if (result == kSortieListConfirmed) list.AddStateFlags(kTaskInputOff);
    if (result == kSortieListRunning && Triggered(kActionHelp)) OpenHelpMessage(list.keyHelpKey);
    if (result != kSortieListRunning) list.openChild = nullptr;
    return result;
}

int StepMothershipSelectList() {
    KZT_UIT_SortieSelectList& list = GetSortieSelectList();
    // Tested first, so a hidden list does not step its ability window either. The 0 returned here
    // differs from the -1 of a running list.
    if ((list.stateFlags & kSortieListHidden) != 0) return 0;
    if ((list.stateFlags & kTaskInputOff) != 0 && list.openChild != nullptr) {
        if (StepAbilityChild(list)) RequestMapViewHidden(true);
        return 0;
    }
    const int result =
        list.definition != nullptr && list.definition->input != nullptr ? list.definition->input(&list, nullptr) : -1;
    if (result == kSortieListConfirmed) list.AddStateFlags(kTaskInputOff);
    if (result == kSortieListRunning && Triggered(kActionHelp)) OpenHelpMessage(list.keyHelpKey);
    if (result != kSortieListRunning) list.openChild = nullptr;
    return result;
}

vela::mt::Coordinator* GetSortieListUnitAtCursor() {
    KZT_UIT_SortieSelectList& list = GetSortieSelectList();
    if (list.tags == nullptr) return nullptr;
    const int32_t index = list.cursor.Index();
    // Moves the squad list's own cursor as well, because Current reads from there; a failed move
    // gives null.
    if (!list.tags->SetCursor(index)) return nullptr;
    TagDun* squad = list.tags->Current();
    return squad != nullptr ? GetTagSlotUnit(squad, 0) : nullptr;
}

void StoreSortieSelection(UnitSlotArray& slots) {
    const KZT_UIT_SortieSelectList& list = GetSortieSelectList();
    // Emptied first so that squads taken back do not linger. Gaps are kept: A at index 0 and C at
    // index 2 go to slots 0 and 2.
    slots.ClearAll();
    for (int32_t i = 0; i < kUnitSlotCapacity; ++i) {
        if (list.selection[i] != nullptr) slots.Assign(i, list.selection[i]);
    }
}

void LoadSortieSelection(const UnitSlotArray& slots) {
    KZT_UIT_SortieSelectList& list = GetSortieSelectList();
    ClearSortieSelection();
    // Relies on the slot count of the last open. Occupied slots beyond it are not loaded, so a
    // later store leaves them empty.
    for (int32_t i = 0; i < list.slotCount; ++i) list.selection[i] = slots.GetAt(i);
}

void RestoreSortieListOrder() {
    KZT_UIT_SortieSelectList& list = GetSortieSelectList();
    // Without a definition there are no sort rows or page size to work with. Sorting comes before
    // the cursor is set up, so that item 0 is the first of the new order.
    if (list.definition == nullptr) return;
    TakeSortMemory(list);
    list.ApplySort(list.sortRow, &list);
    const int32_t count = list.tags != nullptr ? list.tags->Count() : 0;
    list.cursor.Init(0, count, list.definition->rowsPerPage, 0, 0);
    if (list.tags != nullptr) list.tags->SetCursor(0);
}

// Sorts by the list's current row without consulting the sort memory, unlike
// RestoreSortieListOrder.
void ReapplySortieListSort() {
    KZT_UIT_SortieSelectList& list = GetSortieSelectList();
    list.ApplySort(list.sortRow, &list);
}

void ResetSortieListCursor() { GetSortieSelectList().cursor.SetIndex(0); }

void SetSortieListInputBlocked(bool blocked) {
    KZT_UIT_SortieSelectList& list = GetSortieSelectList();
    if (blocked) {
        list.AddStateFlags(kTaskInputOff);
    } else {
        list.RemoveStateFlags(kTaskInputOff);
    }
}

// Empties the list's selection only; in mothership mode the sortie's slot array keeps its squads
// until the next store.
void ClearSortieSelection() {
    KZT_UIT_SortieSelectList& list = GetSortieSelectList();
    std::fill(std::begin(list.selection), std::end(list.selection), nullptr);
}

int32_t CountFreeSortieSlots() { return GetSortieSelectList().CountFreeSlots(); }
int32_t CountSelectedSquads() { return GetSortieSelectList().CountSelected(); }
