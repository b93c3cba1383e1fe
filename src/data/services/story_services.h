// Small services the story layer calls: pilot name texts and game-flag forwards.
#pragma once
#include <cstdint>

// The nickname, surname and given name texts of the pilot's name record; null when the pilot has no record or the
// text is missing.
const char* GetPilotNameTextA(int32_t pilotId);
const char* GetPilotNameTextB(int32_t pilotId);
const char* GetPilotNameTextC(int32_t pilotId);

// Game flag n as a bool, as read, and set.
bool GameFlagIsSet(int32_t n);
int32_t GameFlagGetForward(int32_t n);
void SetGameFlagForward(int32_t n);
