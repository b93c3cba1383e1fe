/*
 * Keeps a clock that never runs backwards and sleeps away the unused part of each frame. InitTimer
 * sets the zero point that GetTimeSeconds measures from, and must run again after SetTimeSource,
 * which swaps the source but keeps the old base and scale. Pacing uses the same source's counter
 * directly, with its own stamp.
 */
#include "app/boot/frame_clock.h"

#include "platform/os/clock.h"

#include <cstdlib>
#include <cstring>

namespace {

struct ClockState {
    TimeSource source = SystemTimeSource();
    uint32_t lastMillis = 0;
    uint64_t millisPassed = 0;  // since InitTimer, forward steps only
    double reciprocal = 0;
    double counterBase = 0;
    // Seconds by which the counter has been found ahead of the millisecond timer, summed over all
    // resynchronisations; negative when it lags.
    double correction = 0;
    double lastCounterTime = 0;
    double lastReturned = 0;
    bool periodFlag = false;
    bool counterFlag = false;
};

ClockState gClock;
int32_t gFrameTime = kFrameTime60;
int64_t gPacingStamp = 0;
int32_t gFastLoop = 0;
bool gPacingSleeps = true;

int64_t SystemCounter() { return plat::os::QueryTicks(); }

}  // namespace

TimeSource SystemTimeSource() {
    // The counter runs at the platform's fixed tick rate; the millisecond timer needs no period change here.
    return TimeSource{plat::os::TickMillis, SystemCounter, plat::os::kTicksPerSecond, true, plat::os::SleepMs};
}

void SetTimeSource(const TimeSource& source) { gClock.source = source; }

bool InitTimer() {
    ClockState& c = gClock;
    c.periodFlag = c.source.periodAvailable;
    const uint32_t ms = c.source.millis();
    c.lastMillis = ms;
    c.millisPassed = 0;
    // A frequency of 0 turns the counter off, which also avoids the division; GetTimeSeconds then
    // runs on milliseconds alone.
    c.counterFlag = c.source.frequency > 0;
    c.reciprocal = c.counterFlag ? 1.0 / static_cast<double>(c.source.frequency) : 0.0;
    c.counterBase = c.counterFlag ? static_cast<double>(c.source.counter()) * c.reciprocal : 0.0;
    c.correction = 0;
    c.lastCounterTime = 0;
    c.lastReturned = 0;
    return c.periodFlag || c.counterFlag;
}

double GetTimeSeconds() {
    ClockState& c = gClock;
    // The timer wraps at 2^32: a step of less than half its range forward (across the wrap or not) is time passed;
    // a read below the last one is not a wrap but a timer that went back, and no time passes.
    const uint32_t ms = c.source.millis();
    // Unsigned subtraction carries across the wrap: from 0xFFFFFFF0 to 0x10 is 32 ms. A read of
    // 990 after 1000 gives a huge step, and lastMillis stays at 1000 so that no time is counted
    // twice.
    const uint32_t step = ms - c.lastMillis;
    if (step < 0x80000000u) {
        c.millisPassed += step;
        c.lastMillis = ms;
    }
    const double millisTime = static_cast<double>(c.millisPassed) * 0.001;

    double result;
    if (c.counterFlag) {
        const double counterTime =
            static_cast<double>(c.source.counter()) * c.reciprocal - c.counterBase - c.correction;
        const double step = counterTime - c.lastCounterTime;
        // This is the value before any correction made below, so after a positive correction the
        // next step can be negative and that read falls back to the millisecond time.
        c.lastCounterTime = counterTime;
        if (c.periodFlag) {
            if (step <= 0) {
                result = millisTime;
            } else {
                const double diff = counterTime - millisTime;
                if (diff > 0.002 || diff < -0.002) {
                    // With the counter at 1.010 s and the timer at 1.005 s, 0.005 joins the
                    // correction and later counter times come out that much lower.
                    c.correction += diff;
                    result = millisTime;
                } else {
                    result = counterTime;
                }
            }
        } else {
            result = counterTime;
        }
    } else {
        result = millisTime;
    }
    // Switching between the two times can step back slightly; the last value is then returned
    // again.
    if (result > c.lastReturned) c.lastReturned = result;
    return c.lastReturned;
}

int32_t SetFrameRate(int kind) {
    gFrameTime = kind == 1 ? kFrameTime60 : kFrameTime30;
    return gFrameTime;
}

int32_t GetFrameTime() { return gFrameTime; }

uint32_t PacingSleepMillis(int64_t elapsedMicros, int32_t frameTimeMicros) {
    // The upper bound also keeps the difference below positive before it becomes unsigned. At 60
    // frames a second, 10000 microseconds elapsed gives 6666 / 1000 = 6 ms; the fraction is not
    // slept.
    if (elapsedMicros < kMinimumPacingMicros || elapsedMicros >= frameTimeMicros) return 0;
    return static_cast<uint32_t>((frameTimeMicros - elapsedMicros) / 1000);
}

void TakePacingStamp() { gPacingStamp = gClock.source.counter(); }

void PaceFrame() {
    // Without a counter frequency, 1 stands in to avoid dividing by zero.
    const int64_t frequency = gClock.source.frequency > 0 ? gClock.source.frequency : 1;
    const int64_t now = gClock.source.counter();
    const int64_t elapsed = (now - gPacingStamp) * 1000000 / frequency;
    const uint32_t sleepMs = PacingSleepMillis(elapsed, gFrameTime);
    if (sleepMs > 0 && gPacingSleeps) {
        (gClock.source.sleep != nullptr ? gClock.source.sleep : plat::os::SleepMs)(sleepMs);
    }
    // Stamped after the sleep, so the next frame is measured from here and a sleep that ran long
    // is not made up for.
    gPacingStamp = gClock.source.counter();
}

void SetPacingSleeps(bool on) { gPacingSleeps = on; }
bool ArePacingSleepsOn() { return gPacingSleeps; }

void InitFramePacingFromEnvironment() {
    const char* value = std::getenv("DUN_FRAME_PACING");
    // Only the exact text "0" turns the sleeps off; an unset variable or any other value leaves
    // them on.
    gPacingSleeps = value == nullptr || std::strcmp(value, "0") != 0;
}

void SetFastLoopFlag() { gFastLoop = 1; }
void ClearFastLoopFlag() { gFastLoop = 0; }
int IsFastLoopActive() { return gFastLoop; }
