// Stand-in: the result list keeps its open parameters and fields. "Cancel" closes it, waking its parent; "Ok" on
// the others list opens the spirit window of the caster at the cursor in layout mode 2, for the list's target unit
// with the code of its spirit index preselected. The spirit list holds codes 1..35 in order.
#include "map/spirits/search_result_list_standin.h"

#include "data/lists/list_iterators.h"
#include "map/spirit_window.h"
#include "map/spirits/spirit_codes.h"
#include "map/windows/map_window_input.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/task_manager.h"

namespace {

// Kept for the caster windows it opens: their target link.
KZT_TagCoordSet g_targetLink;

}  // namespace

int32_t GetSearchSpiritIndex(int32_t, int32_t code) { return IsSpiritCode(code) ? code - 1 : -1; }

int KZT_UIT_SearchResultList::Open(void* parameters, const KZT_TagCoordSet* source) {
    TakeOpenLink(source);
    params = parameters != nullptr ? *static_cast<const SearchResultListParams*>(parameters) : SearchResultListParams{};
    return 0;
}

int KZT_UIT_SearchResultList::Update(int) {
    if (IsSuspended()) return 0;
    if (dialoginput::Triggered(dialoginput::kCancel)) {
        if (parent != nullptr) NotifyParent(this, kTaskCloseToFocus);
        return 1;
    }
    if (!dialoginput::Triggered(dialoginput::kOk) || listMode != 2 || params.units == nullptr) return 0;
    params.units->SetCursor(cursor);
    vela::mt::Coordinator* caster = params.units->Current();
    if (caster == nullptr) return 0;
    KZT_TagCoordSet::SetUnit(g_targetLink, targetUnit);
    SpiritWindowParams spirit;
    KZT_TagCoordSet::SetUnit(spirit.link, caster);
    spirit.pilot = caster->pilot;
    spirit.target = spiritIndex + 1;
    spirit.option = kSpiritLayoutOthersCaster;
    spirit.targetLink = &g_targetLink;
    SpiritWindowParams::SetContextFlags(&spirit, 1);
    if (KZT_UITask* window = OpenUITask(MapWindowManager(this), kSpiritWindowTask, &spirit, &spirit.link)) {
        window->parent = this;
        SetStateFlags(kTaskSuspended);
    }
    return 0;
}
