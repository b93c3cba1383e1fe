// Stand-in: no selection list. Opening shows nothing, the steps report running (-1) so a flow waits at the list,
// nothing is selected, the selection copies leave the slot array as it is and no unit is at the cursor.
#include "unitdev/sortie/sortie_list_standin.h"

void OpenSortieSelectList(TagListMng*, int32_t) {}
void OpenMothershipSelectList(TagListMng*, int32_t) {}
int32_t StepSortieSelectList() { return -1; }
int32_t StepMothershipSelectList() { return -1; }
void DrawSortieSelectList() {}
void DrawMothershipSelectList() {}
void StoreSortieSelection(SortieContext&) {}
void LoadSortieSelection(SortieContext&) {}
void RestoreSortieListOrder() {}
void ReapplySortieListSort() {}
void ResetSortieListCursor() {}
void SetSortieListInputBlocked(bool) {}
vela::mt::Coordinator* GetSortieListUnitAtCursor() { return nullptr; }
