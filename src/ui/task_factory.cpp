#include "ui/task_factory.h"

#include "base/memory.h"
#include "ui/task_manager.h"
#include "ui/ui_task.h"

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

// The table as the framework fills it (the top of the house registers its classes at start-up), and the one in use,
// which the components' registrations change.
std::array<TaskClassEntry, kKindSlots>& FrameworkClassTable() {
    static std::array<TaskClassEntry, kKindSlots> table{};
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

void RegisterFrameworkUITaskKind(int kind, UITaskConstructor constructor, std::size_t size) {
    if (!IsUITaskKind(kind)) return;
    const TaskClassEntry entry{constructor, constructor != nullptr ? size : 0};
    TaskClassEntry& framework = FrameworkClassTable()[static_cast<std::size_t>(kind)];
    TaskClassEntry& inUse = ClassTable()[static_cast<std::size_t>(kind)];
    // A class a component registered for the kind stays in use.
    if (inUse.construct == framework.construct) inUse = entry;
    framework = entry;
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
