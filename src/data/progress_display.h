// Game-progress values as the windows display them.
#pragma once
#include <cstdint>

int32_t GetMoneyCapped();         // at most 99,999,999
int32_t GetDnPointCountCapped();  // at most 99
int32_t GetDnPointStatus();       // the stage's DN point status; 2 reads as 0
int32_t GetTurnNumberCapped();    // at most 999
int32_t GetTacP();
// The combo count, as a signed byte.
int8_t GetGameStateFlagByte();
// The scenario's progress byte (100 or more: the stage is won).
int32_t GetScenarioProgressByte();
// The cursor-memory option: list screens restore their stored cursor positions.
bool IsCursorMemoryEnabled();
// The money earned (the progress record's running money total), at most 99,999,999.
int32_t GetMoneyEarnedCapped();
