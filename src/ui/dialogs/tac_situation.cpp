/*
 * Gathers a snapshot of the stage when the window opens and lets the player go from it to one of
 * two unit lists. Open fills the lists, the counts and the part rows and picks the list selected
 * at first; nothing is recounted while the window is up. Each frame Update draws the row and
 * passes control to the row's update callback, which handles cancel, confirm, switching and the
 * pointer. Opening a list suspends this window, and the list window reads the unit list held here.
 */
#include "ui/dialogs/tac_situation.h"

#include "app/progress/game_progress.h"
#include "base/design_screen.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/windows/unit_filters.h"
#include "data/windows/window_lists.h"
#include "rules/roster/unit_lists.h"
#include "rules/parts/parts_stock.h"
#include "rules/tac_situation_sources.h"
#include "base/pulse_timers.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/task_manager.h"
#include "ui/providers/list_window.h"

namespace {

using namespace dialoginput;

constexpr int kSituationListTask = kListWindowTask;
constexpr int32_t kKillListDefinition = 12;
constexpr int32_t kShotDownListDefinition = 11;
constexpr int kSituationPulse = 1;

// Begin and Next keep their position in the shared map list itself, so a test passed in must not
// walk that list.
int32_t CountUnitsOnMap(bool (*test)(vela::mt::Coordinator*)) {
    CoordinatorListMng& onMap = vela::mt::GetUnitListOnMap();
    int32_t count = 0;
    onMap.Begin(nullptr);
    for (vela::mt::Coordinator* unit = onMap.Next(); unit != nullptr; unit = onMap.Next()) {
        if (test(unit)) ++count;
    }
    return count;
}

// The squads counted by their first unit: the player's own (IsSelectablePlayerUnit) and the enemy's
// (IsDisabledOtherSideUnit), as the units on the map are.
bool IsPlayerSquad(rask::mt::TagDun* tag) { return IsSelectablePlayerUnit(tag->Unit()); }
bool IsEnemySquad(rask::mt::TagDun* tag) { return IsDisabledOtherSideUnit(tag->Unit()); }

int32_t CountTags(bool (*test)(rask::mt::TagDun*)) {
    // A scratch list: only the number collected is used.
    TagListMng tags;
    // The callback slot takes a plain function and a void pointer, so the test travels as the
    // address of the local variable holding it. That address is valid only during the
    // CollectTagsIf call.
    auto passes = [](rask::mt::TagDun* tag, void* data) {
        return (*static_cast<bool (**)(rask::mt::TagDun*)>(data))(tag);
    };
    return CollectTagsIf(tags, passes, &test, false);
}

// Opens the list window over the selected list, this window its parent and suspended behind it; false when none
// opened.
bool OpenSelectedList(KZT_UIT_TacSituation* window) {
    if (window->owner == nullptr || window->selectedList < 0) return false;
    CoordinatorListMng* units = window->selectedList == 0 ? &window->firstList : &window->secondList;
    // The first list holds the units the player shot down (the kill list), the second those shot down.
    static ListOpenParams params[2] = {{nullptr, kKillListDefinition, -1, nullptr, nullptr, 0, 0},
                                       {nullptr, kShotDownListDefinition, -1, nullptr, nullptr, 0, 0}};
    // The records are static and keep their address after this call; only the units pointer
    // changes from one opening to the next.
    ListOpenParams& open = params[window->selectedList == 0 ? 0 : 1];
    open.units = units;
    KZT_UITask* list = OpenUITask(*window->owner, kSituationListTask, &open, &window->link);
    // Leaving before the suspend keeps this window usable when no list could be opened.
    if (list == nullptr) return false;
    list->parent = window;
    if (KZT_UIT_SF_ListWindow* listWindow = AsListWindow(list)) {
        // The units pointer refers to a member of this window, so the list window is marked as
        // borrowing it.
        listWindow->borrowFlags |= kListBorrowedLists;
        listWindow->keyHelpKey = "KHKW_BATTLE_REPORT";
    }
    // From here Update returns at once, without drawing or input, until the flag is removed.
    window->AddStateFlags(kTaskSuspended);
    return true;
}

}  // namespace

// Resets every count and both lists first, so nothing from an earlier opening of the same object
// remains.
int KZT_UIT_TacSituation::Open(void* parameters, const KZT_TagCoordSet* source) {
    OpenRow(parameters, source, false);
    content = this;
    selectedList = -1;
    progressCounter = secondListCount = 0;
    tagCounts[0] = tagCounts[1] = unitCounts[0] = unitCounts[1] = 0;
    firstList.Clear();
    secondList.Clear();
    CollectUnitsWithMask800(firstList);
    progressCounter = GetEventCounter();
    secondListCount = CollectByDefaultMask(secondList);
    unitCounts[0] = CountUnitsOnMap(IsSelectablePlayerUnit);
    unitCounts[1] = CountUnitsOnMap(IsDisabledOtherSideUnit);
    tagCounts[0] = CountTags(IsPlayerSquad);
    tagCounts[1] = CountTags(IsEnemySquad);

    // The part kinds gained on the stage, each a row, in kind order.
    int n = 0;
    // Kinds with nothing gained take no row, so rows are packed from 0. If only kinds 2 and 7 were
    // gained, they land in rows 0 and 1 and the rest are emptied below. Gained kinds beyond the
    // thirteenth are not shown.
    for (int32_t kind = 0; kind < kPartStockKinds && n < kRowCount; ++kind) {
        const int32_t gained = CountPartsGainedOnStage(kind);
        if (gained > 0) rows[n++] = {GetRuntimeTableRow(kind), gained};
    }
    for (; n < kRowCount; ++n) rows[n] = {};

    // The second assignment overrides the first, so the first list wins when both have something.
    // Counts of 3 and 2 select 0, counts of 0 and 2 select 1, and two zeros leave -1, which
    // refuses to open.
    if (secondListCount != 0) selectedList = 1;
    if (progressCounter != 0) selectedList = 0;
    return 0;
}

int KZT_UIT_TacSituation::Update(int) {
    if (IsSuspended()) return 0;
    // Without a row there is nothing to draw or to take input, so the window asks to be closed.
    if (row == nullptr) return kTaskCloseToFocus;
    if ((stateFlags & kTaskDrawOff) == 0) DrawRow();
    if ((stateFlags & kTaskInputOff) != 0 || row->update == nullptr) return 0;
    return row->update(this);
}

void KZT_UIT_TacSituation::Close(int unused) {
    firstList.Clear();
    secondList.Clear();
    KZT_UIT_DispDialog::Close(unused);
}

// Handles at most one action a call, in the order cancel, confirm, up or down, pointer. Only
// cancel returns 1; the other paths return 0 and keep the window.
int UpdateTacSituationRow(KZT_UIT_DispDialog* dialog) {
    auto* window = dynamic_cast<KZT_UIT_TacSituation*>(dialog);
    if (window == nullptr) return 0;
    if (Triggered(kCancel)) {
        if (window->parent != nullptr) KZT_UITask::NotifyParent(window, kTaskCloseToFocus);
        PlayCue(window->cancelCue);
        return 1;
    }
    if (Triggered(kOk)) {
        PlayCue(OpenSelectedList(window) ? window->confirmCue : kCueRefuse);
        return 0;
    }
    if (Repeated(kUp) || Repeated(kDown)) {
        // Switching needs something in both lists. With only two lists, up and down do the same.
        if (window->selectedList >= 0 && window->progressCounter != 0 && window->secondListCount != 0) {
            window->selectedList = window->selectedList == 0 ? 1 : 0;
            PlayCue(kCueCursor);
            RestartPulseTimer(kSituationPulse, true);
        }
        return 0;
    }
    // The report button selects the first list; a click opens it.
    const Pointer pointer = ReadPointer();
    const auto [x, y] = DesignToSkin(pointer.x, pointer.y);
    // The pointer position is compared in skin coordinates, with the edges excluded: (0.70, 1.55)
    // is inside. Hovering alone moves the selection to the first list, and a click opens it
    // without a cue from here.
    if (x > 0.57f && x < 0.88f && y > 1.51f && y < 1.62f && window->selectedList >= 0 &&
        window->progressCounter != 0) {
        window->selectedList = 0;
        if (pointer.click) OpenSelectedList(window);
    }
    return 0;
}
