// The sortie selection list as the sortie flow drives it: one static window, opened, stepped and drawn by the flow's
// tasks, whose selection is copied into and out of the context's slot array.
#pragma once
#include <cstdint>

class SortieContext;
class TagListMng;
namespace vela::mt {
class Coordinator;
}

void OpenSortieSelectList(TagListMng* squads, int32_t slotCount);
void OpenMothershipSelectList(TagListMng* ships, int32_t slotCount);
// -1 running, 9 selection confirmed, -2 left by cancel, 1 closed towards a parent.
int32_t StepSortieSelectList();
// 0 hidden or busy, -1 running, 9 confirmed, 10 a ship chosen for the command menu, -2 left.
int32_t StepMothershipSelectList();
void DrawSortieSelectList();
void DrawMothershipSelectList();
// Selection into the slot array (emptied first), and back.
void StoreSortieSelection(SortieContext& context);
void LoadSortieSelection(SortieContext& context);
void RestoreSortieListOrder();
void ReapplySortieListSort();
void ResetSortieListCursor();
void SetSortieListInputBlocked(bool blocked);
// The slot-0 unit of the squad at the list cursor; null without one.
vela::mt::Coordinator* GetSortieListUnitAtCursor();
