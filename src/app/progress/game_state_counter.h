// A counter of the game state that the tactical situation shows.
#pragma once
#include <cstdint>

int32_t GetGameStateCounter();
