// Call points of the unit rules that carry no behaviour: each answers 0 (false, none) or does nothing, whatever its
// arguments. Their callers rely on exactly that answer (a refresh never wanted, a roll never vetoed, a pilot key
// that is always 0).
#pragma once
#include <cstdint>

#include "data/coordinator.h"

namespace rask::mt {
class TagDun;
}

bool PilotRefreshHookWanted(const PilotObject* pilot);
void PilotRefreshHook(PilotObject* pilot, vela::mt::Coordinator* unit);
void PilotRefreshHookDone(PilotObject* pilot);
void AfterFormChangeHook(vela::mt::Coordinator* unit);
void SquadPlacedHook(rask::mt::TagDun* tag);
int32_t PilotZeroKeyHook(const PilotObject* pilot);
int32_t BattleWeaponHookA(int32_t value);
int32_t BattleWeaponMaskHook(int32_t mask);
int32_t UnitStubZeroA(const void* a, const void* b);
int32_t AiTargetHook(int32_t a, int32_t b, int32_t c, int32_t d);
int32_t UnitStubZeroB(const vela::mt::Coordinator* unit, int32_t a, int32_t b);
int32_t UnitStubZeroC(const vela::mt::Coordinator* unit);
bool DefensiveSkillVetoHook(const vela::mt::Coordinator* unit, int32_t value);
int32_t FeatureOffHook();
int32_t UnitHandlerStubZero(const vela::mt::Coordinator* unit, int32_t value);
int32_t StubReturnZero(int32_t value);
int32_t WeaponStubZero(const WeaponRecord* weapon);
bool ShieldVetoHook(const vela::mt::Coordinator* unit, int32_t value, const vela::mt::Coordinator* other);
int32_t MapCommandHookA();
int32_t MapCommandHookB(const void* pointer);
int32_t MapTargetWindowHook(const void* window);
void MapTagWindowHook1(const void* window);
void MapTagWindowHook2(const void* window);
void MapTagWindowHook3(const void* window);
void MapTagWindowHook4(const void* window);
void AttackResolveHook(const void* record, const vela::mt::Coordinator* unit);
void CellMarkHookA();
void CellMarkHookB();
int32_t CellMarkHookC();
