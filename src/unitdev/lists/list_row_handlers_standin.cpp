// Stand-in: the team list's and launch list's choices do nothing; the sortie lists take no input.
#include "unitdev/lists/list_row_handlers.h"

int TeamListChooseUnit(KZT_UIT_SF_ListWindow*, void*) { return 0; }
int TeamListChooseSquad(KZT_UIT_SF_ListWindow*, void*) { return 0; }
int TeamListNextGroup(KZT_UIT_SF_ListWindow*, void*) { return 0; }
int LaunchFromCarrier(KZT_UIT_SF_ListWindow*, void*) { return 0; }
int OpenLaunchDetail(KZT_UIT_SF_ListWindow*, void*) { return 0; }
int HandleSortieListInput(KZT_UIT_SF_ListWindow*, void*) { return -1; }
