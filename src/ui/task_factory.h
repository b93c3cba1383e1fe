// The UI task factory: windows name a kind number and the factory builds the task of that kind's class. The kind
// table (kinds 2 to 59) is the vocabulary every window opens every other one by; each class registers its
// constructor for its kind when it lands, and a kind without one gives null.
#pragma once
#include <cstddef>
#include <new>

class KZT_UITask;

using UITaskConstructor = KZT_UITask* (*)();

// A new task of that kind, entered in the allocation registry; null for a kind outside the table, a kind without a
// class or no memory. The free cursor (kind 2) comes back already opened once (no parameters, no link); every other
// task has no manager, no parent, skip byte 1 and auto-delete byte 0.
KZT_UITask* CreateUITask(int kind);
// Sets (or with null clears) the class of a kind of the table; any other kind is ignored. `size` is the object's
// size, entered with it in the allocation registry.
void RegisterUITaskKind(int kind, UITaskConstructor constructor, std::size_t size);
// Sets the class the framework gives a kind of the table, and the kind's class in use unless a component registered
// its own; any other kind is ignored.
// The top of the house registers the framework's classes at start-up (RegisterUITaskClasses,
// app/flow/ui_task_classes.h): until then every kind gives null.
void RegisterFrameworkUITaskKind(int kind, UITaskConstructor constructor, std::size_t size);
// Gives a kind of the table back the class the framework gives it (none for the kinds whose component registers
// its own); any other kind is ignored.
void ResetUITaskKind(int kind);
// Whether the kind is in the table (2..59 less 26, 39, 42 and 46).
bool IsUITaskKind(int kind);

template <typename TaskClass>
KZT_UITask* ConstructUITask() {
    return new (std::nothrow) TaskClass();
}

template <typename TaskClass>
void RegisterUITaskClass(int kind) {
    RegisterUITaskKind(kind, ConstructUITask<TaskClass>, sizeof(TaskClass));
}

template <typename TaskClass>
void RegisterFrameworkUITaskClass(int kind) {
    RegisterFrameworkUITaskKind(kind, ConstructUITask<TaskClass>, sizeof(TaskClass));
}
