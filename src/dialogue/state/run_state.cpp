/*
 * Keeps the reading modes as a small stack in a fixed array, and one auto-advance speed outside
 * any class. Push fills the first empty slot and Pop empties the top one, so the used slots stay
 * contiguous from slot 0. TopIndex, which Push, Pop, IsTop and IsEmpty build on, can therefore
 * find the top by content alone, without a stored depth.
 */
#include "dialogue/state/run_state.h"

#include <algorithm>

#include "data/heap_singleton.h"

namespace MtA {
namespace {

int32_t g_rememberedAutoSpeed = 0;

constexpr int32_t kEmptySlot = -1;

}  // namespace

RunState* RunState::Instance() { return HeapSingleton<RunState>::Get(); }

void RunState::DestroyInstance() { HeapSingleton<RunState>::Destroy(); }

void RunState::Reset() { slots_.fill(kEmptySlot); }

int RunState::TopIndex() const {
    for (int i = kSlotCount - 1; i >= 0; --i) {
        if (slots_[static_cast<std::size_t>(i)] != kEmptySlot) return i;
    }
    return -1;
}

bool RunState::Push(int32_t mode) {
    const int top = TopIndex();
    // With modes 4 and 64 in slots 0 and 1, top is 1: pushing 64 again is refused, while pushing 4
    // fills slot 2, since just the top is compared.
    if (top == kSlotCount - 1 || (top >= 0 && slots_[static_cast<std::size_t>(top)] == mode)) return false;
    slots_[static_cast<std::size_t>(top + 1)] = mode;
    return true;
}

bool RunState::Pop(int32_t mode) {
    const int top = TopIndex();
    if (top < 0 || slots_[static_cast<std::size_t>(top)] != mode) return false;
    slots_[static_cast<std::size_t>(top)] = kEmptySlot;
    return true;
}

bool RunState::IsTop(int32_t mode) const {
    const int top = TopIndex();
    return slots_[static_cast<std::size_t>(top >= 0 ? top : kSlotCount - 1)] == mode;
}

bool RunState::Contains(int32_t mode) const { return std::ranges::find(slots_, mode) != slots_.end(); }

bool RunState::IsEmpty() const { return TopIndex() < 0; }

KeyMediator* KeyMediator::Instance() { return HeapSingleton<KeyMediator>::Get(); }

void KeyMediator::DestroyInstance() { HeapSingleton<KeyMediator>::Destroy(); }

}  // namespace MtA

int32_t GetRememberedAutoSpeed() { return MtA::g_rememberedAutoSpeed; }
void SetRememberedAutoSpeed(int32_t speed) { MtA::g_rememberedAutoSpeed = speed; }
void ClearRememberedAutoSpeed() { MtA::g_rememberedAutoSpeed = 0; }
