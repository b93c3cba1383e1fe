// The stage's local flags: 960 bits (0 to 959) in the event view record, cleared with the stage. Fixed uses: 384 the
// stage's game-over flag, 448 + n the ready flag and 704 + n the started flag of event n (0 to 255), and flags 0 to
// 15, read together as the stage's 16-bit side mask.
#pragma once
#include <cstdint>

inline constexpr int32_t kStageGameOverFlag = 384;
inline constexpr int32_t kEventReadyFlagBase = 448;
inline constexpr int32_t kEventStartedFlagBase = 704;

// 1 when the flag is set, else 0; 0 for a number outside 0..959.
int32_t GetLocalFlag(int32_t number);
// Sets (on) or clears the flag; nothing for a number outside 0..959.
void SetLocalFlag(int32_t number, bool on);
// The stage reset: every local flag and local work value of the record 0.
void ClearLocalBlock();
// Flags 0 to 15 as a mask: bit k is local flag k.
uint16_t GetStageSideMask();
