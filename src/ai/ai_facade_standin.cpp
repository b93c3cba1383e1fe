// Stand-in: the AI does not exist. Every service answers what the test controls say; by default there is no source
// data, no result, no response object, every target is valid and no weapon is usable.
#include "ai/ai_facade.h"
#include "ai/ai_facade_standin.h"

#include <algorithm>

namespace standin {

// The state is built on the first call and then shared by every service below, so a test sets its
// answers here before it runs the code that asks for them.
AiFacadeState& AiFacade() {
    static AiFacadeState state;
    return state;
}

// Assigns over the one state object, so a reference already taken from AiFacade() stays valid and
// sees the defaults; recorded ids, units and counters are dropped as well.
void ResetAiFacade() { AiFacade() = AiFacadeState{}; }

}  // namespace standin

namespace {

standin::AiFacadeState& S() { return standin::AiFacade(); }

}  // namespace

// hasSourceData only hides or shows the same manager, so switching it off and on gives back the
// same address.
CAiSrcDataManager* CAiSrcDataManager::Instance() {
    static CAiSrcDataManager manager;
    return S().hasSourceData ? &manager : nullptr;
}
int32_t CAiSrcDataManager::GetUnitIndex() const { return S().sourceUnitIndex; }
int32_t CAiSrcDataManager::GetSideCode() const { return S().sourceSideCode; }
int32_t CAiSrcDataManager::GetResponseValue() const { return S().responseValue; }
// The id is recorded before the answer is chosen, so a load set to fail is listed too.
bool CAiSrcDataManager::LoadThinkData(int32_t thinkId) {
    S().loadedThinkIds.push_back(thinkId);
    return S().thinkDataLoads;
}

vela::mt::Coordinator* GetAiSecondUnit() { return S().secondUnit; }
bool IsValidAiTarget(vela::mt::Coordinator*, vela::mt::Coordinator*) { return S().targetsValid; }

int32_t MarkUsableWeapons(vela::mt::Coordinator*, bool (&flags)[kAiWeaponSlotCount], bool) {
    // Overwrites all 21 flags whatever the filter says. The result is 1 or 0, not a count: with
    // slots 2 and 5 set it is 1.
    std::copy(std::begin(S().usableWeapons), std::end(S().usableWeapons), flags);
    return std::any_of(std::begin(flags), std::end(flags), [](bool f) { return f; }) ? 1 : 0;
}

vela::mt::Coordinator* GetAiCurrentUnit() { return S().currentUnit; }

bool GetAiDestinationCell(int32_t& x, int32_t& y) {
    // Leaves x and y as the caller had them when no destination is set.
    if (!S().destinationSet) return false;
    x = S().destinationX;
    y = S().destinationY;
    return true;
}

int32_t GetMapWidth() { return S().mapWidth; }
int32_t GetMapHeight() { return S().mapHeight; }
bool IsAiWeaponAllowed(vela::mt::Coordinator*, const WeaponRecord*) { return S().weaponsAllowed; }

bool CAiTargetRecord::AcceptsWeapon(int32_t weaponId) const {
    // These refusals come before the list, so even a listed id fails without a unit or a target.
    if (weaponId < 0 || unit == nullptr || target == nullptr) return false;
    const auto& ids = S().acceptedWeaponIds;
    return std::find(ids.begin(), ids.end(), weaponId) != ids.end();
}

CBattleRes* CBattleRes::Instance() {
    static CBattleRes battle;
    return &battle;
}

int32_t CBattleRes::TestAttack(vela::mt::Coordinator*, const WeaponRecord* weapon) {
    const auto& weapons = S().attackableWeapons;
    // Matches by address: a record with equal contents at another address answers 0.
    return std::find(weapons.begin(), weapons.end(), weapon) != weapons.end() ? 1 : 0;
}

bool AiBeginPhase(int32_t side) {
    S().begunSides.push_back(side);
    return S().phaseBegins;
}

bool AiThinkUnit(mt::CoordinatorForAi*, bool followUp) {
    ++S().thinkCalls;
    S().lastFollowUp = followUp;
    return true;
}

// Answers the same flags on each call. The default of 2 has just the finished bit, so thinking
// ends at the first step.
uint32_t AiStep() { return S().stepFlags; }
void AiEndPhase() { ++S().endPhaseCalls; }
// Points into the shared state, so what a caller changes stays until ResetAiFacade.
AiResultHolder* GetAiResultHolder() { return S().hasResult ? &S().result : nullptr; }
int32_t GetAiWeaponClass(const WeaponRecord*) { return S().weaponClass; }
uint8_t GetDirectionBetweenCells(int32_t, int32_t, int32_t, int32_t) { return S().direction; }
void AiMoveFollowUp(vela::mt::Coordinator*) { ++S().moveFollowUps; }

int32_t AiResponse::Decide(vela::mt::Coordinator*, int32_t, vela::mt::Coordinator*, RobotObject*) {
    return S().responseKind;
}
const WeaponRecord* AiResponse::ChooseWeapon() { return S().responseWeapon; }
vela::mt::Coordinator* AiResponse::ChooseTarget() { return S().responseTarget; }

AiResponse* GetAiResponse() {
    static AiResponse response;
    return S().hasResponse ? &response : nullptr;
}

// Needs both switches; a test that sets only hasResponse still gets false.
bool HaveAiResponseObjects() { return S().hasResponse && S().hasSourceData; }
void ResetAiUnitState() { ++S().unitStateResets; }
void InitAiResponse(vela::mt::Coordinator*) {}
int32_t EvaluateAiBattleResult(vela::mt::Coordinator*) { return S().battleEvaluation; }
void ResetAiResultHolders() { ++S().resultHolderResets; }
void UpdateAiSaveDataOf(vela::mt::Coordinator* unit) { S().savedUnits.push_back(unit); }
