// Test controls of the AI facade stand-in: what each AI service answers and what it was asked.
#pragma once
#include "ai/ai_facade.h"

#include <vector>

namespace standin {

struct AiFacadeState {
    // Source data (present when hasSourceData).
    bool hasSourceData = false;
    int32_t sourceUnitIndex = -1;
    int32_t sourceSideCode = 0;
    int32_t responseValue = 0;
    bool thinkDataLoads = true;
    std::vector<int32_t> loadedThinkIds;

    vela::mt::Coordinator* secondUnit = nullptr;
    bool targetsValid = true;
    bool usableWeapons[kAiWeaponSlotCount] = {};
    vela::mt::Coordinator* currentUnit = nullptr;
    bool destinationSet = false;
    int32_t destinationX = 0;
    int32_t destinationY = 0;
    int32_t mapWidth = 32;
    int32_t mapHeight = 32;
    bool weaponsAllowed = true;
    std::vector<int32_t> acceptedWeaponIds;
    std::vector<const WeaponRecord*> attackableWeapons;

    // Thinking.
    bool phaseBegins = true;
    std::vector<int32_t> begunSides;
    int32_t thinkCalls = 0;
    bool lastFollowUp = false;
    uint32_t stepFlags = 2;
    int32_t endPhaseCalls = 0;
    bool hasResult = false;
    AiResultHolder result;
    int32_t weaponClass = 0;
    uint8_t direction = 255;
    int32_t moveFollowUps = 0;

    // Responses.
    bool hasResponse = false;
    int32_t responseKind = 0;
    const WeaponRecord* responseWeapon = nullptr;
    vela::mt::Coordinator* responseTarget = nullptr;
    int32_t battleEvaluation = 1;
    int32_t unitStateResets = 0;
    int32_t resultHolderResets = 0;
    std::vector<vela::mt::Coordinator*> savedUnits;
};

AiFacadeState& AiFacade();
// Back to the defaults above.
void ResetAiFacade();

}  // namespace standin
