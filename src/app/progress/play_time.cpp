/*
 * Measures play time as a stored total plus the ticks since g_playTimeStamp while the clock runs.
 * Pausing moves the open span into g_playTimePending and remembers that the clock was running, so
 * resuming restarts only a clock that the pause stopped. AccumulatePlayTime folds the pending and
 * open spans into GameProgress, and does nothing while the clock stands.
 */
#include "app/progress/play_time.h"

#include "app/progress/game_progress.h"
#include "platform/os/clock.h"

namespace {

int64_t g_playTimePending = 0;
int64_t g_playTimeStamp = 0;
bool g_playTimeRunning = false;
bool g_playTimeResume = false;
int64_t (*g_playTimeCounter)() = &plat::os::QueryTicks;

int64_t StoredPlayTime() { return GetGameProgress().playTimeTicks; }
void StorePlayTime(int64_t ticks) { GetGameProgress().playTimeTicks = ticks; }

}  // namespace

int64_t ReadPerformanceCounter() { return g_playTimeCounter(); }
int64_t GetPerformanceFrequency() { return plat::os::kTicksPerSecond; }

void SetPlayTimeCounter(int64_t (*counter)()) {
    g_playTimeCounter = counter != nullptr ? counter : &plat::os::QueryTicks;
}

void ResetPlayTimeClock() {
    g_playTimePending = 0;
    g_playTimeRunning = false;
    g_playTimeResume = false;
}

void StartPlayTimeClock() {
    g_playTimeStamp = ReadPerformanceCounter();
    g_playTimeRunning = true;
}

void RestartPlayTime() {
    StorePlayTime(0);
    g_playTimePending = 0;
    StartPlayTimeClock();
}

void AccumulatePlayTime() {
    if (!g_playTimeRunning) return;
    const int64_t now = ReadPerformanceCounter();
    StorePlayTime(StoredPlayTime() + g_playTimePending + (now - g_playTimeStamp));
    g_playTimePending = 0;
    // Using the same reading for the total and the new stamp means no tick is lost or counted
    // twice.
    g_playTimeStamp = now;
}

void PausePlayTimeClock() {
    if (g_playTimeRunning) {
        // Only the pending part grows here: stamp 100 and counter 130 add 30 ticks, stored by the
        // next accumulation after a resume.
        g_playTimePending += ReadPerformanceCounter() - g_playTimeStamp;
        g_playTimeRunning = false;
        g_playTimeResume = true;
    } else {
        g_playTimeResume = false;
    }
}

void ResumePlayTimeClock() {
    if (g_playTimeResume) StartPlayTimeClock();
}

bool IsPlayTimeClockRunning() { return g_playTimeRunning; }

bool GetPlayTime(int32_t& hours, int32_t& minutes, int32_t& seconds) {
    int64_t total = StoredPlayTime();
    if (g_playTimeRunning) {
        total += g_playTimePending + (ReadPerformanceCounter() - g_playTimeStamp);
    } else if (total == 0) {
        hours = minutes = seconds = 0;
        return false;
    }
    SplitPlayTime(total, hours, minutes, seconds);
    return true;
}

void StampPlayTime(int64_t& record) { record = ReadPerformanceCounter(); }
