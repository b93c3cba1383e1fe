// The intermission's two static list windows (robots and pilots) and the openers, steps, selects and closes of the
// scene-driven lists built on them. A step runs one frame: the chosen entry index, -2 cancelled, -1 still open.
#pragma once
#include <cstdint>

#include "ui/providers/list_window.h"

KZT_UIT_SF_ListWindow* GetRobotListWindow();
KZT_UIT_SF_ListWindow* GetPilotListWindow();

void OpenRobotList(CoordinatorListMng* units, vela::mt::Coordinator* select);
void OpenPilotList(CoordinatorListMng* units, vela::mt::Coordinator* select);
void OpenTrainingPilotList(CoordinatorListMng* units, vela::mt::Coordinator* select, bool keepOrder);
void OpenUpgradeRobotList(CoordinatorListMng* units, vela::mt::Coordinator* select);
void OpenEnhanceRobotList(CoordinatorListMng* units, vela::mt::Coordinator* select);
void OpenEquipRobotList(CoordinatorListMng* units, vela::mt::Coordinator* select);
void OpenTransferRobotList(CoordinatorListMng* units, vela::mt::Coordinator* select);

// With the marker question: Special1 toggles the marker at the cursor; a held Special1 asks to clear them all.
int StepRobotList(int32_t* index, bool inputOff, int32_t* resultKind);
int StepPilotList(int32_t* index, bool inputOff, int32_t* resultKind);
int StepTrainingPilotList(int32_t* index, bool inputOff, int32_t* resultKind);
int StepUpgradeRobotList(int32_t* index, bool inputOff, int32_t* resultKind);
int StepEnhanceRobotList(int32_t* index, bool inputOff, int32_t* resultKind);
int StepEquipRobotList(int32_t* index, bool inputOff, int32_t* resultKind);

void SelectUnitInRobotList(const vela::mt::Coordinator* unit);
void SelectUnitInPilotList(const vela::mt::Coordinator* unit);
void SelectUnitInTrainingList(const vela::mt::Coordinator* unit);
void SelectUnitInUpgradeList(const vela::mt::Coordinator* unit);
void SelectUnitInEnhanceList(const vela::mt::Coordinator* unit);
void SelectUnitInEquipList(const vela::mt::Coordinator* unit);
void SelectUnitInTransferRobotList(const vela::mt::Coordinator* unit);

void CloseRobotListWindow();
void ClosePilotListWindow();

int32_t GetRobotListSortRow();
int32_t GetRobotListColumnPage();
// A column page outside the pages or a sort row outside the rows is ignored; without keepOrder the list is sorted.
void SetRobotListPageAndSortRow(int32_t sortRow, int32_t columnPage, bool keepOrder);
// The cursor-memory id of the equipment-change robot list.
inline constexpr int32_t kEquipChangeListId = 12;
// The equipment-change candidates sorted as their list would open.
void PresortEquipChangeCandidates(CoordinatorListMng& units);

// Both static windows forget their definition and the lists they were given, and empty their own (the UI layer's
// reset: the units may go with it).
void ResetIntermissionListWindows();
