#include "ui/task_factory.h"

#include "app/boot/memory.h"
#include "ui/ui_task.h"

#include <array>

namespace {

struct TaskClassEntry {
    UITaskConstructor construct = nullptr;
    std::size_t size = 0;
};

constexpr int kKindSlots = 64;

std::array<TaskClassEntry, kKindSlots>& KindTable() {
    static std::array<TaskClassEntry, kKindSlots> table{};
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
