// The handlers that other screens give the list definitions: the team list's and the launch list's choices
// (sortie preparation) and the input handler of the sortie selection lists.
#pragma once
#include "unitdev/lists/list_window.h"

int TeamListChooseUnit(KZT_UIT_SF_ListWindow* window, void* parameter);
int TeamListChooseSquad(KZT_UIT_SF_ListWindow* window, void* parameter);
int TeamListNextGroup(KZT_UIT_SF_ListWindow* window, void* parameter);
int LaunchFromCarrier(KZT_UIT_SF_ListWindow* window, void* parameter);
int OpenLaunchDetail(KZT_UIT_SF_ListWindow* window, void* parameter);
// The input handler of the sortie selection list and the mother-ship selection.
int HandleSortieListInput(KZT_UIT_SF_ListWindow* window, void* parameter);
