// The per-unit think driver behind the AI facade, and the creation and deletion of every AI object around each
// unit's turn.
#pragma once
#include <cstdint>
#include <span>

namespace vela::mt {
class Coordinator;
}
struct WeaponRecord;

class CAi {
public:
    static constexpr int32_t kCreated = 0;
    static constexpr int32_t kThinking = 1;
    static constexpr int32_t kIdle = 2;

    // Null while none exists.
    static CAi* Instance();
    static void DestroyInstance();
    virtual ~CAi() = default;

    // Resets every AI object for the unit and checks that it has candidates; false (idle) when it cannot think.
    bool Think(vela::mt::Coordinator* unit, bool exempt);
    // One thinker step with the unit standing on its decided destination for the step's duration; the code.
    int32_t Step();

    int32_t state = kCreated;
    vela::mt::Coordinator* attackTarget = nullptr;
};

// The singleton, created on first use.
CAi* GetCAi();

// One AI object of the turn: how it is created (false when it could not be) and deleted, and whether its absence
// makes the creation of all fail.
struct AiObjectEntry {
    const char* name;
    bool (*create)();
    void (*destroy)();
    bool required;
};
// The objects in creation order.
std::span<const AiObjectEntry> AiObjects();
// Creates the entries in order; false at the first required one that fails (later ones are not created).
bool AiCreateFrom(std::span<const AiObjectEntry> entries);
bool AiCreateAll();
// AiBeginPhase over these objects: false for a negative value; else the creation's result becomes the ready flag.
bool AiBeginPhaseFrom(int32_t side, std::span<const AiObjectEntry> entries);
// Deletes every AI object of the turn (any may be gone already).
void AiDestroyAll();
// The result of the last AiCreateAll made by AiBeginPhase.
bool IsAiReady();

// The weapon with which the current unit should attack the target; null when the selector finds none.
const WeaponRecord* ChooseWeaponAgainst(vela::mt::Coordinator* target);
