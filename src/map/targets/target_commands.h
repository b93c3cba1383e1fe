// The unit commands that are nothing but a squad target window (task kind 13) with a few callbacks: repair and
// supply (ending in the support command's results with experience for the supporter), collect, persuasion and the
// tactics area. Their definitions are reached through the records of map/command_targets.h and the tactics area's
// parameter block below; the callbacks are declared for the tests and the other command windows.
#pragma once
#include <cstdint>

#include "ui/providers/select_map_target.h"

class KZT_UITask;
class TagListMng;
class CoordinatorListMng;

inline constexpr const char* kTargetInfoKeyHelp = "__KZKW_OPT1";

// The support commands' plates: effect 55 (repair) and 59 (supply), played with value A 4.
inline constexpr int32_t kSupportPlateValueA = 4;
inline constexpr int32_t kRepairPlateEffect = 55;
inline constexpr int32_t kSupplyPlateEffect = 59;

int ConfirmRepair(KZT_UIT_SelectMapTarget* window, void* parameters, int32_t x, int32_t y, int32_t attackCheck);
// The support animation's end: the support command's results on the live battle state when the window still has
// its selected member and is a repair or supply; 1.
int FinishSupportCommand(KZT_UITask* wait, void* targetWindow);

// The collect window (the collect target window's parent) offers its list of chosen squads and its check.
class CollectTargetOwner {
public:
    virtual ~CollectTargetOwner() = default;
    virtual TagListMng& ChosenCollectTags() = 0;
    // False refuses the collection.
    virtual bool CheckCollect() = 0;
};
int ToggleCollectTarget(KZT_UIT_SelectMapTarget* window, void* parameters, int32_t x, int32_t y, int32_t attackCheck);
int ConfirmCollect(KZT_UIT_SelectMapTarget* window, void* parameters, int32_t x, int32_t y, int32_t attackCheck);
int CancelCollect(KZT_UIT_SelectMapTarget* window, void* parameters, int32_t x, int32_t y, int32_t attackCheck);

int ConfirmPersuasion(KZT_UIT_SelectMapTarget* window, void* parameters, int32_t x, int32_t y, int32_t attackCheck);

// The tactics area: the tactical command window opens the squad target window with this block. The map cells'
// attack mark is the area's in-area flag, the placement mark its chosen flag.
struct TacticsAreaParams {
    const MapTargetDefinition* definition = nullptr;  // TacticsAreaDefinition()
    int32_t commandKind = 0;                          // 0..2: attack, defence, kamikaze (what the list chose)
    const CoordinatorListMng* openerUnits = nullptr;  // the opener's unit list
    int32_t* openerSelectedRow = nullptr;             // set to the acting unit's position in that list
};
const MapTargetDefinition& TacticsAreaDefinition();
int ConfirmTacticsArea(KZT_UIT_SelectMapTarget* window, void* parameters, int32_t x, int32_t y, int32_t attackCheck);
int CancelTacticsArea(KZT_UIT_SelectMapTarget* window, void* parameters, int32_t x, int32_t y, int32_t attackCheck);
// The tactical command's animation end: the unit's action ended and the opener's row set to the acting unit; 2. The
// tactic leaves no state on the candidates' crews: no record keeps one and nothing would read it.
int FinishTacticalCommand(KZT_UITask* wait, void* targetWindow);
