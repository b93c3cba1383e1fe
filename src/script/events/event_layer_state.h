// The event layer's per-game objects and marks, which the soft reset releases and clears: 32 object tables of 32
// objects each, the event start flag, the cached query pointer, the eight continuation slots of the game-control
// script commands and the one presentation object.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

struct ScriptContinuation;

inline constexpr int kScriptObjectTableCount = 32;
inline constexpr int kScriptObjectsPerTable = 32;
inline constexpr int kGameControlContinuationCount = 8;

// An object of the event layer's tables, or its presentation object; deleted through this base.
class ScriptObject {
public:
    virtual ~ScriptObject() = default;
};

// A game-control command's pending continuation and the value it waits with.
struct GameControlContinuation {
    const ScriptContinuation* continuation = nullptr;
    int32_t value = 0;
};

struct EventLayerState {
    std::array<std::array<std::unique_ptr<ScriptObject>, kScriptObjectsPerTable>, kScriptObjectTableCount>
        objectTables;
    uint8_t eventStarted = 0;
    // What the query points at belongs to the commands that cache it; the layer only forgets it.
    const void* queryPointer = nullptr;
    std::array<GameControlContinuation, kGameControlContinuationCount> gameControl{};
    std::unique_ptr<ScriptObject> presentationObject;
};

EventLayerState& GetEventLayerState();

// Deletes every object of the 32 tables.
void ReleaseScriptObjectPools();
// Clears the event start flag.
void ResetEventStartState();
// Forgets the cached query pointer.
void ClearEventQueryPointer();
// Clears the eight continuation slots (pointer and value).
void ResetGameControlContinuations();
// Deletes the presentation object and clears its pointer.
void ReleaseEventLayerObject();

// Empty hooks of the event layer's reset and tick and of the add-on reset (the first answers 0).
int EventLayerResetStub();
void EventTickStub();
void AddOnResetStub();
