/*
 * Runs the unit search's grid as a UI task, both on the map and in the intermission. On the map,
 * Open collects the player's units into the task's own lists and starts the grid; in the
 * intermission it is opened without parameters and then started with the caller's lists. Each
 * update steps and draws the grid, then acts on the step's result by closing, asking to clear the
 * marks or opening the result list. State flags decide whether a frame steps, only draws or does
 * nothing, and the intermission caller polls for a chosen row.
 */
#include "unitdev/search/unit_search_task.h"

#include "data/coordinator.h"
#include "data/records/pilot_data.h"
#include "data/squads/map_cursor.h"
#include "data/providers/im_resources.h"
#include "map/map_camera.h"
#include "draw2d/providers/map_loop.h"
#include "map/spirits/map_list_cache.h"
#include "rules/roster/unit_lists.h"

#include <cstdio>
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_text_block.h"
#include "data/providers/sys_text.h"
#include "ui/task_factory.h"
#include "ui/task_manager.h"
#include "unitdev/search/search_grid_panes.h"
#include "unitdev/search/search_result_list.h"

namespace {

constexpr uint16_t kSearchPlayerSide = 1;
// Two bits together: with both set the grid neither steps nor draws, while bit 1 alone stops the
// stepping only.
constexpr uint16_t kSearchBlocked = 3;
constexpr uint16_t kSearchClosedByConfirm = 128;
constexpr uint8_t kSearchSpiritDisplayReset = 6;

void ResetSpiritDisplayStates(const CoordinatorListMng* units) {
    if (units == nullptr) return;
    units->ForEachInPlace([](vela::mt::Coordinator* unit) {
        if (unit->pilot != nullptr && unit->pilot->data != nullptr) {
            for (uint8_t& state : unit->pilot->data->spiritDisplayStates) state = kSearchSpiritDisplayReset;
        }
        return false;
    });
}

// The clear-marks question's yes: every mark gone, the spirit states read again, and the grid closes at its next
// update.
int OnSearchMarksCleared(KZT_UITask* dialog) {
    // The cache is rebuilt first so that the refresh below runs on the new entries; it is rebuilt
    // even when no grid is found.
    RebuildMapListCacheEntries();
    auto* grid = dialog != nullptr ? static_cast<KZT_UIT_SearchMain*>(dialog->parent) : nullptr;
    if (grid != nullptr) {
        RefreshSearchSpiritStates(grid->session);
        // Only the flag is set here, inside the dialog's callback; the task itself ends from its
        // own Update.
        grid->SetStateFlags(kSearchClosedByConfirm);
    }
    return 1;
}

void AskToClearMarks(KZT_UIT_SearchMain& grid) {
    // Static, so the address handed to the dialog stays valid after this function returns. All
    // calls share the block, hence the reset before filling.
    static DialogTextBlock block;
    block = DialogTextBlock{};
    const char* keys[] = {"BTKW_SCM_ALLMARKCLEAR_1", "BTKW_SCM_ALLMARKCLEAR_2"};
    for (int line = 0; line < 2; ++line) {
        const char* text = GetSysText(keys[line], 0);
        std::snprintf(block.lines[line], sizeof block.lines[line], "%s", text != nullptr ? text : "");
    }
    block.lineCount = 2;
    if (grid.owner == nullptr) return;
    auto* dialog = static_cast<KZT_UIT_ConfirmDialog*>(OpenUITask(*grid.owner, kConfirmDialogTask, &block, &grid.link));
    if (dialog == nullptr) return;
    // The yes callback casts this parent back to the grid, so it must be the search task.
    dialog->parent = &grid;
    dialog->yes = OnSearchMarksCleared;
    // Bit 1 alone: the grid stays drawn behind the question but takes no steps.
    grid.SetStateFlags(1);
}

// Map mode: the camera back to the cell the map cursor stood on when the grid opened.
void ReturnSearchCamera(const KZT_UIT_SearchMain& grid) {
    if (grid.session.mode == 1) RequestMapCameraMove(grid.savedCellX, grid.savedCellY, 1, 0);
}

KZT_UIT_SearchMain* FindSearchMain() {
    return static_cast<KZT_UIT_SearchMain*>(GetAuxTaskMng().FindTaskByKind(kSearchMainTaskKind));
}

}  // namespace

int KZT_UIT_SearchMain::Open(void* parameters, const KZT_TagCoordSet* link) {
    TakeOpenLink(link);
    RequestMapViewHidden(false);
    session = SearchGridSession{};
    // Map mode is the default; StartInIntermission switches it to 0 after the opening.
    session.mode = 1;
    itemPitch = 17.0f;
    savedCellX = savedCellY = 0;
    if (IsMapActive()) GetMapCursorCell(savedCellX, savedCellY);
    KZT_UITask_Wnd::StartSlide(*this, 1, 0.2f, 0.0f, -0.1f, 0.0f, 0);
    // The intermission opens the task without a record and supplies its lists afterwards, so no
    // units are collected and no grid is started here.
    if (parameters == nullptr) return 0;
    const auto* record = static_cast<const SearchMainOpenRecord*>(parameters);
    mapUnits.Clear();
    mapAbilityUnits.Clear();
    mapResults.Clear();
    CollectUnitsBySideMask(mapUnits, kSearchPlayerSide, false);
    CollectUnitsBySideMask(mapAbilityUnits, kSearchPlayerSide, true);
    // An existing cache is kept; a new one is set up only when there is none.
    if (MapListCache::Existing() == nullptr) ResetMapListCache(nullptr, kSpiritContextOnMap);
    // The session points at this task's own lists, so it must not be used beyond the task's life.
    session.units = &mapUnits;
    session.abilityUnits = &mapAbilityUnits;
    session.results = &mapResults;
    StartSearchGrid(session, record->category);
    DrawSearchGrid(*this);
    return 0;
}

void KZT_UIT_SearchMain::StartInIntermission(const CoordinatorListMng* units, const CoordinatorListMng* abilityUnits,
                                             CoordinatorListMng* results, const SearchHighlightTable* highlight) {
    // The session keeps the caller's pointers, so those lists must outlive the task. Mode and
    // lists are set before the grid starts because it works from the session.
    session.mode = 0;
    session.highlight = highlight;
    session.units = units;
    session.abilityUnits = abilityUnits;
    session.results = results;
    StartSearchGrid(session, kSearchSpirits);
}

int KZT_UIT_SearchMain::Update(int) {
    // Tested before the blocking bits, so a confirmed closing goes through whatever else is set.
    // Closing everything in the intermission is what the poll reports as -2.
    if ((stateFlags & kSearchClosedByConfirm) != 0) {
        NotifyParent(this, kSearchBlocked);
        ReturnSearchCamera(*this);
        return session.mode == 0 ? kTaskCloseAll : kTaskFinished;
    }
    if ((stateFlags & kSearchBlocked) == kSearchBlocked) return 0;
    int32_t result = kSearchGridContinue;
    if ((stateFlags & 1u) == 0) result = StepSearchGrid(session);
    if (session.mode == 1) {
        RequestMapViewHidden(false);
        DrawIntermissionBgAt(0);
    }
    DrawSearchGrid(*this);
    if (result == kSearchGridClosedOnMap || result == kSearchGridClosedInIntermission) {
        NotifyParent(this, kSearchBlocked);
        ReturnSearchCamera(*this);
        return result == kSearchGridClosedInIntermission ? kTaskCloseAll : kTaskFinished;
    }
    if (result == kSearchGridAskClearMarks) {
        AskToClearMarks(*this);
        return 0;
    }
    if (result != kSearchGridShowResults || owner == nullptr) return 0;
    const SearchCategoryRow* row = FindSearchCategoryRow(session.category);
    SearchResultListParams params{row != nullptr ? row->resultLayout : nullptr, 0, session.results};
    auto* list = static_cast<KZT_UIT_SearchResultList*>(OpenUITask(*owner, kSearchResultTaskKind, &params, &link));
    if (list == nullptr) return 0;
    list->parent = this;
    // The two mode numbers run opposite ways: session mode 1 is the map, which is result mode 0.
    list->resultMode = session.mode == 1 ? 0 : 1;
    if (session.mode == 0 && session.category == kSearchSpirits) list->borrowFlags |= kListNoUnitDimming;
    // The item and the result mode must be in place before SetKind, which sorts at once and may
    // hand the searched id to the sort key.
    list->searchedItem = session.currentItem[static_cast<size_t>(session.category)];
    list->SetKind(session.category);
    list->cursor.SetIndex(0);
    SetStateFlags(kSearchBlocked);
    return 0;
}

int KZT_UIT_SearchMain::OnMessage(int message, int operation, void* value) {
    const int handled = KZT_UITask_Wnd::OnMessage(message, operation, value);
    // In the intermission this operation is not taken here, and the base class's answer is
    // returned.
    if (message == 0 && operation == kSearchRefreshSpiritsOp && session.mode == 1) {
        RefreshSearchSpiritStates(session);
        return 1;
    }
    if (message == 0 && operation == kSearchRebuildCacheOp) {
        ResetMapListCache(nullptr, session.mode == 1 ? kSpiritContextOnMap : 0);
        return 1;
    }
    return handled;
}

void KZT_UIT_SearchMain::Close(int) {
    // Only the task's own map lists are emptied; the intermission lists belong to the caller.
    mapUnits.Clear();
    mapAbilityUnits.Clear();
    mapResults.Clear();
}

void RegisterUnitSearchTaskClass() { RegisterUITaskClass<KZT_UIT_SearchMain>(kSearchMainTaskKind); }

int32_t OpenUnitSearch(const CoordinatorListMng* units, const CoordinatorListMng* abilityUnits,
                       CoordinatorListMng* results, const SearchHighlightTable* highlight) {
    auto* task = static_cast<KZT_UIT_SearchMain*>(OpenUITask(GetAuxTaskMng(), kSearchMainTaskKind, nullptr, nullptr));
    if (task == nullptr) return 0;
    // The display states are reset before the grid starts, so it never starts on those left from
    // an earlier search.
    ResetSpiritDisplayStates(units);
    task->StartInIntermission(units, abilityUnits, results, highlight);
    return 1;
}

int32_t PollUnitSearchResult() {
    // Polling also drives the tasks, so the caller has to keep calling it for the search to run.
    // It returns -2 once the search has closed, -1 while no row is chosen, and otherwise the row's
    // index.
    if (GetAuxTaskMng().Update() == kTaskCloseAll) return -2;
    auto* list = static_cast<KZT_UIT_SearchResultList*>(GetAuxTaskMng().FindTaskByKind(kSearchResultTaskKind));
    if (list == nullptr || list->chosen == 0) return -1;
    // Clearing the flag reports each choice once; the list stays open for another.
    list->chosen = 0;
    return list->cursor.Index();
}

void CloseUnitSearch() { CloseAllAuxTasks(); }

int32_t GetUnitSearchCategory() {
    const KZT_UIT_SearchMain* task = FindSearchMain();
    return task != nullptr ? task->session.category : -1;
}
