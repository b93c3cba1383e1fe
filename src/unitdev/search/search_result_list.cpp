/*
 * Runs the window that lists the units found by a search, opened from the search grid or the
 * spirit window. Open binds a private copy of the list definition for the category, and SetKind
 * and Resort then choose the sort keys that suit the searched item. HandleInput turns keys and
 * clicks into sorting, stepping to another item, or choosing a unit, which can lead on to the map
 * target selection or the spirit window. Those windows get this list as their parent. The
 * spiritsUsed flag records that a spirit may have been cast, so that OnMessage can bring the grid
 * up to date when control returns.
 */
#include "unitdev/search/search_result_list.h"

#include <algorithm>
#include <cstring>

#include "app/input/input_actions.h"
#include "base/pulse_timers.h"
#include "data/tag_crew.h"
#include "data/window_queries.h"
#include "draw2d/skin/draw_param.h"
#include "data/providers/im_resources.h"
#include "map/command_targets.h"
#include "draw2d/providers/map_loop.h"
#include "ui/providers/select_map_target.h"
#include "map/spirit_window.h"
#include "map/spirits/map_list_cache.h"
#include "map/spirits/spirit_execution.h"
#include "rules/effects/effect_params.h"
#include "ui/key_help.h"
#include "ui/task_manager.h"
#include "ui/providers/list_rows.h"
#include "unitdev/scenes/scene_input.h"
#include "unitdev/search/search_result_panes.h"
#include "unitdev/search/search_results.h"
#include "unitdev/search/unit_search_task.h"

using vela::mt::Coordinator;
using namespace unitdev_scene;

namespace {

constexpr int kResultPulseTimer = 6;
constexpr uint16_t kResultBlocked = 3;
constexpr int32_t kStatusOpOptionsApplied = 9;
constexpr int32_t kTargetTypeFirstSearch = kMapTargetSearchMember;

// Turns a search row into the generic list definition. The key and argument pointers lead into the
// row itself, so the row must have static lifetime, as the entries of kSearchListDefinitions do.
constexpr ListDefinition MakeSearchDefinition(const SearchListDefinition& row) {
    ListDefinition d{};
    d.layoutKey = row.layoutKey;
    d.callbacks = kSearchResultPanes;
    d.input = KZT_UIT_SearchResultList::HandleInput;
    d.commonSortRows = row.sortRowCount;
    d.rowsPerPage = kSearchResultRowsPerPage;
    d.columnPages = nullptr;
    d.sortKeys = row.sortKeys.data();
    d.sortRowArguments = row.argumentRows.data();
    d.listId = row.listId;
    d.secondaryKey = row.secondaryKey;
    d.flags = kListGroupByMarker;
    d.pointerArea[0] = -0.96f;
    d.pointerArea[1] = -0.58f;
    d.pointerArea[2] = 1.91f;
    d.pointerArea[3] = 0.1115f;
    return d;
}

const ListDefinition kSearchResultDefinitions[] = {
    MakeSearchDefinition(kSearchListDefinitions[0]),
    MakeSearchDefinition(kSearchListDefinitions[1]),
    MakeSearchDefinition(kSearchListDefinitions[2]),
};

// Goes from the bound definition back to its search row by layout key. This also works for a
// window's private copy, since only the sort keys are changed there.
const SearchListDefinition* SearchRowOf(const ListDefinition* definition) {
    return definition != nullptr ? FindSearchListDefinition(definition->layoutKey) : nullptr;
}

// The task kind is checked before the cast because the parent may also be a spirit window. Null
// means that there is no grid to step through or refresh.
KZT_UIT_SearchMain* GridParent(const KZT_UITask* list) {
    KZT_UITask* parent = list->parent;
    return parent != nullptr && parent->kind == kSearchMainTaskKind ? static_cast<KZT_UIT_SearchMain*>(parent)
                                                                    : nullptr;
}

bool ParentIsSpiritWindow(const KZT_UITask* list) {
    return list->parent != nullptr && list->parent->kind == kSpiritWindowTask;
}

// Asks the drawing rule itself, on a throwaway parameter block, so a row is refused exactly when
// it is shown dimmed.
bool IsRowDimmed(const KZT_UIT_SearchResultList& list, const Coordinator* unit) {
    DrawParam scratch;
    InitDrawParam(scratch);
    return DimListRowForUnit(unit, &scratch, &list);
}

// ---- map mode: the spirit command use and the map target selection ----

// The spirit window for the unit: an others caster (layout 2) for the receiving unit, else the pilot with the code
// preselected.
void OpenSpiritUse(KZT_UIT_SearchResultList& list, Coordinator* unit, int32_t code, KZT_TagCoordSet& targetLink) {
    // `targetLink` comes from the caller because the spirit parameters keep a pointer to it; both
    // callers pass a static, which outlives this call. It is filled only in the others mode.
    if (unit == nullptr || list.owner == nullptr) return;
    SpiritWindowParams spirit;
    KZT_TagCoordSet::SetUnit(spirit.link, unit);
    spirit.pilot = unit->pilot;
    spirit.target = code;
    if (list.listMode == kSearchOthersListMode) {
        KZT_TagCoordSet::SetUnit(targetLink, list.targetUnit);
        spirit.option = kSpiritLayoutOthersCaster;
        spirit.targetLink = &targetLink;
    }
    SpiritWindowParams::SetContextFlags(&spirit, 1);
    // If the window cannot be opened, the list is neither suspended nor marked, and it goes on
    // taking input.
    if (KZT_UITask* window = OpenUITask(*list.owner, kSpiritWindowTask, &spirit, &spirit.link)) {
        window->parent = &list;
        list.SetStateFlags(kTaskSuspended);
        list.spiritsUsed = 1;
    }
}

// The block the map target selection is opened with: the definition first.
struct SearchTargetBlock {
    const MapTargetDefinition* definition = nullptr;
    KZT_UIT_SearchResultList* list = nullptr;
};
// Kept at file scope because the selection window is given its address and the handlers read it in
// later frames. There is one block, so a new selection replaces the list of the previous one.
SearchTargetBlock g_targetBlock;

KZT_UIT_SearchResultList* ListOfTarget(void* parameters) {
    return parameters != nullptr ? static_cast<SearchTargetBlock*>(parameters)->list : nullptr;
}

// Opens the spirit window for the shown pilot and returns 0, unlike the skill and ability handler,
// which returns kTaskCloseToFocus.
int SearchTargetSpiritOk(KZT_UIT_SelectMapTarget* window, void* parameters, int32_t, int32_t, int32_t) {
    KZT_UIT_SearchResultList* list = ListOfTarget(parameters);
    if (list == nullptr) return 0;
    Coordinator* shown = list->GetCurrentUnit();
    Coordinator* picked = window->SelectedUnit();
    // The unit on the cell when it carries the shown pilot, else the unit of the list that does.
    Coordinator* caster = picked != nullptr && shown != nullptr && picked->pilot == shown->pilot ? picked : shown;
    PlaySe(kImSeConfirm);
    static KZT_TagCoordSet unusedTarget;
    OpenSpiritUse(*list, caster, list->SearchedId(), unusedTarget);
    return 0;
}

int SearchTargetTellParent(KZT_UIT_SelectMapTarget* window, void*, int32_t, int32_t, int32_t) {
    if (window->parent != nullptr) window->parent->OnMessage(0, 0, nullptr);
    PlaySe(kImSeConfirm);
    return kTaskCloseToFocus;
}

int SearchTargetCancel(KZT_UIT_SelectMapTarget* window, void*, int32_t, int32_t, int32_t) {
    PlaySe(kImSeCancel);
    KZT_UITask::NotifyParent(window, kResultBlocked);
    return kTaskFinished;
}

// Indexed by category, with the target type rising in step from the first search type. Only the
// spirit entry opens the spirit window on Ok; the other two report to the parent.
const MapTargetDefinition kSearchTargetDefinitions[kSearchCategoryCount] = {
    {kTargetTypeFirstSearch, "KZFK_MapG_Kensaku_Seisin", kSearchTargetPanes, "__KZKW_OPT1", nullptr, nullptr, nullptr,
     SearchTargetSpiritOk, SearchTargetCancel},
    {kTargetTypeFirstSearch + 1, "KZFK_MapG_Kensaku_Skill", kSearchTargetPanes, "__KZKW_OPT1", nullptr, nullptr,
     nullptr, SearchTargetTellParent, SearchTargetCancel},
    {kTargetTypeFirstSearch + 2, "KZFK_MapG_Kensaku_Nouryku", kSearchTargetPanes, "__KZKW_OPT1", nullptr, nullptr,
     nullptr, SearchTargetTellParent, SearchTargetCancel},
};

// The map target selection over the result units on the map, the map cursor on the unit under the list's cursor.
void OpenSearchTargetSelection(KZT_UIT_SearchResultList& list) {
    const MapTargetDefinition* definition = GetSearchMapTargetDefinition(list.resultKind);
    if (definition == nullptr || list.owner == nullptr || list.units == nullptr) return;
    // Filled before the window is opened, because opening receives the block's address.
    g_targetBlock = {definition, &list};
    auto* window =
        static_cast<KZT_UIT_SelectMapTarget*>(OpenUITask(*list.owner, kSelectMapTargetTask, &g_targetBlock, &list.link));
    if (window == nullptr) return;
    window->parent = &list;
    // scratchUnits is only a carrier here: it collects the units that are on the map, is handed
    // over and is emptied again. The result list itself keeps the units that are not on the map.
    list.scratchUnits.Clear();
    list.units->ForEachInPlace([&list](Coordinator* unit) {
        if (IsTagOnMap(GetUnitTag(unit))) list.scratchUnits.Append(unit);
        return false;
    });
    window->CopyCandidates(&list.scratchUnits, true);
    list.scratchUnits.Clear();
    int32_t x = 0;
    int32_t y = 0;
    // The cursor is moved only if the current unit has a map cell; otherwise it stays where the
    // window put it.
    if (GetTagMapCell(GetUnitTag(list.GetCurrentUnit()), x, y)) window->MoveCursorTo(x, y, 1, 0);
    list.SetStateFlags(kResultBlocked);
    // Set on opening and not on an actual cast, so the later refresh also runs when the player
    // backs out.
    if (list.resultKind == kSearchSpirits) list.spiritsUsed = 1;
    PlaySe(kImSeConfirm);
}

// Decides what Ok means, from the most special case down. Result mode 1 only records the choice.
// Under a spirit window the unit is taken as caster, unless its row is dimmed. Otherwise the map
// target selection opens, except when spirits are listed and spirit marks are set: then the marked
// cast is executed.
int ChooseRow(KZT_UIT_SearchResultList& list) {
    if (list.resultMode == 1) {
        PlaySe(kImSeConfirm);
        list.chosen = 1;
        return 0;
    }
    Coordinator* unit = list.GetCurrentUnit();
    if (ParentIsSpiritWindow(&list)) {
        if (unit == nullptr || IsRowDimmed(list, unit)) {
            PlaySe(kImSeRefuse);
            return 0;
        }
        static KZT_TagCoordSet targetLink;
        OpenSpiritUse(list, unit, list.SearchedId(), targetLink);
        return 0;
    }
    const bool marks = HasSpiritMarks();
    // Marks matter only for spirits; with skills or abilities listed the target selection opens
    // even if marks are set.
    if (list.parent != nullptr && (!marks || list.resultKind != kSearchSpirits)) {
        OpenSearchTargetSelection(list);
    } else if (list.resultKind == kSearchSpirits && marks) {
        PlaySe(kImSeConfirm);
        RequestMapViewHidden(true);
        ExecuteSpiritCast(&list, -1);
    }
    return 0;
}

// Prev_Special / Next_Special: the next item of the category with results becomes the searched item.
void StepSearched(KZT_UIT_SearchResultList& list, KZT_UIT_SearchMain& grid, int32_t step) {
    const SearchGridSession& s = grid.session;
    // The grid keeps two candidate lists, and abilities must be looked up in their own.
    const CoordinatorListMng* candidates = list.resultKind == kSearchAbilities ? s.abilityUnits : s.units;
    if (candidates == nullptr || list.units == nullptr) return;
    const int32_t item = StepSearchedItem(list.resultKind, s.flags[static_cast<size_t>(list.resultKind)], s.itemCount,
                                          list.searchedItem, step, *candidates, *list.units);
    // A negative answer means no item to step to; the searched item and the cursor stay as they
    // were.
    if (item < 0) {
        PlaySe(kImSeRefuse);
        return;
    }
    list.searchedItem = item;
    // The row count is read after the step, which receives the result list, so the cursor range
    // fits the current contents. Sorting comes last because the sort argument is the id of the new
    // item.
    list.cursor.Init(0, list.units->Count(), list.definition->rowsPerPage, 0, 0);
    PlaySe(kImSeMove);
    list.Resort();
}

}  // namespace

// Compares the key's text, not its address, so any equal string matches. A null or unknown key
// gives null.
const ListDefinition* FindSearchResultDefinition(const char* layoutKey) {
    for (const ListDefinition& definition : kSearchResultDefinitions) {
        if (layoutKey != nullptr && std::strcmp(definition.layoutKey, layoutKey) == 0) return &definition;
    }
    return nullptr;
}

// Null until a target selection has been opened and again once that list closes; closing the
// selection alone does not clear it.
KZT_UIT_SearchResultList* GetSearchTargetList() { return g_targetBlock.list; }

const MapTargetDefinition* GetSearchMapTargetDefinition(int32_t category) {
    return category >= 0 && category < kSearchCategoryCount ? &kSearchTargetDefinitions[category] : nullptr;
}

// The steps depend on each other: the base window opens first, the fields are reset before any
// early return, and the definition is bound before SetKind, which sorts through it. A missing
// record or unknown layout key leaves an opened list without a search definition.
int KZT_UIT_SearchResultList::Open(void* parameters, const KZT_TagCoordSet* openLink) {
    const auto* record = static_cast<const SearchResultListParams*>(parameters);
    ListOpenParams open;
    open.units = record != nullptr ? record->units : nullptr;
    open.flags = kListOpenKeepOrder;
    KZT_UIT_SF_ListWindow::Open(&open, openLink);
    resultKind = 0;
    searchedItem = 0;
    resultMode = 0;
    chosen = 0;
    spiritsUsed = 0;
    targetUnit = nullptr;
    const ListDefinition* found = record != nullptr ? FindSearchResultDefinition(record->layoutKey) : nullptr;
    if (found == nullptr) return 0;
    // A private copy, because Resort replaces its sort keys and the shared table is constant.
    ownDefinition_ = *found;
    BindDefinition(&ownDefinition_);
    cursor.Init(0, units != nullptr ? units->Count() : 0, ownDefinition_.rowsPerPage, 0, 0);
    // With a negative kind the units are shown under the bound definition, but no category is set
    // and no search sort is applied.
    if (record->kind < 0) return 0;
    // An id missing from the category's list comes back as -1 and is raised to 0, so the first
    // item counts as the searched one.
    searchedItem = std::max(FindSearchItemIndex(record->kind, record->searchedCode), 0);
    targetUnit = record->targetUnit;
    // Comes after searchedItem is set, since the sort inside reads the searched id, and before the
    // key help override below, since it sets the default help key.
    SetKind(record->kind);
    if (record->keyHelpKey != nullptr) keyHelpKey = record->keyHelpKey;
    listMode = record->listMode;
    return 0;
}

void KZT_UIT_SearchResultList::Close(int) {
    // Cleared only if the block still points to this list, so closing an older list does not cut
    // off a newer one's selection.
    if (g_targetBlock.list == this) g_targetBlock = {};
    RequestMapViewHidden(true);
    // A unit list handed in from outside is emptied as well, so its owner cannot go on using the
    // results after the window closes.
    if (units != nullptr && units != &ownUnits) units->Clear();
    ownUnits.Clear();
    scratchUnits.Clear();
}

// searchedItem is a position and not an id: for spirits, position 0 stands for id 8. Skill and
// ability positions are read through the working copies, so the answer follows their replacements.
// A position outside the list gives -1.
int32_t KZT_UIT_SearchResultList::SearchedId() const {
    const std::span<const int32_t> ids = GetSearchItemIds(resultKind);
    return searchedItem >= 0 && searchedItem < static_cast<int32_t>(ids.size())
               ? ids[static_cast<size_t>(searchedItem)]
               : -1;
}

// Out-of-range kinds are clamped to the nearest category. The cursor is set to the first row last,
// so neither the restored memory nor the sort decides where it starts.
void KZT_UIT_SearchResultList::SetKind(int32_t kind) {
    resultKind = std::clamp(kind, 0, kSearchCategoryCount - 1);
    keyHelpKey = GetSearchResultHelpKey(resultMode, resultKind);
    if (definition == nullptr) return;
    RestoreCursorMemory();
    Resort();
    cursor.SetIndex(0);
}

void KZT_UIT_SearchResultList::Resort() {
    const SearchListDefinition* row = SearchRowOf(definition);
    if (row == nullptr) return;
    // Held in a member because ApplySort is given its address; a local would be gone if the
    // pointer were used after this call.
    sortArgument_ = SearchedId();
    ownDefinition_.sortKeys = GetSearchSortKeys(*row, resultKind, sortArgument_).data();
    // Some sort rows compare by the searched id and the others receive the window, both through
    // the same untyped pointer, so argumentRows must match what each row's comparison expects. The
    // range check protects the table from a sort row outside it.
    const bool takesId = sortRow >= 0 && sortRow < row->sortRowCount &&
                         row->argumentRows[static_cast<size_t>(sortRow)] != 0;
    ApplySort(-1, takesId ? static_cast<void*>(&sortArgument_) : static_cast<void*>(this));
}

// Handles one frame. The pointer goes first, then Cancel ends the frame at once, and the remaining
// keys form one chain, so at most one of them acts per frame and the earlier test wins. Cursor
// movement is reached only when no other key was pressed.
int KZT_UIT_SearchResultList::HandleInput(KZT_UIT_SF_ListWindow* window, void*) {
    auto* list = static_cast<KZT_UIT_SearchResultList*>(window);
    if (list == nullptr || list->definition == nullptr) return 0;
    const float* area = list->pointerArea;
    const bool clicked = list->cursor.HandlePointer(area[0], area[1], area[2], area[3], true, 0) == 1;
    // Remembered so that the check at the end catches a change of sort row from whichever branch
    // made it.
    const int32_t sortRowOnEntry = list->sortRow;
    int result = 0;
    if (Pressed(kActionCancel)) {
        if (list->parent != nullptr) {
            // The parent is asked to refresh its spirits before it is told that this window is
            // ending.
            if (list->resultKind == kSearchSpirits) list->parent->OnMessage(0, kSearchRefreshSpiritsOp, nullptr);
            NotifyParent(list, kResultBlocked);
        }
        PlaySe(kImSeCancel);
        return kTaskFinished;
    }
    if (Pressed(kActionSpecial2)) {
        if (list->resultMode == 1) {
            PlaySe(kImSeConfirm);
            list->chosen = 1;
        } else {
            list->OpenDetailWindow(1);
        }
    } else if (Pressed(kActionSpecial1)) {
        if (list->resultMode == 0 && list->resultKind == kSearchSpirits) {
            const Coordinator* unit = list->GetCurrentUnit();
            const PilotObject* pilot = unit != nullptr ? unit->pilot : nullptr;
            const bool usable = PilotHasSpiritEntry(pilot, list->SearchedId()) &&
                                GetPilotSpiritState(pilot, list->SearchedId()) == kSpiritShowUsable;
            PlaySe(usable ? kImSeConfirm : kImSeRefuse);
        }
    } else if (Pressed(kActionOk) || clicked) {
        result = ChooseRow(*list);
    } else if (Pressed(kActionStart)) {
        PlaySe(kImSeMove);
        list->cursor.ToggleFirstLast();
    } else if (Pressed(kActionPrevSpecial) || Pressed(kActionNextSpecial)) {
        // Stepping needs the grid's flags and candidate lists, so under any other parent these
        // keys do nothing. Next wins if both are pressed.
        if (KZT_UIT_SearchMain* grid = GridParent(list)) StepSearched(*list, *grid, Pressed(kActionNextSpecial) ? 1 : -1);
    } else if (Pressed(kActionPrevious) || Pressed(kActionNext)) {
        if (Pressed(kActionNext)) {
            list->SortRowForward();
        } else {
            list->SortRowBack();
        }
        PlaySe(kImSeMove);
    } else if (Pressed(kActionHelp)) {
        OpenHelpMessage(list->keyHelpKey);
    } else {
        const int32_t before = list->cursor.Index();
        list->cursor.HandleInput(nullptr, nullptr, 0);
        // The sound and the pulse restart only when the index really changed, so keys that have no
        // effect stay silent.
        if (list->cursor.Index() != before) {
            PlaySe(kImSeMove);
            ResetPulseTimer(kResultPulseTimer);
        }
    }
    // A new sort row can need a different argument, the searched id or the window, so the sort is
    // applied again through Resort.
    if (list->sortRow != sortRowOnEntry) list->Resort();
    return result;
}

// Message 1 with operation 1 or 2 is always answered with 1. Operation 1 goes directly to the base
// task and skips the list window's own handling, while operation 2 and all other messages pass
// through the list window.
int KZT_UIT_SearchResultList::OnMessage(int message, int operation, void* value) {
    if (message == 1 && operation == 1) {
        KZT_UIT_SearchMain* grid = GridParent(this);
        // The refresh runs only under a grid that is on the spirit category. The flag is cleared
        // first, so one use causes one refresh, and the cache is rebuilt before the items because
        // in map mode their availability codes are read from it.
        if (grid != nullptr && grid->session.category == kSearchSpirits && spiritsUsed != 0) {
            spiritsUsed = 0;
            RebuildMapListCacheEntries();
            RebuildSearchSpiritItems(grid->session);
        }
        KZT_UITask::OnMessage(message, operation, value);
        return 1;
    }
    if (message == 1 && operation == 2) {
        KZT_UIT_SF_ListWindow::OnMessage(message, operation, value);
        return 1;
    }
    const int handled = KZT_UIT_SF_ListWindow::OnMessage(message, operation, value);
    // Passed on after the list window has handled the message. The test also proves that the
    // parent is not null.
    if (message == 0 && operation == kStatusOpOptionsApplied && ParentIsSpiritWindow(this)) {
        parent->OnMessage(0, kSearchRefreshSpiritsOp, nullptr);
    }
    return handled;
}
