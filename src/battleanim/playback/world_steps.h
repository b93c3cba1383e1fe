// The world's step functions: the world's step program runs one of them per frame, by its number.
#pragma once
#include <array>
#include <cstdint>

namespace Telmar {
class ObjWorld;
}

inline constexpr int kWorldSteps = 45;
// A step receives the world and the argument block of its entry (null when it was pushed without one).
using WorldStep = void (*)(Telmar::ObjWorld& world, uint8_t* argument);

// The 45 step functions by number; 4 and 7 have none.
const std::array<WorldStep, kWorldSteps>& GetWorldStepTable();
