#include "app/boot/frame_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A scripted time source: the millisecond timer and the counter (1 MHz) are set by the test.
uint32_t gMillis = 0;
int64_t gCounter = 0;
std::vector<uint32_t> gSleeps;
uint32_t FakeMillis() { return gMillis; }
int64_t FakeCounter() { return gCounter; }
void FakeSleep(uint32_t ms) {
    gSleeps.push_back(ms);
    gCounter += int64_t{ms} * 1000;  // the sleep takes its time on the 1 MHz counter
}

class FrameClockTest : public testing::Test {
protected:
    void Start(uint32_t millis, int64_t counter, bool period = true, int64_t frequency = 1000000) {
        gMillis = millis;
        gCounter = counter;
        gSleeps.clear();
        SetTimeSource({FakeMillis, FakeCounter, frequency, period, FakeSleep});
        ASSERT_TRUE(InitTimer());
    }
    void TearDown() override {
        SetTimeSource(SystemTimeSource());
        InitTimer();
        SetFrameRate(1);
    }
};

TEST_F(FrameClockTest, FollowsTheCounterAndResynchronisesOnDrift) {
    Start(1000, 5'000'000);
    gMillis = 1010;
    gCounter += 10'500;  // counter 10.5 ms, timer 10 ms: within 2 ms, the counter wins
    EXPECT_NEAR(GetTimeSeconds(), 0.0105, 1e-9);
    gMillis = 1020;
    gCounter += 20'000;  // counter 30.5 ms, timer 20 ms: drift, so the timer wins and 10.5 ms become the correction
    EXPECT_NEAR(GetTimeSeconds(), 0.020, 1e-9);
    gMillis = 1030;
    gCounter += 10'000;  // corrected counter 30 ms, below its last reading 30.5 ms: the timer answers
    EXPECT_NEAR(GetTimeSeconds(), 0.030, 1e-9);
    gMillis = 1040;
    gCounter += 10'000;  // corrected counter 40 ms agrees with the timer
    EXPECT_NEAR(GetTimeSeconds(), 0.040, 1e-9);
    gMillis = 1041;
    gCounter += 1'300;  // 41.3 ms by the counter, 0.3 ms off the timer: the counter's finer value
    EXPECT_NEAR(GetTimeSeconds(), 0.0413, 1e-9);
}

TEST_F(FrameClockTest, StalledCounterUsesTheTimerAndABackwardReadIsNoTimePassed) {
    Start(500, 0);
    gMillis = 520;
    EXPECT_DOUBLE_EQ(GetTimeSeconds(), 0.020);  // counter did not advance
    gMillis = 510;                              // the timer went back: not a wrap of 49.7 days
    EXPECT_DOUBLE_EQ(GetTimeSeconds(), 0.020);
    gMillis = 530;  // forward again: time runs on from the last forward read
    EXPECT_DOUBLE_EQ(GetTimeSeconds(), 0.030);
}

TEST_F(FrameClockTest, TimerWrapPastTwoToThe32) {
    Start(0xFFFFFFF0u, 0, /*period=*/true, /*frequency=*/0);  // no counter: timer only
    gMillis = 0x10;                                             // 32 ms later, after the wrap
    EXPECT_NEAR(GetTimeSeconds(), 0.032, 1e-9);
}

TEST_F(FrameClockTest, FrameRatesAndPacing) {
    EXPECT_EQ(SetFrameRate(1), 16666);
    EXPECT_EQ(SetFrameRate(0), 33333);
    EXPECT_EQ(SetFrameRate(2), 33333);
    struct Case {
        int64_t elapsed;
        int32_t frame;
        uint32_t sleep;
    };
    const Case cases[] = {
        {200, 16666, 0},     // too short to bother
        {300, 16666, 16},    // 16366 us left: 16 whole ms
        {16000, 16666, 0},   // 666 us left: rounds down to 0
        {15000, 16666, 1},
        {40000, 16666, 0},   // already late
        {16666, 16666, 0},
        {1000, 33333, 32},
    };
    for (const Case& c : cases) EXPECT_EQ(PacingSleepMillis(c.elapsed, c.frame), c.sleep) << c.elapsed;
}

TEST_F(FrameClockTest, PacingSleepsTheRestOfTheFrameAndStampsAfterTheSleep) {
    Start(0, 1'000'000);
    TakePacingStamp();
    gCounter += 4'000;  // a 4 ms pass at 60 frames a second
    PaceFrame();
    gCounter += 10'000;  // the next pass is measured from after the sleep: 10 ms
    PaceFrame();
    gCounter += 100;  // too short to sleep
    PaceFrame();
    gCounter += 20'000;  // late
    PaceFrame();
    SetFrameRate(2);
    gCounter += 3'000;  // 30 frames a second
    PaceFrame();
    EXPECT_EQ(gSleeps, (std::vector<uint32_t>{12, 6, 30}));
}

TEST_F(FrameClockTest, FastLoopFlag) {
    EXPECT_EQ(IsFastLoopActive(), 0);
    SetFastLoopFlag();
    EXPECT_EQ(IsFastLoopActive(), 1);
    ClearFastLoopFlag();
    EXPECT_EQ(IsFastLoopActive(), 0);
}

}  // namespace
