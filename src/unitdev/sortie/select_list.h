// The sortie selection list: the list window in which the player marks, in slot order, the squads that launch
// (the squad list of a normal sortie) or the carriers that launch (the ship list of a mothership sortie). It is one
// static object that the sortie tasks open, step and draw every frame; the selection goes into and out of the
// sortie's slot array. A squad whose map-state flag 0x40000000 is set is listed greyed and cannot be chosen.
#pragma once
#include <cstdint>

#include "data/lists/unit_list_mng.h"
#include "data/squads/unit_slot_array.h"
#include "ui/ability_window.h"
#include "ui/providers/list_window.h"

namespace rask::mt {
class TagDun;
}

// Results of the list's input and steps.
inline constexpr int kSortieListRunning = -1;
inline constexpr int kSortieListCancelled = -2;
inline constexpr int kSortieListClosedToParent = 1;
inline constexpr int kSortieListConfirmed = 9;     // open the sortie question
inline constexpr int kSortieListShipCommand = 10;  // mothership mode: the ship command menu

class KZT_UIT_SortieSelectList : public KZT_UIT_SF_ListWindow {
public:
    // The list window's open, then: rows not greyed by unit state, flagged squads' cells greyed, the sortie key
    // help, an empty selection of 32 slots in normal mode; over a squad list the sort row and column page come
    // from the sort memory and the cursor goes to the first squad.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    // Only hides the map view: the squad list belongs to the sortie.
    void Close(int unused) override;

    // The selection index holding the squad; -1 when it is not selected (or null).
    int32_t SelectionIndexOf(const rask::mt::TagDun* squad) const;
    // Empty entries among the first slot-count entries; filled entries.
    int32_t CountFreeSlots() const;
    int32_t CountSelected() const;

    int32_t mothershipMode = 0;
    int32_t slotCount = kUnitSlotCapacity;
    rask::mt::TagDun* selection[kUnitSlotCapacity] = {};
    CoordinatorListMng abilityUnits;  // the slot-0 unit of every listed squad, for the ability window
    KZT_UIT_AbilityWindow abilityWindow;
    KZT_UITask* openChild = nullptr;
    // The sortie's slot array that mothership mode stores every change into; null: nothing is stored.
    UnitSlotArray* sortieSlots = nullptr;
};

// The list (built on first use, kept until exit).
KZT_UIT_SortieSelectList& GetSortieWindowSet();
KZT_UIT_SortieSelectList& GetSortieSelectList();

// Normal mode over the candidate squads; the slot count is clamped to 0..32.
void OpenSortieSelectList(TagListMng* squads, int32_t slotCount);
// Mothership mode over the carriers; `slots` is the sortie's slot array, stored into on every change.
void OpenMothershipSelectList(TagListMng* ships, int32_t slotCount, UnitSlotArray* slots = nullptr);
// One frame of normal mode: -1 running, 9 confirmed, -2 cancelled, 1 closed towards a parent.
int StepSortieSelectList();
// One frame of mothership mode: 0 while hidden or while the ability window runs, else the input's result.
int StepMothershipSelectList();
void DrawSortieSelectList();
void DrawMothershipSelectList();

// The slot-0 unit of the squad at the cursor (the squad list's cursor goes there too); null without one.
vela::mt::Coordinator* GetSortieListUnitAtCursor();
// Every slot emptied, then each selected squad placed in the slot of its selection index.
void StoreSortieSelection(UnitSlotArray& slots);
// The selection cleared, then every occupied slot (up to the slot count) copied into the same selection entry.
void LoadSortieSelection(const UnitSlotArray& slots);
// Page and sort row from the sort memory (bounded), sorted by it, cursor on item 0 of page 0.
void RestoreSortieListOrder();
void ReapplySortieListSort();
void ResetSortieListCursor();
// True sets, false clears the list's no-input flag (the sortie question clears it when it answers).
void SetSortieListInputBlocked(bool blocked);
void ClearSortieSelection();
int32_t CountFreeSortieSlots();
int32_t CountSelectedSquads();

// The list callback of both definitions.
int HandleSortieListInput(KZT_UIT_SF_ListWindow* window, void* parameter);

// The sort memory: the column page and sort row of the normal list, kept for the process.
struct SortieListSortMemory {
    uint8_t columnPage = 0;
    uint8_t sortRow = 0;
};
SortieListSortMemory& GetSortieListSortMemory();

// Skin callbacks of the two definitions (element 1 and 2 of each layout).
void DrawSortieListHeader(SkinRecord cell, DrawParam* param);
void DrawSortieListRows(SkinRecord cell, DrawParam* param);
void DrawMothershipListRows(SkinRecord cell, DrawParam* param);
void DrawMothershipListPane(SkinRecord cell, DrawParam* param);
// The ship-select help of "KZFK_MapG_Bokan" (elements 1 and 2).
void DrawShipSelectHelp(SkinRecord cell, DrawParam* param);
void DrawShipSelectKeys(SkinRecord cell, DrawParam* param);
