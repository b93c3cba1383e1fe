/*
 * Lets the player rearrange squads by editing the caller's slot array in place, with one window
 * object that is kept and reused. OpenSortiePlacement must come first, then StepSortiePlacement
 * once a frame until it stops returning running, then CloseSortiePlacement. Within a step the
 * window's update calls the Ok, Cancel, Special1 and Start handlers, which share the slots, the
 * held unit and the confirmed flag in g_state. Squads are found by cell through the unit grid, so
 * each handler that changes slots rebuilds that grid.
 */
#include "map/targets/sortie_placement.h"

#include <algorithm>

#include "data/lists/unit_list_mng.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_dun.h"
#include "draw2d/renderer2d.h"
#include "map/command_targets.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "rules/providers/unit_selectable_flags.h"
#include "map/windows/free_cursor.h"
#include "ui/providers/mini_info_window.h"
#include "rules/ranges/target_lists.h"
#include "ui/dialogs/dialog_input.h"

namespace {

using dialoginput::PlayCue;
using rask::mt::TagDun;

constexpr uint8_t kMarkerNormal = 0;
constexpr uint8_t kMarkerUnderCursor = 1;
constexpr uint8_t kMarkerHeld = 2;

// The skin callbacks of the window's layout; entry 1, the command help, is registered from above the map.
SkinCallback g_windowParts[2] = {nullptr, nullptr};

// The definition keeps a pointer to g_windowParts, not its contents, so a command help set later
// still takes effect.
MapTargetDefinition MakeDefinition() {
    MapTargetDefinition d;
    d.windowParts = g_windowParts;
    d.type = kMapTargetSortie;
    d.windowSkin = "KZFK_MapG_Shutugeki2";
    d.onOk = ConfirmSortiePlacement;
    d.onCancel = CancelSortiePlacement;
    d.onSpecial1 = ReverseSortieOrder;
    d.onStart = FinishSortiePlacement;
    return d;
}

SortiePlacementState g_state;
struct {
    // Going through the function makes sure the definition is built before its address is taken.
    const MapTargetDefinition* definition = &SortiePlacementDefinition();
} g_block;

// The clamp bounds every loop over the slots, and with it the marker and squad arrays sized by
// kUnitSlotCapacity. Without a slot array the count is 0 and the loops do nothing.
int32_t SlotCount() { return g_state.slots != nullptr ? std::clamp(g_state.slots->count, 0, kUnitSlotCapacity) : 0; }

// The state holds a unit, while slots and cells deal in squads, so comparisons go through the
// unit's owner.
TagDun* HeldSquad() { return g_state.held != nullptr ? g_state.held->owner : nullptr; }

// The candidate mark on every slot squad but `except` (none: on all of them), the selectable marks refreshed.
void MarkSlotSquads(const TagDun* except) {
    for (int32_t i = 0; i < SlotCount(); ++i) {
        TagDun* squad = g_state.slots->GetAt(i);
        if (squad == nullptr) continue;
        if (squad == except) {
            squad->State().stateFlags &= ~kTargetCandidateMark;
        } else {
            squad->State().stateFlags |= kTargetCandidateMark;
        }
    }
    // Done once after the loop, when all marks have their new values.
    UpdateUnitSelectableFlags();
}

void ClearSlotMarks() {
    for (int32_t i = 0; i < SlotCount(); ++i) {
        if (TagDun* squad = g_state.slots->GetAt(i)) squad->State().stateFlags &= ~kTargetCandidateMark;
    }
    UpdateUnitSelectableFlags();
}

// The candidates := the squads of the filled slots in slot order; with `current`, the selection and the iteration
// are put on it.
void RebuildCandidates(KZT_UIT_SelectMapTarget* window, TagDun* current) {
    TagListMng squads;
    for (int32_t i = 0; i < SlotCount(); ++i) {
        // Empty slots are skipped, so a candidate's index can differ from its slot: with slots 0
        // and 2 filled, the squad of slot 2 is candidate 1.
        if (TagDun* squad = g_state.slots->GetAt(i)) squads.Append(squad);
    }
    window->SetCandidateSquads(&squads, false);
    squads.Clear();
    if (current != nullptr) {
        window->Select(current, 0);
        // Keeps the iteration index in step with the selection, so moving on to the next candidate
        // starts from this squad.
        if (window->squadList != nullptr) window->candidateIndex = window->squadList->IndexOf(current);
    } else if (window->squadList != nullptr) {
        window->squadList->SetCursor(0);
    }
}

// The placement-marker list: one entry per slot at its cell, ended by 255.
void BuildMarkers() {
    const int32_t count = SlotCount();
    for (int32_t i = 0; i < count; ++i) {
        g_state.markers[i] = {static_cast<uint8_t>(g_state.slots->slots[i].x),
                              static_cast<uint8_t>(g_state.slots->slots[i].y), kMarkerNormal};
    }
    // The marker array has one entry more than the slot capacity, so the end entry fits even when
    // every slot is in use. With three slots it goes to index 3.
    g_state.markers[count] = {kSortieMarkerListEnd, 0, kSortieMarkerListEnd};
}

// Rewrites only the kinds; the cells stay as BuildMarkers set them. The held test comes second so
// that it wins when the cursor stands on the held squad.
void RefreshMarkerStates(const TagDun* underCursor) {
    const TagDun* held = HeldSquad();
    for (int32_t i = 0; i < SlotCount(); ++i) {
        const TagDun* squad = g_state.slots->GetAt(i);
        uint8_t state = kMarkerNormal;
        if (squad != nullptr && squad == underCursor) state = kMarkerUnderCursor;
        if (squad != nullptr && squad == held) state = kMarkerHeld;
        g_state.markers[i].kind = state;
    }
}

TagDun* SquadOnCell(int32_t x, int32_t y) { return GetUnitGridTag(x, y); }

}  // namespace

const MapTargetDefinition& SortiePlacementDefinition() {
    static const MapTargetDefinition definition = MakeDefinition();
    return definition;
}

KZT_UIT_SelectMapTag& GetSortiePlacementTask() {
    // Kept for the whole run (never destroyed, so its lists never outlive the node pool).
    static KZT_UIT_SelectMapTag* const task = [] {
        auto* made = new KZT_UIT_SelectMapTag();
        // Set by hand because this task is not opened through OpenUITask.
        made->kind = kSelectMapTagTask;
        return made;
    }();
    return *task;
}

const SortiePlacementState& GetSortiePlacementState() { return g_state; }

void SetSortieCommandHelp(SkinCallback draw) { g_windowParts[1] = draw; }

void OpenSortiePlacement(UnitSlotArray* slots) {
    KZT_UIT_SelectMapTag& task = GetSortiePlacementTask();
    // The object is reused, so links and class words left from an earlier placement are reset
    // before it opens.
    task.owner = nullptr;
    task.parent = nullptr;
    std::fill(std::begin(task.classWords), std::end(task.classWords), uintptr_t{0});
    // The slots must be set before RebuildCandidates and BuildMarkers, which both read them from
    // the state.
    g_state.slots = slots;
    g_state.held = nullptr;
    g_state.confirmed = 0;
    task.Open(&g_block, nullptr);
    RebuildCandidates(&task, nullptr);
    SetMapCursorVisible(true);
    // With no filled slot there is no first squad, and the camera stays where it is.
    if (TagDun* first = task.squadList != nullptr ? task.squadList->First() : nullptr) {
        RequestMapCameraMove(first->State().x, first->State().y, 0, 2);
    }
    ResetTagInfoCache();
    BuildMarkers();
    HideSortieMarkers();
}

int StepSortiePlacement() {
    KZT_UIT_SelectMapTag& task = GetSortiePlacementTask();
    ResetShadersIfChanged(0, 0);
    int32_t x = 0;
    int32_t y = 0;
    GetMapCursorCell(x, y);
    // The markers are refreshed before the update, so a pick-up or move made in this frame shows
    // on them in the next one.
    RefreshMarkerStates(SquadOnCell(x, y));
    ShowSortieMarkers(g_state.markers);
    const int result = task.Update(0);
    // Read again because the update may have moved the cursor or the squads, and the info window
    // should match the result.
    GetMapCursorCell(x, y);
    TagDun* underCursor = SquadOnCell(x, y);
    if (underCursor != nullptr && !IsMapCameraRequestPending()) {
        DrawTagInfoWindow(underCursor, nullptr, true, 0, nullptr, true, 0.0f, nullptr);
        DrawCursorLandWindow(0.0f);
    }
    if (result != kTaskFinished) return kSortiePlacementRunning;
    // The task ends with the same code for Start and Cancel; the confirmed flag tells them apart.
    return g_state.confirmed != 0 ? kSortiePlacementConfirmed : kSortiePlacementCancelled;
}

void CloseSortiePlacement() {
    KZT_UIT_SelectMapTag& task = GetSortiePlacementTask();
    task.Close(0);
    task.ownSquads.Clear();
    // The candidate pointer is dropped along with the lists, so the kept task holds no squads
    // between placements.
    task.squadList = nullptr;
    task.selectedTags.Clear();
    HideSortieMarkers();
    g_state.held = nullptr;
    // The array belongs to the caller and is only let go here.
    g_state.slots = nullptr;
}

int ConfirmSortiePlacement(KZT_UIT_SelectMapTarget* window, void*, int32_t x, int32_t y, int32_t) {
    if (g_state.slots == nullptr) return kTaskKeepRunning;
    UnitSlotArray& slots = *g_state.slots;
    TagDun* squad = SquadOnCell(x, y);
    TagDun* held = HeldSquad();
    // A squad on the cell that is in no slot gives a negative index. It then fails both branches,
    // so Ok does nothing and plays no cue.
    const int32_t squadSlot = slots.IndexOf(squad);
    if (squad != nullptr && squadSlot >= 0) {
        if (held == nullptr) {
            // Picking up changes no slot; the squad stays in its own until it is swapped or moved.
            g_state.held = squad->Unit();
            MarkSlotSquads(squad);
        } else if (squad == held) {
            g_state.held = nullptr;
            MarkSlotSquads(nullptr);
        } else {
            const int32_t heldSlot = slots.IndexOf(held);
            // Both slots are emptied before either is filled, so no squad sits in two slots at
            // once. With the held squad in slot 0 and the other in slot 2, they end in 2 and 0.
            slots.Clear(squadSlot);
            slots.Clear(heldSlot);
            slots.Assign(heldSlot, squad);
            slots.Assign(squadSlot, held);
            ClearSlotMarks();
            RebuildCandidates(window, held);
            g_state.held = nullptr;
            RebuildUnitGrid();
        }
        PlayCue(dialoginput::kCueDecide);
        return kTaskKeepRunning;
    }
    const int32_t cellSlot = slots.IndexOfCell(x, y);
    if (squad == nullptr && held != nullptr && cellSlot >= 0) {
        // The old slot is looked up and emptied before the new one is assigned, since afterwards
        // the squad would be found in two slots.
        slots.Clear(slots.IndexOf(held));
        slots.Assign(cellSlot, held);
        RebuildCandidates(window, held);
        g_state.held = nullptr;
        ClearSlotMarks();
        PlayCue(dialoginput::kCueDecide);
        RebuildUnitGrid();
    }
    return kTaskKeepRunning;
}

int CancelSortiePlacement(KZT_UIT_SelectMapTarget*, void*, int32_t, int32_t, int32_t) {
    ClearSlotMarks();
    PlayCue(dialoginput::kCueCancel);
    // Cancel works in two stages: the first press only drops the held squad, the next one leaves.
    // Swaps and moves already made stay in the slot array.
    if (g_state.held != nullptr) {
        g_state.held = nullptr;
        return kTaskKeepRunning;
    }
    g_state.confirmed = 0;
    return kTaskFinished;
}

int ReverseSortieOrder(KZT_UIT_SelectMapTarget*, void*, int32_t, int32_t, int32_t) {
    if (g_state.slots == nullptr || g_state.held != nullptr || CountFilledUnitSlots(*g_state.slots) == 0) {
        return kTaskKeepRunning;
    }
    PlayCue(dialoginput::kCueDecide);
    UnitSlotArray& slots = *g_state.slots;
    const int32_t count = SlotCount();
    TagDun* squads[kUnitSlotCapacity] = {};
    // All squads are copied out first because ClearAll empties the slots they are read from.
    for (int32_t i = 0; i < count; ++i) squads[i] = slots.GetAt(i);
    slots.ClearAll();
    for (int32_t i = 0; i < count; ++i) {
        // Gaps are mirrored too: with four slots, slot 0 goes to 3 and 1 to 2, and an empty slot 1
        // leaves slot 2 empty.
        if (squads[i] != nullptr) slots.Assign(count - 1 - i, squads[i]);
    }
    RebuildUnitGrid();
    return kTaskKeepRunning;
}

int FinishSortiePlacement(KZT_UIT_SelectMapTarget* window, void*, int32_t, int32_t, int32_t) {
    const bool hasCandidates = window->squadList != nullptr && window->squadList->Count() > 0;
    // Start is ignored without a cue while a squad is held or when there are no candidates, so a
    // confirmed placement has at least one squad and none in hand.
    if (!hasCandidates || g_state.held != nullptr) return kTaskKeepRunning;
    g_state.confirmed = 1;
    PlayCue(dialoginput::kCueDecide);
    return kTaskFinished;
}
