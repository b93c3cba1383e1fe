// UI task managers. A manager owns an ordered list of running tasks (oldest first) and, once a frame, runs each
// task's Update in list order: a finished task is closed, unlisted and deleted; a task can also ask to close every
// task, or to close back to the manager's focus window. All managers take their list nodes from UiNodePool.
#pragma once
#include "base/list_mng.h"
#include "ui/ui_task.h"

#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

class KZT_UI_TaskMng : public KZT_Object {
public:
    KZT_UI_TaskMng();
    KZT_UI_TaskMng(const KZT_UI_TaskMng&) = delete;
    KZT_UI_TaskMng& operator=(const KZT_UI_TaskMng&) = delete;
    // Closes whatever the manager still holds.
    ~KZT_UI_TaskMng() override;

    // Back to empty without returning nodes to the pool (the pool is rebuilt at the same time): focus, list, the
    // links' squads and slots, the lock bytes, the int and the byte.
    void Reset();
    // Runs the frame's walk; returns the last result a task gave (0 when none ran).
    int Update();
    // Closes every task, then deletes the auto-delete ones, then gives the nodes back; nothing is deleted before
    // every task has been closed, so a closing task may still notify its parent.
    void CloseAll();
    // Clears the focus when it is set and `window` is null or the focus.
    void ClearFocus(const KZT_UITask* window);
    // The first task of that kind that the predicate accepts (no predicate: any), or null.
    KZT_UITask* FindTaskByKind(int kind, bool (*predicate)(KZT_UITask*) = nullptr) const;
    bool IsListed(const KZT_UITask* task) const;
    int GetTaskCount() const;

    KZT_UITask* focus = nullptr;
    KZT_ListMng list;
    // Entry 0: the target of the task that last ended a walk with result 2 or 3 (in the map manager, the map
    // phase's current target). Entries 1 to 3 are only cleared.
    KZT_TagCoordSet links[4];
    uint8_t lockByte = 0;
    uint8_t targetMenuLock = 0;  // set while a target's command menu is open
    int32_t spareWord = 0;
    uint8_t spareByte = 0;
    int32_t availabilityCopy[89] = {};  // the last command menu's availability record
    uint8_t closing = 0;                // 1 while CloseAll runs
    // What the map windows share (the map manager's; cleared by Reset): the squad under the map cursor, written by
    // the free cursor every frame; the last squads the ally and enemy cycling reached; 1 once the unit move window
    // has completed a move (0 while the unit may still move). The squad the command windows act on is entry 0.
    rask::mt::TagDun* cursorTag = nullptr;
    rask::mt::TagDun* lastAlly = nullptr;
    rask::mt::TagDun* lastEnemy = nullptr;
    uint8_t unitMoved = 0;

    // Unlists, closes and (auto delete) deletes the task of one of this manager's nodes.
    static void EndTask(ListNode* node, KZT_UITask* task);
};

// Creates the task of a kind, lists it at the end of the manager's list and opens it. Null for a kind without a
// class and when no list node is free (nothing is opened or kept then). The caller sets the parent.
KZT_UITask* OpenUITask(KZT_UI_TaskMng& manager, int kind, void* parameters, const KZT_TagCoordSet* link);
// The task a node of a task list holds.
KZT_UITask* GetListedTask(const ListNode* node);
// Deletes a task the factory built and takes it out of the allocation registry.
void DeleteUITask(KZT_UITask* task);

// The map phase's windows.
KZT_UI_TaskMng& GetMapTaskMng();
// System menus and unit-search windows; built on first use.
KZT_UI_TaskMng& GetAuxTaskMng();
// Battle-preparation windows.
KZT_UI_TaskMng& GetBattleTaskMng();
void CloseAllAuxTasks();
int UpdateMapTasks();
// Closes the auxiliary manager's tasks, clears the map manager's focus and closes its tasks.
int CloseAllUITasks();
int CloseMapAndAuxTasks();

// Once at UI-layer start: the battle manager's tasks closed, the map and aux managers reset, the node pool built,
// the map's mini-information state reset.
void InitUITaskSystem();
// At each restart of the player turn: closes the battle, auxiliary and map tasks (every list the pool lends to),
// rebuilds the pool, resets the map manager and lists the free cursor (kind 2) as its only task.
void ResetUITasks();

// Map manager services.
KZT_UITask* FindMapTaskByKind(int kind);
KZT_TagCoordSet* FindMapTaskLink(int kind, bool (*predicate)(KZT_UITask*));
// A unit replaced another: entry 0 follows and every map task targeting the old one gets (1, 3, new link).
void NotifyTargetReplaced(const KZT_TagCoordSet* oldLink, const KZT_TagCoordSet* newLink);

// Unit b replaced unit a (of squad a): the links follow (NotifyTargetReplaced), then the battle execution.
void ReplaceTargetAndNotify(rask::mt::TagDun* tagA, vela::mt::Coordinator* unitA, int32_t extraA,
                            vela::mt::Coordinator* unitB, int32_t extraB);
// Whether the map phase's current target may act again by itself: no lock byte set and its unit unmarked with a
// pilot skill 4 above 0.
bool CanTargetActAutomatically();
// Opens the current target's command menu (row 3) over the free cursor, which is switched off.
void OpenTargetCommandMenu();
// Ends the current target's turn: closes every map task, updates the squad's action bits, clears links 0 and 1.
// The squad whose turn ended (null when no task or link named one).
rask::mt::TagDun* EndTargetTurnUI();
// The link squad of the free cursor's command menu (a kind-3 task with row 7), or null.
rask::mt::TagDun* FindCommandMenuOfFreeCursor();
rask::mt::TagDun* FindPlacedTagAt(int32_t x, int32_t y);
// The unit in slot 0 of the squad at that cell, or null.
vela::mt::Coordinator* FindPlacedTagMemberAt(int32_t x, int32_t y);
// Focus queries of the map camera. With `strict`, the command menu's squad counts only while no battle
// preparation (kind 14) is listed.
rask::mt::TagDun* GetCommandMenuTarget(bool strict);
bool IsFreeCursorActive();
rask::mt::TagDun* GetSelectMapTargetTag();
rask::mt::TagDun* GetUnitMoveTarget();

// The task kind of the map system window.
inline constexpr int kMapSystemWindowTask = 30;
// The task kind of the free cursor, the map manager's root task.
inline constexpr int kFreeCursorTask = 2;
