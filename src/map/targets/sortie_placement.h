// The placement of the sortied squads before a stage: the sortie screens hand over their slot array, and the player
// moves squads between the slots' placement cells on the map with the squad target window (kind 13), which here is
// one object of its own, stepped by the sortie screen instead of a task manager. Ok picks up a squad, puts it down
// on its own cell again, swaps it with another slot's squad or moves it to an empty placement cell; Special1
// mirrors the slot order; Start confirms; Cancel drops the held squad or leaves. Numbered markers show the slots'
// cells (1 under the cursor, 2 the held squad's).
#pragma once
#include <cstdint>

#include "app/settings/sortie_markers.h"
#include "data/squads/unit_slot_array.h"
#include "ui/providers/select_map_target.h"

inline constexpr int kSortiePlacementRunning = 0;
inline constexpr int kSortiePlacementConfirmed = 1;
inline constexpr int kSortiePlacementCancelled = 2;

// The task the placement runs in (constructed on first use, never listed in a task manager).
KZT_UIT_SelectMapTag& GetSortiePlacementTask();
const MapTargetDefinition& SortiePlacementDefinition();

// Opens the task over the slots: the squads of the filled slots become the candidates in slot order, nothing is
// held, the map cursor shows and the camera goes to the first squad's cell.
void OpenSortiePlacement(UnitSlotArray* slots);
// One frame: the markers, the task's update and, while the camera rests, the info window of the squad under the
// cursor. kSortiePlacementRunning until the task ends, then confirmed or cancelled.
int StepSortiePlacement();
// Closes the task, empties its candidates and hides the markers.
void CloseSortiePlacement();

struct SortiePlacementState {
    UnitSlotArray* slots = nullptr;
    vela::mt::Coordinator* held = nullptr;  // the first unit of the squad picked up
    int32_t confirmed = 0;
    SortieMarkerEntry markers[kUnitSlotCapacity + 1] = {};
};
const SortiePlacementState& GetSortiePlacementState();
// Skin callback 1 of the window's layout "KZFK_MapG_Shutugeki2" (the command help); null draws the layout alone.
void SetSortieCommandHelp(SkinCallback draw);

int ConfirmSortiePlacement(KZT_UIT_SelectMapTarget* window, void* parameters, int32_t x, int32_t y,
                           int32_t attackCheck);
int CancelSortiePlacement(KZT_UIT_SelectMapTarget* window, void* parameters, int32_t x, int32_t y,
                          int32_t attackCheck);
int ReverseSortieOrder(KZT_UIT_SelectMapTarget* window, void* parameters, int32_t x, int32_t y, int32_t attackCheck);
int FinishSortiePlacement(KZT_UIT_SelectMapTarget* window, void* parameters, int32_t x, int32_t y,
                          int32_t attackCheck);
