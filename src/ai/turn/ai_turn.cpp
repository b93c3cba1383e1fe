/*
 * Drives the AI through one unit's turn. AiBeginPhase creates the singletons from one table and
 * records whether that worked; AiThinkUnit loads the unit's AI data and has CAi::Think prepare the
 * shared work block; each AiStep then runs one thinker step and turns its code into flags in that
 * block. A decided move is kept there as a destination, and later steps put the unit on it only
 * while the thinker runs. AiDestroyAll deletes the objects by a separate list, so the code between
 * looks them up and copes with null.
 */
#include "ai/turn/ai_turn.h"

#include "ai/turn/ai_components.h"
#include "ai/ai_facade.h"
#include "ai/turn/ai_result_manager.h"
#include "data/ai/ai_save_data_manager.h"
#include "data/ai/ai_services.h"
#include "ai/turn/ai_thinker.h"
#include "ai/paths/plan_routines.h"
#include "ai/weapons/weapon_select.h"
#include "data/ai/ai_by_lua.h"
#include "data/ai/ai_data.h"
#include "data/ai/ai_unit_list.h"
#include "data/ai/ai_weapon_list.h"
#include "data/ai/coordinator_for_ai.h"
#include "data/coordinator.h"
#include "data/heap_singleton.h"
#include "data/roster/roster_services.h"
#include "data/roster/unit_servicer.h"
#include "data/squads/tag_dun.h"
#include "dialogue/name_replace.h"

namespace {

using vela::mt::Coordinator;

// Written only by AiBeginPhaseFrom. While it is false, AiStep answers 2 without looking for CAi.
bool g_aiReady = false;

// The selector answers "not yet" at most this many times more after its first answer.
constexpr int32_t kExtraSelects = 30;

// Get creates the object on first use, so asking for it is the creation. The wrapper gives the
// table a plain function that returns bool.
template <typename T>
bool CreateSingleton() {
    return HeapSingleton<T>::Get() != nullptr;
}
template <typename T>
void DestroySingleton() {
    HeapSingleton<T>::Destroy();
}

bool CreateCAi() { return GetCAi() != nullptr; }
bool CreateResultManager() { return GetCAiResultManager() != nullptr; }
bool CreateSrcDataManager() { return GetCAiSrcDataManager() != nullptr; }
bool CreateThinker() { return GetCAiThinker() != nullptr; }
bool CreateWeaponSelect() { return GetAiWeaponSelect() != nullptr; }
bool CreateSaveDataManager() { return GetCAiSaveDataManager() != nullptr; }
bool CreateUnitList() { return vela::mt::CListUnit::Instance() != nullptr; }
bool CreateWeaponList() { return vela::mt::CListWeapon::Instance() != nullptr; }
bool CreateBattleRes() { return GetCBattleRes() != nullptr; }
bool CreateMoveMap() { return GetCAiMoveMapManager() != nullptr; }
bool CreateInfluenceMap() { return GetCInfluenceMap() != nullptr; }
bool CreateNameReplace() { return CNameReplace::Get() != nullptr; }
void DestroyAiByLua() { rask::mt::AI_ByLua::DestroyInstance(); }

// Row order is creation order. Rows marked false may fail without stopping the rest, so users of
// those objects must expect null, as CAi::Think does for the influence map and the map-attack
// thinker. A new row also needs an entry in kAiDestroyOrder, because AiDestroyAll walks only that
// list.
constexpr AiObjectEntry kAiObjects[] = {
    {"CAi", CreateCAi, CAi::DestroyInstance, true},
    {"CAiResultManager", CreateResultManager, CAiResultManager::DestroyInstance, true},
    {"CAiSrcDataManager", CreateSrcDataManager, CAiSrcDataManager::DestroyInstance, true},
    {"CAiThinker", CreateThinker, CAiThinker::DestroyInstance, true},
    {"CMapAttackResultHolder", CreateSingleton<ns_Mt::CMapAttackResultHolder>,
     DestroySingleton<ns_Mt::CMapAttackResultHolder>, false},
    {"CInfluenceMap", CreateInfluenceMap, ReleaseCInfluenceMap, false},
    {"weapon selector", CreateWeaponSelect, ReleaseAiWeaponSelect, true},
    {"move-range probe", CreateSingleton<AiMoveRangeProbe>, DestroySingleton<AiMoveRangeProbe>, true},
    {"CAiMoveMapManager", CreateMoveMap, ReleaseCAiMoveMapManager, true},
    {"CAiSaveDataManager", CreateSaveDataManager, CAiSaveDataManager::DestroyInstance, true},
    {"CListUnit", CreateUnitList, vela::mt::CListUnit::DestroyInstance, true},
    {"CListWeapon", CreateWeaponList, vela::mt::CListWeapon::DestroyInstance, true},
    {"CBattleRes", CreateBattleRes, ReleaseCBattleRes, true},
    {"CPathFinding", CreateSingleton<CPathFinding>, DestroySingleton<CPathFinding>, true},
    {"CMapAttackThinker", CreateSingleton<ns_Mt::CMapAttackThinker>, DestroySingleton<ns_Mt::CMapAttackThinker>,
     false},
    {"CMtAi_ReadyToPathFinding", CreateSingleton<CMtAi_ReadyToPathFinding>,
     DestroySingleton<CMtAi_ReadyToPathFinding>, true},
    {"CMapJudge", CreateSingleton<CMapJudge>, DestroySingleton<CMapJudge>, true},
    {"CPathPlan", CreateSingleton<CPathPlan>, DestroySingleton<CPathPlan>, true},
    {"CNameReplace", CreateNameReplace, CNameReplace::DestroyInstance, true},
};

// Deletion order: the creation order backwards, with the Lua source of think data deleted between the map-weapon
// result holder and the thinker.
constexpr void (*kAiDestroyOrder[])() = {
    CNameReplace::DestroyInstance,
    DestroySingleton<CPathPlan>,
    DestroySingleton<CMapJudge>,
    DestroySingleton<CMtAi_ReadyToPathFinding>,
    DestroySingleton<ns_Mt::CMapAttackThinker>,
    DestroySingleton<CPathFinding>,
    ReleaseCBattleRes,
    vela::mt::CListWeapon::DestroyInstance,
    vela::mt::CListUnit::DestroyInstance,
    CAiSaveDataManager::DestroyInstance,
    ReleaseCAiMoveMapManager,
    DestroySingleton<AiMoveRangeProbe>,
    ReleaseAiWeaponSelect,
    ReleaseCInfluenceMap,
    DestroySingleton<ns_Mt::CMapAttackResultHolder>,
    DestroyAiByLua,
    CAiThinker::DestroyInstance,
    CAiSrcDataManager::DestroyInstance,
    CAiResultManager::DestroyInstance,
    CAi::DestroyInstance,
};

// Looks without creating: Get alone would make a missing object, so Exists is asked first. This
// keeps a lookup between phases from bringing an object back after AiDestroyAll.
template <typename T>
T* Existing() {
    return HeapSingleton<T>::Exists() ? HeapSingleton<T>::Get() : nullptr;
}

vela::mt::CListUnit* ExistingUnitList() {
    return Existing<vela::mt::CListUnit>();
}

}  // namespace

CAi* CAi::Instance() { return Existing<CAi>(); }
void CAi::DestroyInstance() { HeapSingleton<CAi>::Destroy(); }
CAi* GetCAi() { return HeapSingleton<CAi>::Get(); }

std::span<const AiObjectEntry> AiObjects() { return kAiObjects; }

// The create call comes first in the condition, so optional entries are attempted too and only
// their failure is passed over. On a required failure the objects already made stay until
// AiDestroyAll.
bool AiCreateFrom(std::span<const AiObjectEntry> entries) {
    for (const AiObjectEntry& entry : entries) {
        if (!entry.create() && entry.required) return false;
    }
    return true;
}

bool AiCreateAll() { return AiCreateFrom(kAiObjects); }

void AiDestroyAll() {
    for (auto destroy : kAiDestroyOrder) destroy();
    ClearCurrentWeapon();
}

bool IsAiReady() { return g_aiReady; }

// The state goes to idle first, so each early return leaves Step answering 2. Only when the
// thinker was reset and the map gave at least one candidate does it become thinking.
bool CAi::Think(Coordinator* unit, bool exempt) {
    state = kIdle;
    if (!vela::mt::IsPlaced(unit) || IsMapUnitListEmpty()) return false;

    // Must come before the unit and flags are written, since it replaces the whole work block.
    ResetAiWork();
    ClearCurrentWeapon();
    AiWork& work = GetAiWork();
    work.currentUnit = unit;
    // ResetAiWork carries over the flag bits outside its mask, so these three are written
    // explicitly and do not depend on what the previous unit left.
    SetAiWorkFlag(kAiDestinationDecided, false);
    SetAiWorkFlag(kAiExemptUnit, exempt);
    SetAiWorkFlag(kAiOwnTurn, true);

    if (CAiResultManager* result = CAiResultManager::Instance()) result->Init();
    if (CAiMoveMapManager* moveMap = FindCAiMoveMapManager()) moveMap->ClearCache();
    vela::mt::FillGridUnset();  // the scratch marks of the cell grid

    CBattleRes* battle = CBattleRes::Instance();
    if (battle == nullptr) return false;
    battle->Reset();
    if (!battle->SetAttacker(unit)) return false;

    vela::mt::CListUnit* candidates = ExistingUnitList();
    if (candidates != nullptr) candidates->Clear();
    CAiThinker* thinker = CAiThinker::Instance();
    const bool thinkerReset = thinker != nullptr && thinker->Reset();

    if (ns_Mt::CInfluenceMap* influence = FindCInfluenceMap()) influence->ClearBuilt();
    if (ns_Mt::CMapAttackThinker* mapAttack = Existing<ns_Mt::CMapAttackThinker>()) mapAttack->Reset();

    // The thinker's setup fills the list again; here it only tells whether there is anything to think about.
    const bool hasCandidates = candidates != nullptr && candidates->FillFromMap(unit, nullptr);
    if (hasCandidates) candidates->Clear();

    state = thinkerReset && hasCandidates ? kThinking : kIdle;
    return state == kThinking;
}

// The thinker judges from where the unit stands, so after a decided move the unit and its squad
// are put on the destination, the thinker runs, and both are put back. For example, a step that
// returns 8 sets the destination flag but moves nothing; the next call sees the flag and thinks
// from the new cell.
int32_t CAi::Step() {
    if (state == kIdle) return 2;
    AiWork& work = GetAiWork();
    Coordinator* unit = work.currentUnit;
    rask::mt::TagDun* squad = unit != nullptr ? unit->owner : nullptr;
    vela::mt::CListWeapon* weapons = Existing<vela::mt::CListWeapon>();

    // The unit stands on its destination while it thinks on from there.
    const bool placed = IsAiDestinationDecided() && unit != nullptr && unit->GetGroupRecord() != nullptr &&
                        squad != nullptr;
    int16_t squadX = 0;
    int16_t squadY = 0;
    // The test was made before the thinker ran, and the same value guards the way back, so a
    // destination decided during this step does not trigger a restore of positions that were never
    // saved.
    if (placed) {
        squadX = squad->State().x;
        squadY = squad->State().y;
        vela::mt::UnitServicer(unit).SetMapCell(GetAiDestX(), GetAiDestY());
        squad->SetMapXY(static_cast<int16_t>(GetAiDestX()), static_cast<int16_t>(GetAiDestY()));
        if (weapons != nullptr && weapons->GetCount() > 0) weapons->KeepFlag20(false);
    }

    CAiThinker* thinker = CAiThinker::Instance();
    vela::mt::CListUnit* candidates = ExistingUnitList();
    // Without a thinker or a candidate list the step counts as finished, so a caller that repeats
    // until 2 still ends.
    const int32_t code = thinker != nullptr && candidates != nullptr ? thinker->Think(candidates) : 2;

    // The unit returns to the origin held in the work block, the squad to the coordinates saved
    // above. A negative origin means there is no cell to return to, and both stay where they are.
    if (placed && GetAiOriginX() >= 0 && GetAiOriginY() >= 0) {
        vela::mt::UnitServicer(unit).SetMapCell(GetAiOriginX(), GetAiOriginY());
        squad->SetMapXY(squadX, squadY);
    }

    switch (code) {
        case 2: {
            CAiSaveDataManager* saved = CAiSaveDataManager::Instance();
            // A missing manager gives -1, and a negative count is not written back. A stored count
            // of 3 becomes 4.
            const int32_t count = saved != nullptr ? saved->GetThinkCount(unit) : -1;
            if (count >= 0) saved->SetThinkCount(unit, count + 1);
            const vela::mt::UnitServicer servicer(unit);
            servicer.SetLastThinkFrom(GetAiOriginX(), GetAiOriginY());
            // The pair -1, -1 records that this think ended without a destination.
            if (IsAiDestinationDecided()) {
                servicer.SetLastThinkTo(work.memoryX, work.memoryY);
            } else {
                servicer.SetLastThinkTo(-1, -1);
            }
            break;
        }
        case 4: SetAiWorkFlag(kAiAttackDecided, true); break;
        case 8:
            SetAiWorkFlag(kAiDestinationDecided, true);
            if (weapons != nullptr && weapons->GetCount() > 0) weapons->KeepFlag20(false);
            break;
        default: break;
    }
    return code;
}

// Begin prepares the selector for this pair, and Select is then repeated while it answers 0.
// Answers 0, 0, 1 take three calls and give chosenWeapon; 31 zeros, the first call plus
// kExtraSelects more, give null, as does any other final answer than 1.
const WeaponRecord* ChooseWeaponAgainst(Coordinator* target) {
    Coordinator* unit = GetAiWork().currentUnit;
    CAIVrk_Think_WeaponSelect* selector = FindAiWeaponSelect();
    if (target == nullptr || unit == nullptr || selector == nullptr) return nullptr;
    if (!selector->Begin(unit, target, false, IsAiDestinationDecided())) return nullptr;
    int32_t answer = selector->Select(target);
    for (int32_t i = 0; answer == 0 && i < kExtraSelects; ++i) answer = selector->Select(target);
    return answer == 1 ? selector->chosenWeapon : nullptr;
}

// A negative side returns before the ready flag is touched, so the flag keeps its earlier value.
// Otherwise the side has no influence on what is created.
bool AiBeginPhaseFrom(int32_t side, std::span<const AiObjectEntry> entries) {
    if (side < 0) return false;
    g_aiReady = AiCreateFrom(entries);
    return g_aiReady;
}

bool AiBeginPhase(int32_t side) { return AiBeginPhaseFrom(side, kAiObjects); }

// Only the unit in the squad's slot 0 thinks. Its source data must load first; a failure there
// returns before CAi::Think resets anything.
bool AiThinkUnit(mt::CoordinatorForAi* view, bool exempt) {
    rask::mt::TagDun* squad = view != nullptr ? view->GetSquad() : nullptr;
    Coordinator* unit = rask::mt::TagDun::GetSlot(squad, 0);
    if (unit == nullptr) return false;
    CAiSrcDataManager* source = CAiSrcDataManager::Instance();
    if (source == nullptr || !source->Load(0, GetUnitAiDataKey(unit))) return false;
    CAi* ai = CAi::Instance();
    if (ai == nullptr || !ai->Think(unit, exempt)) return false;
    // Set after Think, because Think resets the work block and would wipe it.
    GetAiWork().squadView = view;
    return true;
}

uint32_t AiStep() {
    if (!g_aiReady) return 2;
    CAi* ai = CAi::Instance();
    const int32_t code = ai != nullptr ? ai->Step() : 2;
    // Step has already set the destination flag here, so the follow-up is queued with the move on
    // record. The bit test picks out 8 alone among the thinker's codes; 8192 is 0x2000 and does
    // not contain it.
    if ((code & 8) != 0) AiMoveFollowUp(GetAiWork().currentUnit);
    return static_cast<uint32_t>(code);
}

void AiEndPhase() { AiDestroyAll(); }

// Goes further than AiEndPhase: it also resets the path search state, the partner view and the
// result holders, and deletes AI_Data, none of which AiDestroyAll handles.
void AiShutdown() {
    AiDestroyAll();
    ResetPathSearchOrdering();
    GetPendingPathSearch() = PendingPathSearch{};
    ResetPartnerView();
    ResetAiResultHolders();
    rask::mt::AI_Data::DestroyInstance();
}

void AiMoveFollowUp(Coordinator*) {
    if (CAiThinker* thinker = CAiThinker::Instance()) thinker->QueueMoveFollowUp();
}

vela::mt::Coordinator* GetAiCurrentUnit() { return GetAiWork().currentUnit; }
vela::mt::Coordinator* GetAiSecondUnit() { return GetAiWork().escortUnit; }
