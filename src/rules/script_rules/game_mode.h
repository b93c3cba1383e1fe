// The game mode (0, 1 or 2) as event scripts and rewards read it, and the stage-clear bonus of mode 2.
#pragma once
#include <cstdint>

uint8_t GetGameModeByte();
// Kind 0 always; 1 mode 1, 2 mode 0, 3 mode 2; 4, 5, 6 the mode is not 1, 0, 2; other kinds never.
bool IsGameModeKind(int32_t kind);
// Unless the mode is 2: 1 when the current scenario is valid and the scenario counter has reached its byte 1,
// else 0.
void UpdateGameModeFromScenario();
int32_t GetPlaythroughLap();

// The stage-clear bonus by scenario number: the first row whose limit is at least the number, else the last.
struct ClearBonusRow {
    int32_t scenarioLimit;
    int32_t money;
    int32_t chips;
};
inline constexpr ClearBonusRow ClearBonusTable[3] = {
    {17, 30000, 100},
    {40, 50000, 150},
    {52, 100000, 200},
};
// In mode 2 and outside the three scenarios whose bonus a game flag has used up: the current scenario's bonus
// into money and chips, true. False (outputs untouched) otherwise.
bool GetScenarioClearBonus(int32_t& money, int32_t& chips);
