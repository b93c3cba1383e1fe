/*
 * Runs the unit status display as a window task. Open settles the unit list and the starting unit,
 * from the caller's parameters or by walking the units on the map, and hands them to the display.
 * Update steps the display until it gives a result, turns a result of 0 or more into a unit by its
 * position in the list, and then reports to the parent.
 */
#include "ui/ability_window.h"

#include "app/sound/sound_manager.h"
#include "data/lists/list_iterators.h"
#include "data/onmap/unit_list_on_map.h"
#include "draw2d/providers/map_loop.h"
#include "data/providers/command_menu_row.h"
#include "unitdev/status/status_screen.h"

namespace {

constexpr int kAbilityCloseSe = 7;

}  // namespace

int KZT_UIT_AbilityWindow::Open(void* parameters, const KZT_TagCoordSet* source) {
    TakeOpenLink(source);
    RequestMapViewHidden(false);
    ownList.Clear();
    // The argument is a pointer to the parameter pointer, so either of the two may be null; both
    // cases fall back to the units on the map.
    const AbilityWindowParams* params =
        parameters != nullptr ? *static_cast<const AbilityWindowParams* const*>(parameters) : nullptr;
    if (params != nullptr) {
        selectedUnit = params->startUnit;
        if (params->units != nullptr) {
            params->units->CopyTo(ownList);
            unitList = &ownList;
        } else {
            unitList = nullptr;
        }
        onSelect = params->onSelect;
        flag = params->flag;
    } else {
        vela::mt::ListCoordIterator units(vela::mt::GetUnitListOnMap());
        for (vela::mt::Coordinator* unit = units.Current(); unit != nullptr; unit = units.Next()) {
            ownList.Append(unit);
        }
        selectedUnit = ownList.First();
        unitList = &ownList;
        onSelect = nullptr;
        flag = 0;
    }
    spareInt = 0;
    if (selectedUnit == nullptr) return onSelect != nullptr ? 1 : 0;
    return OpenStatusWithOptions(0, unitList, selectedUnit, 0, flag != 0, false);
}

int KZT_UIT_AbilityWindow::Update(int) {
    if ((stateFlags & kTaskInputOff) != 0) return kTaskKeepRunning;
    // Nothing was opened without a unit: the window ends at once with no choice.
    const int result = selectedUnit != nullptr ? StepStatusScreenOverBackground() : kStatusNoList;
    if (result == kStatusStayOpen) return kTaskKeepRunning;
    ResetStatusScreen();
    // Without a list the result cannot be looked up, so selectedUnit stays the starting unit and
    // the callback is not run.
    if (result >= 0 && unitList != nullptr) {
        vela::mt::ListCoordIterator position(unitList);
        if (position.Seek(result)) {
            selectedUnit = position.Current();
            if (onSelect != nullptr) onSelect(this, selectedUnit);
        }
    }
    GetSoundManager().PlaySe(kAbilityCloseSe, 0);
    // Cleared only after the lookup above, since unitList may point at this list.
    ownList.Clear();
    if (parent == nullptr) return kTaskFinished;
    if (selectedUnit != nullptr && selectedUnit != GetTargetUnit(this)) parent->OnMessage(1, 2, selectedUnit);
    if (parent->kind == kCommandMenuTask && GetCommandMenuRow(parent) != kFreeCursorMenuRow) {
        return kTaskCloseToFocus;
    }
    NotifyParent(this, 3);
    return kTaskFinished;
}

void KZT_UIT_AbilityWindow::Close(int) { ownList.Clear(); }
