// What the map shows for one squad when a command acts on it outside battle: the squad and one record per command
// applied to it (the effect to play, the caption and, for commands that restore HP or EN, the gauge values). Builders
// make an array of squads, fill each squad's records and hand the array to the tag-animation wait, which plays them
// as map plates (map_plates.h). Both kinds of array are entered in the allocation registry while they live.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <utility>

#include "base/memory.h"

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}
struct PilotObject;

// A block of `count` elements, 16-byte aligned and registered while it lives; elements are destroyed in order before
// the block is unregistered and freed. An empty array still holds its (empty) block.
template <typename T>
class RegisteredArray {
public:
    RegisteredArray() = default;
    RegisteredArray(const RegisteredArray&) = delete;
    RegisteredArray& operator=(const RegisteredArray&) = delete;
    RegisteredArray(RegisteredArray&& other) noexcept
        : block_(std::exchange(other.block_, nullptr)), count_(std::exchange(other.count_, 0)) {}
    RegisteredArray& operator=(RegisteredArray&& other) noexcept {
        if (this != &other) {
            Release();
            block_ = std::exchange(other.block_, nullptr);
            count_ = std::exchange(other.count_, 0);
        }
        return *this;
    }
    ~RegisteredArray() { Release(); }

    // Releases the current array and makes n default-constructed elements; false (and no array) when the heap gives
    // nothing or n is negative.
    bool Allocate(int32_t n) {
        Release();
        if (n < 0) return false;
        const std::size_t bytes = sizeof(T) * static_cast<std::size_t>(n);
        void* block = AlignedAlloc16(bytes == 0 ? 1 : bytes);
        if (block == nullptr) return false;
        T* elements = static_cast<T*>(block);
        for (int32_t i = 0; i < n; ++i) new (elements + i) T();
        block_ = elements;
        count_ = n;
        RegisterAllocation(block, bytes);
        return true;
    }
    void Release() {
        if (block_ == nullptr) return;
        for (int32_t i = 0; i < count_; ++i) block_[i].~T();
        UnregisterAllocation(block_);
        AlignedFree(block_);
        block_ = nullptr;
        count_ = 0;
    }

    bool HasBlock() const { return block_ != nullptr; }
    int32_t size() const { return count_; }
    T* data() const { return block_; }
    T& operator[](int32_t i) const { return block_[i]; }
    std::span<T> Items() const { return {block_, static_cast<std::size_t>(count_)}; }

private:
    T* block_ = nullptr;
    int32_t count_ = 0;
};

struct OneTagAnimation {
    int32_t kind = 0;        // the builder's own value (0 for spirit commands); the plates do not read it
    int32_t effectMode = 0;  // the mode the effect is started with
    int32_t effectId = 0;
    const char* name = nullptr;  // the caption
    uint8_t executed = 0;        // the command took effect: the plate plays the effect only then
    uint8_t gauge = 0;           // HP and EN gauges follow the effect
    int32_t hpBefore = 0, hpAfter = 0, hpMax = 0;
    int32_t enBefore = 0, enAfter = 0, enMax = 0;
    char extraText[10] = {};  // the first ten characters of a builder's text; the plates do not read it
    // Spirit commands only: the command, who cast it and on whom.
    int64_t spiritCode = 0;
    rask::mt::TagDun* casterSquad = nullptr;
    vela::mt::Coordinator* caster = nullptr;
    PilotObject* pilot = nullptr;
    rask::mt::TagDun* targetSquad = nullptr;
    vela::mt::Coordinator* targetUnit = nullptr;
};

struct TagMapAnimation {
    TagMapAnimation() = default;
    // A squad with n cleared records at once (event scripts).
    TagMapAnimation(rask::mt::TagDun* squadOf, int32_t n) : squad(squadOf) { records.Allocate(n); }

    // Releases the current records and makes n cleared ones; false (no records, count 0) when that fails.
    bool AllocRecords(int32_t n) { return records.Allocate(n); }

    rask::mt::TagDun* squad = nullptr;
    RegisteredArray<OneTagAnimation> records;
};

using TagMapAnimationArray = RegisteredArray<TagMapAnimation>;
