// The message layer's process-wide choices: whose persons talk (map-event or story-demo persons, with the matching
// auto-advance indicator placement) and the fast-forward byte of the current frame; and the placed positions of
// the keywords of the current line.
#pragma once
#include "dialogue/state/auto_run.h"

#include <cstdint>
#include <optional>

template <class T>
class HeapSingleton;

namespace vela::mt {
class Person;
}

namespace MtA {

// Modes of SetMode: story-demo persons; any other value selects the map-event persons.
inline constexpr int32_t kPersonModeSDemo = 1;
inline constexpr int32_t kPersonModeMapEv = 2;

class GlobalStuff {
public:
    static GlobalStuff* Instance();
    static void DestroyInstance();
    virtual ~GlobalStuff() = default;

    // Stores the mode and selects the persons and the indicator placement: mode 1 the story-demo persons and
    // placement B, any other mode the map-event persons and placement A.
    void SetMode(int32_t mode);
    int32_t GetMode() const { return mode_; }
    // The person of place n, or none; none before a mode was set.
    vela::mt::Person* GetOrCreatePerson(int32_t n) const;
    vela::mt::Person* GetPerson(int32_t n) const;
    // None before a mode was set.
    std::optional<AutoRunIndicatorPlacement> GetIndicatorPlacement() const;

    void SetFastForward(uint8_t on) { fastForward_ = on; }
    uint8_t GetFastForward() const { return fastForward_; }

private:
    friend class HeapSingleton<GlobalStuff>;
    GlobalStuff() = default;
    using PersonOp = vela::mt::Person* (*)(int32_t);
    using PlacementOp = AutoRunIndicatorPlacement (*)();
    int32_t mode_ = kPersonModeSDemo;
    PersonOp getOrCreatePerson_ = nullptr;
    PersonOp getPerson_ = nullptr;
    PlacementOp placement_ = nullptr;
    uint8_t fastForward_ = 0;
};

}  // namespace MtA

// out := 0; false for a slot outside 0 to 29. Otherwise, when the keyword executor has placed the slot's keyword
// (its state is not 1), out := the placed x and true.
bool GetKeywordSlotPosition(int32_t slot, float& out);
