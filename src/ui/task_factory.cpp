#include "ui/task_factory.h"

#include "base/memory.h"
#include "ui/ability_window.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/disp_dialog.h"
#include "ui/dialogs/list_dialogs.h"
#include "ui/dialogs/tac_situation.h"
#include "battle/battle_prepare_window.h"
#include "battle/battle_select_windows.h"
#include "map/select_map_target.h"
#include "map/spirit_window.h"
#include "map/spirits/spirit_others_confirm.h"
#include "map/windows/free_cursor.h"
#include "map/windows/map_anim_waits.h"
#include "map/windows/unit_move_task.h"
#include "map/windows/unit_pilot_select.h"
#include "map/windows/element_change_window.h"
#include "map/windows/transform_window.h"
#include "map/windows/use_parts_window.h"
#include "map/targets/ex_action_list.h"
#include "music/bgm_select_window.h"
#include "ui/exec_tasks.h"
#include "ui/menus/command_menu.h"
#include "ui/menus/key_binding.h"
#include "ui/ui_task.h"
#include "unitdev/lists/list_window.h"
#include "unitdev/lists/select_target_lists.h"
#include "unitdev/search/search_result_list.h"
#include "unitdev/records/lecture_plate.h"
#include "unitdev/records/shape_change_dialogs.h"
#include "unitdev/records/tactics_dialog.h"
#include "unitdev/lists/team_list.h"

#include <array>
#include <cstdint>

namespace {

// A kind and the class it builds (by name: most classes live with the components that register them).
struct UITaskKindRow {
    int32_t kind;
    const char* className;
};

// Every kind a window can name, with the class it builds. Kinds 0, 1, 26, 39, 42, 46 and 60 on are none.
constexpr std::array<UITaskKindRow, 54> kUITaskKinds = {{
    {2, "KZT_UIT_FreeCursor"},
    {3, "KZT_CommandMenuMng"},
    {4, "KZT_UIT_UnitMove"},
    {5, "KZT_UIT_DispDialog"},
    {6, "KZT_UIT_SF_ListWindow"},
    {7, "KZT_UIT_TeamList"},
    {8, "KZT_UIT_AbilityWindow"},
    {9, "TQ_UIT_QuickSave"},
    {10, "KZT_UIT_BattleWeaponSelect"},
    {11, "KZT_UIT_BattleFormationSelect"},
    {12, "KZT_UIT_SelectMapTarget"},
    {13, "KZT_UIT_SelectMapTag"},
    {14, "KZT_UIT_BattlePrepare"},
    {15, "KZT_UIT_AssistSelect"},
    {16, "KZT_UIT_BP_ActionMenu"},
    {17, "KZT_UIT_TacSituation"},
    {18, "KZT_UIT_MiniInfoWindow"},
    {19, "KZT_UIT_Cmd_TransForm"},
    {20, "KZT_UIT_Cmd_ElementChange"},
    {21, "KZT_UIT_Cmd_UseParts"},
    {22, "KZT_UIT_ListDialog"},
    {23, "KZT_UIT_Com_Spirit"},
    {24, "KZT_UIT_Com_Spirit_OthersConfirm"},
    {25, "KZT_UIT_SPTargetList"},
    {27, "KZT_UIT_SearchMain"},
    {28, "KZT_UIT_SearchResultList"},
    {29, "KZT_UIT_AnimExec_EndWait"},
    {30, "KZT_UIT_SystemWindow_Map"},
    {31, "KZT_UIT_SystemWindow_IM"},
    {32, "KZT_UIT_BGMTargetList"},
    {33, "KZT_UIT_BGMSelectWindow"},
    {34, "KZT_UIT_SystemWindow_Quick"},
    {35, "KZT_UIT_WaitExec"},
    {36, "KZT_UIT_WatchExec"},
    {37, "KZT_UIT_ExFuncExec"},
    {38, "KZT_UIT_Collect"},
    {40, "KZT_UIT_ConfirmDialog"},
    {41, "KZT_UIT_ReportDialog"},
    {43, "KZT_UIT_UnitSelect"},
    {44, "KZT_UIT_TagAnimationWait"},
    {45, "KZT_UIT_SystemWindow_ScreenSize"},
    {47, "KZT_UIT_UnitPilotSelect"},
    {48, "KZT_UIT_SerialExec"},
    {49, "KZT_UIT_SelectTargetList_Tag"},
    {50, "KZT_UIT_SelectTargetList_Unit"},
    {51, "KZT_UIT_CustomBGMSelect"},
    {52, "KZT_UIT_ReplacePresetBGM"},
    {53, "KZT_UIT_RobotBGMSelect"},
    {54, "KZT_UIT_BranchPanel"},
    {55, "KZT_UIT_MusicOptionDialog"},
    {56, "KZT_UIT_SelectDialog_1LineItem"},
    {57, "KZT_UIT_OkButton"},
    {58, "KZT_UIT_KeyBinding"},
    {59, "KZT_UIT_KeybindManager"},
}};

constexpr int kKindSlots = 60;

const UITaskKindRow* FindKindRow(int kind) {
    for (const UITaskKindRow& row : kUITaskKinds) {
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

struct TaskClassEntry {
    UITaskConstructor construct = nullptr;
    std::size_t size = 0;
};

template <typename TaskClass>
constexpr TaskClassEntry EntryOf() {
    return {[]() -> KZT_UITask* { return new (std::nothrow) TaskClass(); }, sizeof(TaskClass)};
}

// The framework's own classes; the windows of the other components register theirs when they land.
std::array<TaskClassEntry, kKindSlots> BuildClassTable() {
    std::array<TaskClassEntry, kKindSlots> table{};
    table[kAbilityWindowTask] = EntryOf<KZT_UIT_AbilityWindow>();
    table[kWaitExecTask] = EntryOf<KZT_UIT_WaitExec>();
    table[kWatchExecTask] = EntryOf<KZT_UIT_WatchExec>();
    table[kExFuncExecTask] = EntryOf<KZT_UIT_ExFuncExec>();
    table[kSerialExecTask] = EntryOf<KZT_UIT_SerialExec>();
    // Dialogs.
    table[kDispDialogTask] = EntryOf<KZT_UIT_DispDialog>();
    table[kOkButtonTask] = EntryOf<KZT_UIT_OkButton>();
    table[kConfirmDialogTask] = EntryOf<KZT_UIT_ConfirmDialog>();
    table[kReportDialogTask] = EntryOf<KZT_UIT_ReportDialog>();
    table[kSelectDialog1LineTask] = EntryOf<KZT_UIT_SelectDialog_1LineItem>();
    table[kListDialogTask] = EntryOf<KZT_UIT_ListDialog>();
    table[kUnitSelectTask] = EntryOf<KZT_UIT_UnitSelect>();
    table[kTacSituationTask] = EntryOf<KZT_UIT_TacSituation>();
    // The map's spirit command window, its others confirmation and the unit search's result list (its casters list).
    table[kSpiritWindowTask] = EntryOf<KZT_UIT_Com_Spirit>();
    table[kSpiritOthersConfirmTask] = EntryOf<KZT_UIT_Com_Spirit_OthersConfirm>();
    table[kSearchResultListTask] = EntryOf<KZT_UIT_SearchResultList>();
    // The map phase's windows.
    table[kFreeCursorTask] = EntryOf<KZT_UIT_FreeCursor>();
    table[kUnitMoveTask] = EntryOf<KZT_UIT_UnitMove>();
    table[kMiniInfoTask] = EntryOf<KZT_UIT_MiniInfoWindow>();
    table[kAnimEndWaitTask] = EntryOf<KZT_UIT_AnimExec_EndWait>();
    table[kTagAnimationWaitTask] = EntryOf<KZT_UIT_TagAnimationWait>();
    table[kUnitPilotSelectTask] = EntryOf<KZT_UIT_UnitPilotSelect>();
    RegisterUnitPilotSelectLists();
    RegisterExActionLists();
    table[kElementChangeTask] = EntryOf<KZT_UIT_Cmd_ElementChange>();
    RegisterElementChangeLists();
    table[kUsePartsTask] = EntryOf<KZT_UIT_Cmd_UseParts>();
    RegisterUsePartsLists();
    table[kTransformTask] = EntryOf<KZT_UIT_Cmd_TransForm>();
    RegisterTransformLists();
    table[kSelectMapTargetTask] = EntryOf<KZT_UIT_SelectMapTarget>();
    table[kSelectMapTagTask] = EntryOf<KZT_UIT_SelectMapTag>();
    table[kBattlePrepareTask] = EntryOf<KZT_UIT_BattlePrepare>();
    table[kBattleWeaponSelectTask] = EntryOf<KZT_UIT_BattleWeaponSelect>();
    table[kFormationSelectTask] = EntryOf<KZT_UIT_BattleFormationSelect>();
    table[kAssistSelectTask] = EntryOf<KZT_UIT_AssistSelect>();
    table[kActionMenuTask] = EntryOf<KZT_UIT_BP_ActionMenu>();
    table[kListWindowTask] = EntryOf<KZT_UIT_SF_ListWindow>();
    table[kTeamListTask] = EntryOf<KZT_UIT_TeamList>();
    table[kSpiritTargetListTask] = EntryOf<KZT_UIT_SPTargetList>();
    table[kSelectTargetListTagTask] = EntryOf<KZT_UIT_SelectTargetList_Tag>();
    table[kSelectTargetListUnitTask] = EntryOf<KZT_UIT_SelectTargetList_Unit>();
    // Command menus and key bindings.
    table[kCommandMenuTask] = EntryOf<KZT_CommandMenuMng>();
    table[kKeyBindingTask] = EntryOf<KZT_UIT_KeyBinding>();
    table[kKeybindManagerTask] = EntryOf<KZT_UIT_KeybindManager>();
    // The BGM settings windows.
    table[kBgmSelectWindowKind] = EntryOf<KZT_UIT_BGMSelectWindow>();
    RegisterBgmSelectList();
    RegisterTacticsDialog();
    RegisterRobotSelectLists();
    RegisterLectureDialogs();
    return table;
}

// The table as the framework fills it, and the one in use, which the components' registrations change.
const std::array<TaskClassEntry, kKindSlots>& FrameworkClassTable() {
    static const std::array<TaskClassEntry, kKindSlots> table = BuildClassTable();
    return table;
}

std::array<TaskClassEntry, kKindSlots>& ClassTable() {
    static std::array<TaskClassEntry, kKindSlots> table = FrameworkClassTable();
    return table;
}

}  // namespace

bool IsUITaskKind(int kind) { return FindKindRow(kind) != nullptr; }

void RegisterUITaskKind(int kind, UITaskConstructor constructor, std::size_t size) {
    if (!IsUITaskKind(kind)) return;
    ClassTable()[static_cast<std::size_t>(kind)] = {constructor, constructor != nullptr ? size : 0};
}

void ResetUITaskKind(int kind) {
    if (!IsUITaskKind(kind)) return;
    ClassTable()[static_cast<std::size_t>(kind)] = FrameworkClassTable()[static_cast<std::size_t>(kind)];
}

KZT_UITask* CreateUITask(int kind) {
    if (!IsUITaskKind(kind)) return nullptr;
    const TaskClassEntry& entry = ClassTable()[static_cast<std::size_t>(kind)];
    if (entry.construct == nullptr) return nullptr;
    KZT_UITask* task = entry.construct();
    if (task == nullptr) return nullptr;
    RegisterAllocation(task, entry.size);
    // The free cursor is opened here once more than any other task; its Open tolerates the second call.
    if (kind == kFreeCursorTask) task->Open(nullptr, nullptr);
    return task;
}
