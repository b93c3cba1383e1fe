// The top menu's item phases whose lists and scenes belong to unit development: the robot and pilot lists, the
// sub-order scene, the upgrade, parts equipment and equipment change scenes, the pilot transfer, the unit search and
// the two system windows (run on the auxiliary task manager). Registered into
// the top scene's phase table at start-up; the phases of scenes not built yet stay refused.
#pragma once
#include <cstdint>

#include "intermission/topmenu/top_scene.h"
#include "rules/roster/unit_masks.h"

void RegisterUnitDevImTopPhases();

// The phases of these lists and scenes.
enum : int32_t {
    kPhasePilotList = 0,
    kPhaseTrainingList = 1,
    kPhaseSkillRoute = 2,
    kPhaseSubOrder = 4,
    kPhaseRobotList = 5,
    kPhaseUpgradeList = 6,
    kPhasePartsList = 7,
    kPhaseEquipList = 8,
    kPhaseTransfer = 9,
    kPhaseSearch = 10,
    kPhaseSystemSettings = 19,
    kPhaseSystemLibrary = 20,
    kPhasePartsScene = 32,
    kPhasePartHolders = 33,
    kPhaseUpgradeScene = 34,
    kPhaseSkillProgram = 35,
    kPhaseEquipScene = 36,
    kPhaseStatusFromList = 37,
    kPhaseStatusFromScene = 38,
};

// The top scene's first unit list, which the list phases fill and the scenes step through.
inline CoordinatorListMng& ImTopList1() { return ImTopScene::State().lists[0]; }

// The mask of the army units each list phase shows in the scene's first unit list.
inline constexpr uint64_t kPilotListMask = 0x8000000000000807;
inline constexpr uint64_t kTrainingPilotMask = 0x8001000000000D07;
inline constexpr uint64_t kRobotListMask = 0x201000000002B;
inline constexpr uint64_t kUpgradeListMask = 0x1140000012B;
inline constexpr uint64_t kPartsListMask = 0x109140000012B;
inline constexpr uint64_t kEquipListMask = kEquipChangeListMask;
