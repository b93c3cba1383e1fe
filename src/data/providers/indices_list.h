// The characters whose names stand in the message window on screen, as the character dictionary opened from a
// message lists them: 32 slots {id, message command}, filled from the character name table in its order, and the
// position the dictionary opens at.
#pragma once
#include <array>
#include <cstdint>

template <class T>
class HeapSingleton;

namespace vela::mt {
struct ScriptCommandRecord;
}

namespace MtA::Ency {

class IndicesListOfRuntimeMake {
public:
    static constexpr int kSlotCount = 32;
    struct Slot {
        int32_t id = -1;
        const vela::mt::ScriptCommandRecord* command = nullptr;
    };

    // Created on first use: every slot empty, start position 0.
    static IndicesListOfRuntimeMake* Instance();
    // Deletes it; the next Instance makes a new one.
    static void DestroyInstance();
    virtual ~IndicesListOfRuntimeMake() = default;

    // Empties every slot, then fills them with the names of the character name table whose message command has a
    // speaker with an encyclopedia entry and shows the speaker's name -> whether a slot was filled.
    bool Rebuild();
    uint64_t GetStartPosition() const { return startPosition_; }
    void SetStartPosition(uint64_t value) { startPosition_ = value; }
    const Slot& GetSlot(int index) const { return slots_[static_cast<std::size_t>(index)]; }

private:
    friend class HeapSingleton<IndicesListOfRuntimeMake>;
    IndicesListOfRuntimeMake() = default;

    uint64_t startPosition_ = 0;
    std::array<Slot, kSlotCount> slots_{};
};

}  // namespace MtA::Ency

// An id accessor over the runtime list: 3 past the 32 slots; a slot whose command's speaker has a pilot id gives it,
// else a slot with an id gives that; an empty slot answers 2.
int32_t GetRuntimeListEntryId(int32_t index, int32_t* id);
// The filled slots.
int32_t CountRuntimeListEntries();
