// The constant call points of the unit rules.
#include "rules/squads/rule_hooks.h"

// A caller that asks this first gets a constant no, so work it places behind the test does not
// run.
bool PilotRefreshHookWanted(const PilotObject*) { return false; }
void PilotRefreshHook(PilotObject*, vela::mt::Coordinator*) {}
void PilotRefreshHookDone(PilotObject*) {}
void AfterFormChangeHook(vela::mt::Coordinator*) {}
void SquadPlacedHook(rask::mt::TagDun*) {}
// The key is the same for every pilot, so it cannot tell two pilots apart.
int32_t PilotZeroKeyHook(const PilotObject*) { return 0; }
int32_t BattleWeaponHookA(int32_t) { return 0; }
// The mask is dropped, not passed through: 0xFF in gives 0 out.
int32_t BattleWeaponMaskHook(int32_t) { return 0; }
int32_t UnitStubZeroA(const void*, const void*) { return 0; }
int32_t AiTargetHook(int32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t UnitStubZeroB(const vela::mt::Coordinator*, int32_t, int32_t) { return 0; }
int32_t UnitStubZeroC(const vela::mt::Coordinator*) { return 0; }
// False means no veto; answering true here would let the hook change the result of its callers'
// rolls.
bool DefensiveSkillVetoHook(const vela::mt::Coordinator*, int32_t) { return false; }
int32_t FeatureOffHook() { return 0; }
int32_t UnitHandlerStubZero(const vela::mt::Coordinator*, int32_t) { return 0; }
int32_t StubReturnZero(int32_t) { return 0; }
int32_t WeaponStubZero(const WeaponRecord*) { return 0; }
bool ShieldVetoHook(const vela::mt::Coordinator*, int32_t, const vela::mt::Coordinator*) { return false; }
int32_t MapCommandHookA() { return 0; }
int32_t MapCommandHookB(const void*) { return 0; }
int32_t MapTargetWindowHook(const void*) { return 0; }
void MapTagWindowHook1(const void*) {}
void MapTagWindowHook2(const void*) {}
void MapTagWindowHook3(const void*) {}
void MapTagWindowHook4(const void*) {}
// The pointers are not read in any of these bodies, so null is accepted.
void AttackResolveHook(const void*, const vela::mt::Coordinator*) {}
void CellMarkHookA() {}
void CellMarkHookB() {}
int32_t CellMarkHookC() { return 0; }
