// The message layer's pseudo-timer: a few frame counters that the script engine's timed waits allocate, start and
// poll; the facade ticks every running one once a frame.
#pragma once
#include <cstdint>
#include <vector>

class CPseudoTimer {
public:
    static constexpr int32_t kNoSlot = 0xFFFF;
    // States of State.
    static constexpr int32_t kElapsed = 1;
    static constexpr int32_t kRunning = 2;
    static constexpr int32_t kOutOfRange = 3;

    // Created by the facade with 10 slots; none until then.
    static CPseudoTimer* Instance();
    static CPseudoTimer* Create(int32_t slotCount);
    static void DestroyInstance();
    virtual ~CPseudoTimer() = default;

    // The first free slot gets the frames; kNoSlot for frames <= 0 or when every slot is in use.
    int32_t Allocate(int32_t frames);
    // Sets running; false for a slot out of range or free.
    bool Start(int32_t slot);
    // kElapsed when the slot's frames are 0, kRunning while frames remain (a free slot, -1, counts as remaining),
    // kOutOfRange for a slot out of range.
    int32_t State(int32_t slot) const;
    // Every running slot with frames above 0 loses one frame.
    void Tick();
    void Free(int32_t slot);
    void Clear();
    int32_t Count() const { return static_cast<int32_t>(slots_.size()); }

private:
    explicit CPseudoTimer(int32_t slotCount);
    struct Slot {
        int32_t frames = -1;
        uint8_t running = 0;
    };
    bool InRange(int32_t slot) const { return slot >= 0 && slot < Count(); }
    std::vector<Slot> slots_;
};
