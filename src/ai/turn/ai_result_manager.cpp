/*
 * Holds the one decided action of the unit's turn and writes its traces into the group records of
 * attacker and target. The thinker fills it through SetResult, SetMapWeapon and SetDestination,
 * which touch separate fields, so a destination decided earlier survives the attack recorded after
 * it. Init clears all of it.
 */
#include "ai/turn/ai_result_manager.h"

#include "ai/records/ai_src_data_manager.h"
#include "data/coordinator.h"
#include "data/heap_singleton.h"
#include "data/roster/weapon_servicer.h"

CAiResultManager* CAiResultManager::Instance() {
    return HeapSingleton<CAiResultManager>::Exists() ? HeapSingleton<CAiResultManager>::Get() : nullptr;
}
void CAiResultManager::DestroyInstance() { HeapSingleton<CAiResultManager>::Destroy(); }
CAiResultManager* GetCAiResultManager() { return HeapSingleton<CAiResultManager>::Get(); }

AiResultHolder* GetAiResultHolder() { return CAiResultManager::Instance(); }

void CAiResultManager::Init() {
    // Assigning through the base reference resets only the inherited fields; the lines below set
    // this class's own fields and the -1 markers for no cell or direction.
    static_cast<AiResultHolder&>(*this) = AiResultHolder{};
    decisionValue = 0;
    state = kNothingDecided;
    moveX = moveY = -1;
    mapWeaponReserved = nullptr;
    mapWeapon = nullptr;
    targetX = targetY = -1;
    storedDirection = -1;
}

void CAiResultManager::SetResult(vela::mt::Coordinator* attacker, RobotObject* attackerRobot,
                                 const WeaponRecord* weapon, vela::mt::Coordinator* target,
                                 RobotObject* targetRobot) {
    state = kAttackRecorded;
    unit = attacker;
    robot = attackerRobot;
    this->weapon = weapon;
    targetUnit = target;
    this->targetRobot = targetRobot;

    const CAiSrcDataManager* source = CAiSrcDataManager::Instance();
    const int32_t group = source != nullptr ? source->GetFocusGroup() : -1;
    decisionValue = source != nullptr ? source->GetAttackTag() : 0;

    RobotGroupRecord* own = attacker != nullptr ? attacker->GetGroupRecord() : nullptr;
    if (own != nullptr) {
        own->aiResult = 1;
        own->aiValue1 = group;
    }
    // A map-weapon attack comes with no target: the attacker is marked by now, but its remembered
    // target ids keep their former values.
    if (target == nullptr) return;
    // The group is stored in one byte: group 3 stays 3, while -1, used without a source record,
    // becomes 255.
    if (RobotGroupRecord* other = target->GetGroupRecord()) other->aiMarker = static_cast<uint8_t>(group);
    if (own != nullptr) {
        own->targetRobotId = vela::mt::Coordinator::GetRobotId(target);
        own->targetPilotId = vela::mt::Coordinator::GetPilotId(target);
    }
}

void CAiResultManager::SetMapWeapon(const AiMapWeaponRecord& record) {
    mapWeaponReserved = record.reserved;
    mapWeapon = record.weapon;
    targetX = record.targetX;
    targetY = record.targetY;
    storedDirection = record.direction;
}

void CAiResultManager::SetDestination(int32_t x, int32_t y) {
    moveX = x;
    moveY = y;
}

int32_t CAiResultManager::GetWeaponSlot() const {
    // The slot is looked up among the recorded attacker's weapons, so both must have been set by
    // SetResult.
    if (unit == nullptr || weapon == nullptr) return -1;
    return vela::mt::WeaponServicer(unit).GetSlotId(weapon);
}
