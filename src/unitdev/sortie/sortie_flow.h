// The sortie preparation's flows, which the event scripts' blocking sortie commands run: the robot flow (player
// squads: command menu, squad list, prepare menu, operation notice, quick save, map view, launch) and the mother
// flow (carriers: list, command menu, launch, map view). Each flow is a chain of sortie tasks over one sortie
// context; the command's continuation steps the chain once a frame until it reports the end. The windows the tasks
// drive are reached through SortieWindowOps, so that a test can put fakes in their place.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "script/entry/placement_records.h"
#include "script/entry/sortie_screens.h"
#include "unitdev/sortie/select_list.h"

class SortieContext;
class TagListMng;
class UnitSlotArray;
namespace vela::mt {
class Coordinator;
}

// Update results of a sortie task.
inline constexpr int32_t kSortieTaskStay = 0;
inline constexpr int32_t kSortieTaskNext = 1;
inline constexpr int32_t kSortieTaskBack = 2;
inline constexpr int32_t kSortieTaskDone = 3;

// Robot chain indices.
inline constexpr int32_t kRobotMenuTask = 0;
inline constexpr int32_t kRobotListTask = 1;
inline constexpr int32_t kRobotReadyTask = 2;
inline constexpr int32_t kRobotOperateTask = 3;
inline constexpr int32_t kRobotQuickSaveTask = 4;
inline constexpr int32_t kRobotMapTask = 5;
inline constexpr int32_t kRobotLaunchTask = 6;
// Mother chain indices.
inline constexpr int32_t kMotherListTask = 0;
inline constexpr int32_t kMotherCommandTask = 1;
inline constexpr int32_t kMotherLaunchTask = 2;
inline constexpr int32_t kMotherMapTask = 3;

// Results of the windows the tasks read: the selection list's (select_list.h), and the menus' way out.
inline constexpr int32_t kSortieListShipChosen = kSortieListShipCommand;
inline constexpr int32_t kSortieWindowLeft = -2;

class QSortieTask {
public:
    virtual ~QSortieTask() = default;
    virtual void Init() = 0;
    virtual void Enter() = 0;
    virtual int32_t Update() = 0;
    virtual void Draw() = 0;
    virtual void Leave() = 0;
    virtual void Release() = 0;

    int32_t nextIndex = 0;
};

struct SortieWindowOps {
    // The sortie command menu: step -1 or 4 Select .. 8 Quick save.
    void (*openCommandMenu)(int32_t slotCount);
    void (*setFilledCount)(int32_t filled);
    int32_t (*stepCommandMenu)();
    void (*drawCommandMenu)();
    void (*releaseCommandMenu)();
    bool (*startTriggered)();
    // The selection list.
    void (*openRobotList)(TagListMng* squads, int32_t slotCount);
    void (*openMotherList)(TagListMng* ships, int32_t slotCount);
    int32_t (*stepRobotList)();
    int32_t (*stepMotherList)();
    void (*drawRobotList)();
    void (*drawMotherList)();
    void (*refreshListPage)();
    void (*resetListCursor)();
    void (*restoreListOrder)();
    void (*storeSelection)(SortieContext& context);
    void (*loadSelection)(SortieContext& context);
    vela::mt::Coordinator* (*unitAtCursor)();
    // The sortie question: 0 sortie, 1 view the map, 3 back to the menu, 2 or -2 cancel, -1 open.
    void (*openQuestion)(int32_t parameter);
    int32_t (*pollQuestion)();
    void (*drawQuestion)();
    // The prepare and mothership menus: -2 when left.
    void (*openPrepareMenu)();
    int32_t (*stepPrepareMenu)();
    void (*openMotherMenu)();
    int32_t (*stepMotherMenu)();
    void (*drawSubMenu)();
    // The operation notice: update 1 while it waits.
    void (*runOperationBuild)();
    void (*openNotice)();
    int32_t (*updateNotice)();
    void (*drawNotice)();
    // The quick save: run true while it runs or hands the game to the main sequence.
    void (*startQuickSave)();
    bool (*quickSaveRunning)();
    // The map view over the slots: step 0 running, 1 confirmed, else cancelled.
    void (*openMapView)(UnitSlotArray* slots);
    int32_t (*stepMapView)();
    void (*closeMapView)();
    // The launch: the squads placed, their entry running, the placement finished.
    void (*placeSquads)(std::span<const PlayerPlacementRecord> records);
    bool (*entryRunning)();
    void (*finishPlacement)();
};
// The real windows; tests replace entries and put them back with ResetSortieWindowOps.
SortieWindowOps& GetSortieWindowOps();
void ResetSortieWindowOps();

// StartRobotSortie, StepRobotSortie, StartMotherSortie and StepMotherSortie (script/entry/sortie_screens.h) run
// the chains.

// A running flow ends without its launch, its tasks released and its context destroyed while the unit lists it
// holds are still valid: the soft reset runs it before the data model is made anew.
void AbandonSortieFlow();

// The running flow's context and chain position; null and -1 when no flow runs.
SortieContext* GetSortieFlowContext();
int32_t GetSortieFlowCurrentTask();

// Around an intermission screen opened from the prepare menu: the assignment taken off the map, then put back with
// the candidates prepared again and the windows refreshed.
void OnSortieSubSceneStart();
void OnSortieSubSceneEnd();
// The list's selection into the context (the ship list's row callback).
void TakeMotherSortieSelections();
