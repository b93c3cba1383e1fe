/*
 * Shows a command's candidates in a list window and hands the chosen entry to the command's
 * callback. Open first runs the base window's opening, then copies the squads or units of the
 * request into the window's own lists and sorts them. Choose reads the entry at the cursor and
 * returns the callback's result as its own, so the callback decides what happens to the window.
 */
#include "unitdev/lists/select_target_lists.h"

#include "data/lists/unit_list_mng.h"
#include "draw2d/providers/map_loop.h"

int KZT_UIT_SelectTargetList::Open(void* parameters, const KZT_TagCoordSet* openLink) {
    ListOpenParams open;
    open.definitionIndex = squadList_ ? kTargetSquadListDefinition : kTargetUnitListDefinition;
    open.listMode = squadList_ ? 1 : 0;
    open.flags = kListOpenKeepOrder;
    KZT_UIT_SF_ListWindow::Open(&open, openLink);
    title = nullptr;
    onChoose = nullptr;
    const auto* request = static_cast<const SelectTargetListParams*>(parameters);
    // Without a request the window stays empty and has neither title nor callback.
    if (request == nullptr) return 0;
    if (squadList_ && request->squads != nullptr) request->squads->CopyTo(ownTags);
    if (!squadList_ && request->units != nullptr) request->units->CopyTo(ownUnits);
    if (request->keyHelpKey != nullptr) keyHelpKey = request->keyHelpKey;
    title = request->title;
    onChoose = request->onChoose;
    SetActionHandler(kListSlotOk, Choose);
    if (definition != nullptr) {
        const int32_t count = squadList_ ? ownTags.Count() : ownUnits.Count();
        // The cursor needs the full row count before sorting; the second Init puts it back on row
        // 0 of the sorted order.
        cursor.Init(0, count, definition->rowsPerPage, 0, 0);
        ApplySort(-1, this);
        cursor.Init(0, count, definition->rowsPerPage, 0, 0);
    }
    ownTags.SetCursor(0);
    ownUnits.SetCursor(0);
    return 0;
}

void KZT_UIT_SelectTargetList::Close(int) {
    RequestMapViewHidden(false);
    ownTags.Clear();
    ownUnits.Clear();
    scratchUnits.Clear();
}

int KZT_UIT_SelectTargetList::Choose(KZT_UIT_SF_ListWindow* window, void*) {
    // The cast holds because Open of this class is what installs the handler.
    auto* list = static_cast<KZT_UIT_SelectTargetList*>(window);
    vela::mt::Coordinator* unit = list->GetCurrentUnit();
    rask::mt::TagDun* squad = list->GetCurrentTag();
    if (list->onChoose == nullptr || (unit == nullptr && squad == nullptr)) return kTaskKeepRunning;
    return list->onChoose(list, squad, unit);
}

const char* GetTargetListTitle(const KZT_UIT_SF_ListWindow* window) {
    const auto* list = dynamic_cast<const KZT_UIT_SelectTargetList*>(window);
    return list != nullptr ? list->title : nullptr;
}
