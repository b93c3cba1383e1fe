/*
 * Keeps a fixed pool of frame countdowns: Allocate claims a slot, Start lets Tick lower it, State
 * reports when it reaches 0 and Free gives it back.
 */
#include "dialogue/engine/pseudo_timer.h"

namespace {

CPseudoTimer* g_pseudoTimer = nullptr;

}  // namespace

// A negative count gives an empty pool; cast directly to size_t it would become huge.
CPseudoTimer::CPseudoTimer(int32_t slotCount) : slots_(static_cast<std::size_t>(slotCount > 0 ? slotCount : 0)) {}

CPseudoTimer* CPseudoTimer::Instance() { return g_pseudoTimer; }

CPseudoTimer* CPseudoTimer::Create(int32_t slotCount) {
    if (g_pseudoTimer == nullptr) g_pseudoTimer = new CPseudoTimer(slotCount);
    return g_pseudoTimer;
}

void CPseudoTimer::DestroyInstance() {
    delete g_pseudoTimer;
    g_pseudoTimer = nullptr;
}

int32_t CPseudoTimer::Allocate(int32_t frames) {
    if (frames <= 0) return kNoSlot;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        // Only -1 means free; a slot that has counted down to 0 stays taken until Free or Clear.
        if (slots_[i].frames == -1) {
            slots_[i].frames = frames;
            slots_[i].running = 0;
            return static_cast<int32_t>(i);
        }
    }
    return kNoSlot;
}

bool CPseudoTimer::Start(int32_t slot) {
    if (!InRange(slot) || slots_[static_cast<std::size_t>(slot)].frames == -1) return false;
    slots_[static_cast<std::size_t>(slot)].running = 1;
    return true;
}

int32_t CPseudoTimer::State(int32_t slot) const {
    if (!InRange(slot)) return kOutOfRange;
    return slots_[static_cast<std::size_t>(slot)].frames == 0 ? kElapsed : kRunning;
}

void CPseudoTimer::Tick() {
    for (Slot& s : slots_) {
        // A started slot of 3 frames elapses after three ticks and stops at 0; one step further
        // would be -1 and mark it free.
        if (s.running != 0 && s.frames > 0) --s.frames;
    }
}

void CPseudoTimer::Free(int32_t slot) {
    if (!InRange(slot)) return;
    slots_[static_cast<std::size_t>(slot)] = Slot{};
}

void CPseudoTimer::Clear() {
    for (Slot& s : slots_) s = Slot{};
}
