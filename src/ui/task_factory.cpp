#include "ui/task_factory.h"

#include "app/boot/memory.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/disp_dialog.h"
#include "ui/dialogs/list_dialogs.h"
#include "ui/exec_tasks.h"
#include "ui/menus/command_menu.h"
#include "ui/menus/key_binding.h"
#include "ui/ui_task.h"

#include <array>

namespace {

struct TaskClassEntry {
    UITaskConstructor construct = nullptr;
    std::size_t size = 0;
};

constexpr int kKindSlots = 64;

template <typename TaskClass>
constexpr TaskClassEntry EntryOf() {
    return {[]() -> KZT_UITask* { return new (std::nothrow) TaskClass(); }, sizeof(TaskClass)};
}

// The framework's own classes; the windows of the other components register theirs when they land.
std::array<TaskClassEntry, kKindSlots> BuildKindTable() {
    std::array<TaskClassEntry, kKindSlots> table{};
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
    // Command menus and key bindings.
    table[kCommandMenuTask] = EntryOf<KZT_CommandMenuMng>();
    table[kKeyBindingTask] = EntryOf<KZT_UIT_KeyBinding>();
    table[kKeybindManagerTask] = EntryOf<KZT_UIT_KeybindManager>();
    return table;
}

std::array<TaskClassEntry, kKindSlots>& KindTable() {
    static std::array<TaskClassEntry, kKindSlots> table = BuildKindTable();
    return table;
}

}  // namespace

void RegisterUITaskKind(int kind, UITaskConstructor constructor, std::size_t size) {
    if (kind < 0 || kind >= kKindSlots) return;
    KindTable()[static_cast<std::size_t>(kind)] = {constructor, constructor != nullptr ? size : 0};
}

KZT_UITask* CreateUITask(int kind) {
    if (kind < 0 || kind >= kKindSlots) return nullptr;
    const TaskClassEntry& entry = KindTable()[static_cast<std::size_t>(kind)];
    if (entry.construct == nullptr) return nullptr;
    KZT_UITask* task = entry.construct();
    if (task != nullptr) RegisterAllocation(task, entry.size);
    return task;
}
