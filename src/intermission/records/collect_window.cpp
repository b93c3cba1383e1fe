/*
 * Runs the carrier's collect command as a window task with a map squad selector opened beneath it.
 * Opening the window fills the candidate list from the linked carrier, and the selector is handed
 * that list to offer. The selector works through the window's chosen list, and ApplyCollection
 * then moves those squads into the carrier. The window stays until its close flag is set, and
 * tells its parent as it ends.
 */
#include "intermission/records/collect_window.h"

#include <array>

#include "data/squads/carriers.h"
#include "ui/providers/collect_command.h"
#include "ui/providers/select_map_target.h"
#include "rules/command_availability.h"
#include "rules/ranges/target_lists.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/menus/command_menu.h"
#include "ui/task_factory.h"
#include "ui/task_manager.h"

namespace {

constexpr uint16_t kMenuWaitFlags = 0x1 | 0x2;
constexpr uint16_t kParentCollected = 3;
constexpr int32_t kCandidateMode = 1;
constexpr int32_t kMaxCandidates = 64;

}  // namespace

int KZT_UIT_Collect::Open(void*, const KZT_TagCoordSet* source) {
    stateFlags = 0;
    TakeOpenLink(source);
    candidates.Clear();
    chosen.Clear();
    if (link.tag == nullptr) return 0;
    std::array<rask::mt::TagDun*, kMaxCandidates> found{};
    const int32_t count = ListCollectableSquads(link.tag, found, false);
    // The count is held to the array's 64 entries. A squad is put into candidate mode only once
    // the list has taken it.
    for (int32_t i = 0; i < count && i < kMaxCandidates; ++i) {
        if (!candidates.Append(found[static_cast<std::size_t>(i)])) break;
        rask::mt::SetTagMode(found[static_cast<std::size_t>(i)], kCandidateMode);
    }
    return 0;
}

int KZT_UIT_Collect::Update(int) {
    if ((stateFlags & kTaskCloseRequest) == 0) return 0;
    NotifyParent(this, kParentCollected);
    return 1;
}

void KZT_UIT_Collect::Close(int) { chosen.Clear(); }

int32_t KZT_UIT_Collect::ApplyCollection() {
    // The carrier is looked up from the link copied at opening, so that link must still name it on
    // confirmation.
    vela::mt::Coordinator* carrier = GetTagSetUnit(&link);
    int32_t count = 0;
    chosen.ForEachInPlace([&](rask::mt::TagDun* tag) {
        RecoverInCarrier(tag, &candidates);
        rask::mt::LinkTagToCarrier(tag, carrier);
        ++count;
        return false;
    });
    return count;
}

void RegisterCollectTaskClass() { RegisterUITaskClass<KZT_UIT_Collect>(kCollectTask); }

int32_t OpenCollectCommand(KZT_CommandMenuMng* menu, int32_t kind, void* record) {
    if (menu == nullptr) return 0;
    // A menu without an owner uses the map's task manager. The window and the selector must share
    // one manager.
    KZT_UI_TaskMng& manager = menu->owner != nullptr ? *menu->owner : GetMapTaskMng();
    auto* collect = dynamic_cast<KZT_UIT_Collect*>(OpenUITask(manager, kCollectTask, nullptr, &menu->link));
    if (collect == nullptr) return 0;
    collect->parent = menu;
    KZT_UITask* selector = OpenUITask(manager, kind, record, &menu->link);
    // The selector's parent is the window, not the menu, so that its answer reaches the window's
    // lists.
    if (selector != nullptr) selector->parent = collect;
    menu->AddStateFlags(kMenuWaitFlags);
    if (auto* squads = dynamic_cast<KZT_UIT_SelectMapTarget*>(selector)) squads->SetCandidateSquads(&collect->candidates, false);
    return 0;
}
