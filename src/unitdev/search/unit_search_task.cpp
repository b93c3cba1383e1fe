#include "unitdev/search/unit_search_task.h"

#include "data/coordinator.h"
#include "data/records/pilot_data.h"
#include "map/spirits/search_result_list_standin.h"
#include "rules/roster/unit_lists.h"
#include "ui/task_factory.h"
#include "ui/task_manager.h"

namespace {

constexpr uint16_t kSearchPlayerSide = 1;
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

KZT_UIT_SearchMain* FindSearchMain() {
    return static_cast<KZT_UIT_SearchMain*>(GetAuxTaskMng().FindTaskByKind(kSearchMainTaskKind));
}

}  // namespace

int KZT_UIT_SearchMain::Open(void* parameters, const KZT_TagCoordSet* link) {
    TakeOpenLink(link);
    session = SearchGridSession{};
    session.mode = 1;
    if (parameters == nullptr) return 0;
    const auto* record = static_cast<const SearchMainOpenRecord*>(parameters);
    mapUnits.Clear();
    mapAbilityUnits.Clear();
    mapResults.Clear();
    CollectUnitsBySideMask(mapUnits, kSearchPlayerSide, false);
    CollectUnitsBySideMask(mapAbilityUnits, kSearchPlayerSide, true);
    session.units = &mapUnits;
    session.abilityUnits = &mapAbilityUnits;
    session.results = &mapResults;
    StartSearchGrid(session, record->category);
    return 0;
}

void KZT_UIT_SearchMain::StartInIntermission(const CoordinatorListMng* units, const CoordinatorListMng* abilityUnits,
                                             CoordinatorListMng* results) {
    session.mode = 0;
    session.units = units;
    session.abilityUnits = abilityUnits;
    session.results = results;
    StartSearchGrid(session, kSearchSpirits);
}

int KZT_UIT_SearchMain::Update(int) {
    if ((stateFlags & kSearchClosedByConfirm) != 0) {
        NotifyParent(this, kSearchBlocked);
        return session.mode == 0 ? kTaskCloseAll : kTaskFinished;
    }
    if ((stateFlags & kSearchBlocked) == kSearchBlocked || (stateFlags & 1u) != 0) return 0;
    const int32_t result = StepSearchGrid(session);
    if (result == kSearchGridClosedOnMap || result == kSearchGridClosedInIntermission) {
        NotifyParent(this, kSearchBlocked);
        return result == kSearchGridClosedInIntermission ? kTaskCloseAll : kTaskFinished;
    }
    if (result != kSearchGridShowResults || owner == nullptr) return 0;
    const SearchCategoryRow* row = FindSearchCategoryRow(session.category);
    SearchResultListParams params{row != nullptr ? row->resultLayout : nullptr, 0, session.results};
    auto* list = static_cast<KZT_UIT_SearchResultList*>(OpenUITask(*owner, kSearchResultTaskKind, &params, &link));
    if (list == nullptr) return 0;
    list->parent = this;
    list->SetSearchKind(session.category);
    list->cursor = 0;
    SetStateFlags(kSearchBlocked);
    return 0;
}

void KZT_UIT_SearchMain::Close(int) {
    mapUnits.Clear();
    mapAbilityUnits.Clear();
    mapResults.Clear();
}

void RegisterUnitSearchTaskClass() { RegisterUITaskClass<KZT_UIT_SearchMain>(kSearchMainTaskKind); }

int32_t OpenUnitSearch(const CoordinatorListMng* units, const CoordinatorListMng* abilityUnits,
                       CoordinatorListMng* results) {
    auto* task = static_cast<KZT_UIT_SearchMain*>(OpenUITask(GetAuxTaskMng(), kSearchMainTaskKind, nullptr, nullptr));
    if (task == nullptr) return 0;
    ResetSpiritDisplayStates(units);
    task->StartInIntermission(units, abilityUnits, results);
    return 1;
}

int32_t PollUnitSearchResult() { return GetAuxTaskMng().Update() == kTaskCloseAll ? -2 : -1; }

void CloseUnitSearch() { CloseAllAuxTasks(); }

int32_t GetUnitSearchCategory() {
    const KZT_UIT_SearchMain* task = FindSearchMain();
    return task != nullptr ? task->session.category : -1;
}
