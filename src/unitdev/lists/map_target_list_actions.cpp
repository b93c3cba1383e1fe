/*
 * Opens a list of candidate squads on top of a spirit's target selection and handles its confirm
 * and toggle keys. The opener passes the selection task's squads, spirit code and caster to the
 * new window and then suspends the task. Both key handlers share the targets of cast 0: toggling
 * records the first unit of a squad there and shows the outcome in the squad's mode, while
 * confirming collects the recorded units, turns them into their squads and executes the spirit on
 * those.
 */
#include "unitdev/lists/map_target_list_actions.h"

#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "data/windows/window_lists.h"
#include "map/spirit_window.h"
#include "map/spirits/map_list_cache.h"
#include "ui/providers/select_map_target.h"
#include "map/spirits/spirit_execution.h"
#include "map/spirits/spirit_target_draw.h"
#include "map/windows/map_window_input.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/task_manager.h"

namespace {

using rask::mt::TagDun;
constexpr const char* kSpiritTargetListLayout = "KZFK_List_TaishouUNIT";
using vela::mt::Coordinator;

// The spirit window the list works for: the nearest one among its ancestors.
bool HasSpiritWindowAbove(const KZT_UITask* task) {
    for (const KZT_UITask* each = task->parent; each != nullptr; each = each->parent) {
        if (dynamic_cast<const KZT_UIT_Com_Spirit*>(each) != nullptr) return true;
    }
    return false;
}

// The squad at the list cursor (in a unit list, the squad of the unit there) and its first unit; null when either is missing.
Coordinator* CursorSquadUnit(KZT_UIT_SF_ListWindow* window, TagDun*& squad) {
    squad = window->GetCurrentTag();
    return squad != nullptr ? squad->Unit() : nullptr;
}

}  // namespace

int SpiritTarget_OnOpenList(KZT_UIT_SelectMapTarget* task, void*, int32_t, int32_t, int32_t) {
    if (task == nullptr || task->parent == nullptr || task->preselected == nullptr) return 0;
    ListOpenParams params;
    params.layoutKey = kSpiritTargetListLayout;
    params.definitionIndex = -1;
    params.tags = task->squadList;  // the candidates as they stand now; the selection outlives the list
    params.listMode = 1;
    auto* list = dynamic_cast<KZT_UIT_SPTargetList*>(
        AsListWindow(OpenUITask(MapWindowManager(task), kSpiritTargetListTask, &params, &task->link)));
    // A failed open yields null from the casts and leaves before the suspend below, so the
    // selection task keeps running.
    if (list == nullptr) return 0;
    list->parent = task;
    list->spiritCode = static_cast<int32_t>(task->classWords[kSpiritCodeWord]);
    list->caster = task->preselected;
    list->keyHelpKey = "KHKW_SPIRIT_TARGET_UNIT";
    dialoginput::PlayCue(dialoginput::kCueDecide);
    task->SetStateFlags(kTaskSuspended);
    return 0;
}

int SpiritTargetList_OnConfirm(KZT_UIT_SF_ListWindow* window, void*) {
    if (window == nullptr) return 0;
    // Targets recorded earlier take precedence: the squad at the cursor is then not added.
    if (HasSelectedCastTargets(0)) {
        CoordinatorListMng units;
        CollectSelectedCastTargets(0, units);
        TagListMng squads;
        CollectTagsOfUnits(squads, &units);
        ExecuteSpiritOnTags(window, squads);
    } else if (HasSpiritWindowAbove(window)) {
        TagDun* squad = nullptr;
        Coordinator* unit = CursorSquadUnit(window, squad);
        // With nothing selected yet, the toggle is expected to select and return 1. A missing unit
        // or another result is refused before the squad's mode changes or the spirit runs.
        if (unit == nullptr || ToggleCastTarget(0, unit) != 1) {
            dialoginput::PlayCue(dialoginput::kCueRefuse);
            return 0;
        }
        rask::mt::SetTagMode(squad, 2);
        TagListMng one;
        one.Append(squad);
        ExecuteSpiritOnTags(window, one);
    }
    dialoginput::PlayCue(dialoginput::kCueDecide);
    return 0;
}

int SpiritTargetList_OnToggle(KZT_UIT_SF_ListWindow* window, void*) {
    if (window == nullptr || window->parent == nullptr) return 0;
    TagDun* squad = nullptr;
    Coordinator* unit = CursorSquadUnit(window, squad);
    if (unit == nullptr) return 0;
    // The squad's mode follows the result: 2 marks a target, 1 takes the mark away. Result 3
    // leaves the mode as it was, because the unit did not become a target.
    switch (ToggleCastTarget(0, unit)) {
    case 1:
        rask::mt::SetTagMode(squad, 2);
        break;
    case 2:
        rask::mt::SetTagMode(squad, 1);
        dialoginput::PlayCue(dialoginput::kCueDecide);
        break;
    case 3:
        dialoginput::PlayCue(dialoginput::kCueRefuse);
        break;
    default:
        break;
    }
    return 0;
}
