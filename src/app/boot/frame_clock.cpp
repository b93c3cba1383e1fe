#include "app/boot/frame_clock.h"

#include "platform/os/clock.h"

namespace {

struct ClockState {
    TimeSource source = SystemTimeSource();
    uint32_t lastMillis = 0;
    uint32_t wraps = 0;
    double millisBase = 0;
    double reciprocal = 0;
    double counterBase = 0;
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
    c.wraps = 0;
    c.millisBase = ms;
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
    const uint32_t ms = c.source.millis();
    if (ms < c.lastMillis) ++c.wraps;
    c.lastMillis = ms;
    const double millisTime = (static_cast<double>(c.wraps) * 4294967296.0 + ms - c.millisBase) * 0.001;

    double result;
    if (c.counterFlag) {
        const double counterTime =
            static_cast<double>(c.source.counter()) * c.reciprocal - c.counterBase - c.correction;
        const double step = counterTime - c.lastCounterTime;
        c.lastCounterTime = counterTime;
        if (c.periodFlag) {
            if (step <= 0) {
                result = millisTime;
            } else {
                const double diff = counterTime - millisTime;
                if (diff > 0.002 || diff < -0.002) {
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
    if (result > c.lastReturned) c.lastReturned = result;
    return c.lastReturned;
}

int32_t SetFrameRate(int kind) {
    gFrameTime = kind == 1 ? kFrameTime60 : kFrameTime30;
    return gFrameTime;
}

int32_t GetFrameTime() { return gFrameTime; }

uint32_t PacingSleepMillis(int64_t elapsedMicros, int32_t frameTimeMicros) {
    if (elapsedMicros < kMinimumPacingMicros || elapsedMicros >= frameTimeMicros) return 0;
    return static_cast<uint32_t>((frameTimeMicros - elapsedMicros) / 1000);
}

void TakePacingStamp() { gPacingStamp = gClock.source.counter(); }

void PaceFrame() {
    const int64_t frequency = gClock.source.frequency > 0 ? gClock.source.frequency : 1;
    const int64_t now = gClock.source.counter();
    const int64_t elapsed = (now - gPacingStamp) * 1000000 / frequency;
    const uint32_t sleepMs = PacingSleepMillis(elapsed, gFrameTime);
    if (sleepMs > 0) (gClock.source.sleep != nullptr ? gClock.source.sleep : plat::os::SleepMs)(sleepMs);
    gPacingStamp = gClock.source.counter();
}

void SetFastLoopFlag() { gFastLoop = 1; }
void ClearFastLoopFlag() { gFastLoop = 0; }
int IsFastLoopActive() { return gFastLoop; }
