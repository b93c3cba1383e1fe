// The play-time clock. The total is kept in GameProgress (offset 344) in ticks of the fixed 10 MHz counter, so a
// saved play time means the same on every machine. The in-map system window pauses and resumes the clock; the save
// layer accumulates it before it builds a stage image.
#pragma once
#include <cstdint>

#include "app/progress/game_progress.h"  // SplitPlayTime

void ResetPlayTimeClock();
void StartPlayTimeClock();
// Total 0, running from now.
void RestartPlayTime();
void AccumulatePlayTime();
void PausePlayTimeClock();
void ResumePlayTimeClock();
bool IsPlayTimeClockRunning();
// False with zeros when the clock stands and nothing is stored.
bool GetPlayTime(int32_t& hours, int32_t& minutes, int32_t& seconds);
// Stores the current counter value (the cross-save interval).
void StampPlayTime(int64_t& record);

int64_t ReadPerformanceCounter();
int64_t GetPerformanceFrequency();
// Where the clock reads its counter (tests); null restores the platform's tick counter.
void SetPlayTimeCounter(int64_t (*counter)());
