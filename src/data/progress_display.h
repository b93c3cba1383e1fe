// Game-progress values as the windows display them.
#pragma once
#include <cstdint>

int32_t GetMoneyCapped();         // at most 99,999,999
int32_t GetMoneyEarnedCapped();   // the money total (raised by every addition), at most 99,999,999
int32_t GetProgressCounter4();    // the fourth counter (after money, maximum held and money total), uncapped
int32_t GetDnPointCountCapped();  // at most 99
int32_t GetDnPointStatus();       // the stage's DN point status; 2 reads as 0
int32_t GetTurnNumberCapped();    // at most 999
int32_t GetTacP();
// The combo count, as a signed byte.
int8_t GetGameStateFlagByte();
// The scenario's progress byte (100 or more: the stage is won); 0, as no record keeps one.
int32_t GetScenarioProgressByte();
// The cursor-memory option: list screens restore their stored cursor positions.
bool IsCursorMemoryEnabled();
void SetCursorMemoryOption(int32_t value);
// The map sequence's battle-scene byte (1 when the battle animation is chosen).
int32_t GetGameStateFlagByteB();
void SetGameStateFlagByteB(int32_t value);
// The progress block byte: 0 unless restored from save data.
int32_t GetProgressBlockByte();
