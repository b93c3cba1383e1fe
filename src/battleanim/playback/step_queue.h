// A step program: the list of step numbers that the world (and the scene) runs one after the other, each with an
// optional argument block carved from a small pool. The owner runs the step of the current entry every frame; a
// step moves the program on by advancing the current index, or leaves it to run again next frame.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>

inline constexpr uint32_t kStepQueueEntries = 60;
inline constexpr uint32_t kStepArgumentUnit = 8;
inline constexpr uint32_t kStepArgumentUnits = 40;  // 320 bytes
// What the current entry answers when the program has run past its last pushed step: no step function has this
// number, so the owner treats it as a frozen frame.
inline constexpr uint16_t kNoStep = 0xFFFF;

struct StepEntry {
    uint16_t step = kNoStep;
    uint8_t* argument = nullptr;  // none for a step pushed without argument
};

struct StepQueue {
    std::array<StepEntry, kStepQueueEntries> entries{};
    alignas(8) std::array<uint8_t, kStepArgumentUnit * kStepArgumentUnits> pool{};
    uint8_t count = 0;
    uint8_t unitsUsed = 0;
    uint8_t currentIndex = 0;

    void Reset() {
        count = 0;
        unitsUsed = 0;
        currentIndex = 0;
    }

    // Appends `step` with an argument block of `bytes` bytes (rounded up to whole 8-byte units, zeroed) and returns
    // the block; null when `bytes` is 0. A step that does not fit (60 entries, or 320 argument bytes, since the
    // last reset) is not appended and null is returned.
    uint8_t* Push(uint16_t step, uint32_t bytes) {
        const uint32_t units = (bytes + kStepArgumentUnit - 1) / kStepArgumentUnit;
        if (count >= kStepQueueEntries || units > kStepArgumentUnits - unitsUsed) return nullptr;
        uint8_t* block = nullptr;
        if (units != 0) {
            block = pool.data() + unitsUsed * kStepArgumentUnit;
            std::fill_n(block, units * kStepArgumentUnit, uint8_t{0});
            unitsUsed = static_cast<uint8_t>(unitsUsed + units);
        }
        entries[count] = StepEntry{step, block};
        ++count;
        return block;
    }

    // The entry the program stands on; kNoStep (and no argument) past the last pushed entry.
    StepEntry Current() const { return currentIndex < count ? entries[currentIndex] : StepEntry{}; }
    void Advance() {
        if (currentIndex < kStepQueueEntries) ++currentIndex;
    }
};
