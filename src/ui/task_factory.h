// The UI task factory: windows name a kind number and the factory builds the task of that kind's class. Each class
// registers its constructor for its kind; a kind without one gives null.
#pragma once
#include <cstddef>
#include <new>

class KZT_UITask;

using UITaskConstructor = KZT_UITask* (*)();

// A new task of that kind, entered in the allocation registry; null for a kind without a class or no memory.
KZT_UITask* CreateUITask(int kind);
// Sets (or with null clears) the class of a kind; kinds outside 0..63 are ignored. `size` is the object's size,
// entered with it in the allocation registry.
void RegisterUITaskKind(int kind, UITaskConstructor constructor, std::size_t size);

template <typename TaskClass>
void RegisterUITaskClass(int kind) {
    RegisterUITaskKind(kind, []() -> KZT_UITask* { return new (std::nothrow) TaskClass(); }, sizeof(TaskClass));
}
