/*
 * Pairs task-kind constants with the window classes built for them, so that code asking for a task
 * needs only its kind. RegisterUITaskClasses is one straight run of calls: most hand a class, as
 * template argument, and its kind to RegisterFrameworkUITaskClass, and the rest call register
 * functions that other modules supply. No call here takes a result from an earlier one, and no
 * return value is looked at. The long include list is needed because the classes are named as
 * types here, so a new window needs both its header and its line.
 */
#include "app/flow/ui_task_classes.h"

#include "ui/providers/battle_prepare_window.h"
#include "battle/prep/battle_select_windows.h"
#include "ui/providers/select_map_target.h"
#include "map/spirit_window.h"
#include "map/spirits/spirit_others_confirm.h"
#include "map/targets/ex_action_list.h"
#include "map/windows/element_change_window.h"
#include "map/windows/free_cursor.h"
#include "map/windows/map_anim_waits.h"
#include "map/windows/transform_window.h"
#include "ui/providers/unit_move_task.h"
#include "map/windows/unit_pilot_select.h"
#include "map/windows/use_parts_window.h"
#include "music/screens/bgm_select_window.h"
#include "ui/ability_window.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/disp_dialog.h"
#include "ui/dialogs/list_dialogs.h"
#include "ui/dialogs/tac_situation.h"
#include "ui/exec_tasks.h"
#include "ui/menus/command_menu.h"
#include "ui/menus/key_binding.h"
#include "ui/task_factory.h"
#include "ui/task_manager.h"
#include "ui/providers/list_window.h"
#include "unitdev/lists/select_target_lists.h"
#include "unitdev/lists/team_list.h"
#include "unitdev/records/lecture_plate.h"
#include "ui/providers/shape_change_dialogs.h"
#include "unitdev/records/tactics_dialog.h"
#include "unitdev/search/search_result_list.h"

// The framework's own classes; the windows of the other components register theirs when they land.
void RegisterUITaskClasses() {
    // The template argument picks the class and the function argument picks the kind it answers
    // to. The two are written side by side by hand, so change them together: a class moved to
    // another kind changes what every user of that kind gets.
    RegisterFrameworkUITaskClass<KZT_UIT_AbilityWindow>(kAbilityWindowTask);
    RegisterFrameworkUITaskClass<KZT_UIT_WaitExec>(kWaitExecTask);
    RegisterFrameworkUITaskClass<KZT_UIT_WatchExec>(kWatchExecTask);
    RegisterFrameworkUITaskClass<KZT_UIT_ExFuncExec>(kExFuncExecTask);
    RegisterFrameworkUITaskClass<KZT_UIT_SerialExec>(kSerialExecTask);
    // Dialogs.
    RegisterFrameworkUITaskClass<KZT_UIT_DispDialog>(kDispDialogTask);
    RegisterFrameworkUITaskClass<KZT_UIT_OkButton>(kOkButtonTask);
    RegisterFrameworkUITaskClass<KZT_UIT_ConfirmDialog>(kConfirmDialogTask);
    RegisterFrameworkUITaskClass<KZT_UIT_ReportDialog>(kReportDialogTask);
    RegisterFrameworkUITaskClass<KZT_UIT_SelectDialog_1LineItem>(kSelectDialog1LineTask);
    RegisterFrameworkUITaskClass<KZT_UIT_ListDialog>(kListDialogTask);
    // Separate from KZT_UIT_UnitPilotSelect in the map group below, which has its own kind and its
    // own list registration.
    RegisterFrameworkUITaskClass<KZT_UIT_UnitSelect>(kUnitSelectTask);
    RegisterFrameworkUITaskClass<KZT_UIT_TacSituation>(kTacSituationTask);
    // The map's spirit command window, its others confirmation and the unit search's result list (its casters list).
    RegisterFrameworkUITaskClass<KZT_UIT_Com_Spirit>(kSpiritWindowTask);
    RegisterFrameworkUITaskClass<KZT_UIT_Com_Spirit_OthersConfirm>(kSpiritOthersConfirmTask);
    RegisterFrameworkUITaskClass<KZT_UIT_SearchResultList>(kSearchResultListTask);
    // The map phase's windows.
    RegisterFrameworkUITaskClass<KZT_UIT_FreeCursor>(kFreeCursorTask);
    RegisterFrameworkUITaskClass<KZT_UIT_UnitMove>(kUnitMoveTask);
    RegisterFrameworkUITaskClass<KZT_UIT_MiniInfoWindow>(kMiniInfoTask);
    RegisterFrameworkUITaskClass<KZT_UIT_AnimExec_EndWait>(kAnimEndWaitTask);
    RegisterFrameworkUITaskClass<KZT_UIT_TagAnimationWait>(kTagAnimationWaitTask);
    RegisterFrameworkUITaskClass<KZT_UIT_UnitPilotSelect>(kUnitPilotSelectTask);
    // Plain function call instead of a class and kind pair: the lists that go with the unit and
    // pilot selection are registered by their own module. Keep it when the window line above is
    // moved or copied, since that line covers only the window class.
    RegisterUnitPilotSelectLists();
    // Stands alone: no window class is registered beside it in this function, unlike the list
    // calls around it, which each follow their window's line.
    RegisterExActionLists();
    RegisterFrameworkUITaskClass<KZT_UIT_Cmd_ElementChange>(kElementChangeTask);
    RegisterElementChangeLists();
    RegisterFrameworkUITaskClass<KZT_UIT_Cmd_UseParts>(kUsePartsTask);
    RegisterUsePartsLists();
    RegisterFrameworkUITaskClass<KZT_UIT_Cmd_TransForm>(kTransformTask);
    RegisterTransformLists();
    // Map targets and map tags are two classes under two kinds, so a change to one of these lines
    // leaves the other selection as it was.
    RegisterFrameworkUITaskClass<KZT_UIT_SelectMapTarget>(kSelectMapTargetTask);
    RegisterFrameworkUITaskClass<KZT_UIT_SelectMapTag>(kSelectMapTagTask);
    RegisterFrameworkUITaskClass<KZT_UIT_BattlePrepare>(kBattlePrepareTask);
    RegisterFrameworkUITaskClass<KZT_UIT_BattleWeaponSelect>(kBattleWeaponSelectTask);
    RegisterFrameworkUITaskClass<KZT_UIT_BattleFormationSelect>(kFormationSelectTask);
    RegisterFrameworkUITaskClass<KZT_UIT_AssistSelect>(kAssistSelectTask);
    RegisterFrameworkUITaskClass<KZT_UIT_BP_ActionMenu>(kActionMenuTask);
    // A different kind from kListDialogTask in the dialog group: the two list classes are
    // registered independently and do not stand in for each other.
    RegisterFrameworkUITaskClass<KZT_UIT_SF_ListWindow>(kListWindowTask);
    RegisterFrameworkUITaskClass<KZT_UIT_TeamList>(kTeamListTask);
    RegisterFrameworkUITaskClass<KZT_UIT_SPTargetList>(kSpiritTargetListTask);
    RegisterFrameworkUITaskClass<KZT_UIT_SelectTargetList_Tag>(kSelectTargetListTagTask);
    RegisterFrameworkUITaskClass<KZT_UIT_SelectTargetList_Unit>(kSelectTargetListUnitTask);
    // Command menus and key bindings.
    RegisterFrameworkUITaskClass<KZT_CommandMenuMng>(kCommandMenuTask);
    RegisterFrameworkUITaskClass<KZT_UIT_KeyBinding>(kKeyBindingTask);
    RegisterFrameworkUITaskClass<KZT_UIT_KeybindManager>(kKeybindManagerTask);
    // The BGM settings windows.
    RegisterFrameworkUITaskClass<KZT_UIT_BGMSelectWindow>(kBgmSelectWindowKind);
    // The window line above covers only the window class; its list comes from this separate call.
    RegisterBgmSelectList();
    // The last three calls name neither class nor kind here. What they register is decided in
    // their own modules, so look there when tracing one of those kinds.
    RegisterTacticsDialog();
    RegisterRobotSelectLists();
    RegisterLectureDialogs();
}
