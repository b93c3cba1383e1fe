// Stand-in: no weapon criteria. The fills are the candidate list's own (usable weapons, weapons that reach the
// target), kept in slot order; no sort reorders them; the picks find nothing and the preferred reach is none.
#include "ai/weapon_criteria.h"

#include "ai/ai_facade.h"
#include "data/ai/ai_weapon_list.h"

int32_t FillUsableWeapons(vela::mt::CListWeapon* list, vela::mt::Coordinator* unit, RobotObject* robot, bool moved) {
    if (list == nullptr || unit == nullptr || robot == nullptr) return -1;
    return list->FillUsableNormalWeapons(unit, moved) ? list->GetCount() : 0;
}

void SortWeaponsByRange(vela::mt::Coordinator*) {}

int32_t AiBestWeaponReach(vela::mt::Coordinator*) { return -1; }

bool FillWeaponsForTarget(vela::mt::Coordinator* unit, RobotObject* robot, vela::mt::Coordinator* target,
                          bool mapWeapons, bool moved) {
    if (unit == nullptr || robot == nullptr || target == nullptr) return false;
    CAiTargetRecord record;
    record.unit = unit;
    record.robot = robot;
    record.target = target;
    return vela::mt::CListWeapon::Instance()->FillForTarget(&record, mapWeapons, moved);
}

int32_t FillWeaponsForTargetAndSort(vela::mt::Coordinator* unit, RobotObject* robot, vela::mt::Coordinator* target,
                                    bool moved) {
    return FillWeaponsForTarget(unit, robot, target, false, moved) ? vela::mt::CListWeapon::Instance()->GetCount()
                                                                    : 0;
}

const WeaponRecord* DestroyOnlyUsable(vela::mt::Coordinator*) { return nullptr; }
const WeaponRecord* FirstThatCanDestroy(vela::mt::Coordinator*) { return nullptr; }
const WeaponRecord* StrongestPrepared(vela::mt::Coordinator*) { return nullptr; }

bool IsAiWeaponAllowed(vela::mt::Coordinator*, const WeaponRecord*) { return true; }
