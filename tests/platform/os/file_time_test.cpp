#include "platform/os/file_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace {

using namespace plat::os;

constexpr uint64_t kTicksPerSecondU = 10'000'000;
constexpr uint64_t kMaxTicks = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());

// The file time of a Unix time plus a number of 100 ns ticks.
constexpr FileTime FromUnix(int64_t seconds, uint64_t extraTicks = 0) {
    return {static_cast<uint64_t>(seconds + kFileTimeUnixEpochSeconds) * kTicksPerSecondU + extraTicks};
}

// Sets the process's time zone for one test and puts the old one back.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> old_;
};

TEST(FileTime, CalendarFieldsFromTheEpochToTheLastTime) {
    struct Case {
        FileTime time;
        CalendarTime expected;  // year, month, day of week, day, hour, minute, second, milliseconds
    };
    const Case cases[] = {
        {{0}, {1601, 1, 1, 1, 0, 0, 0, 0}},
        {FromUnix(0), {1970, 1, 4, 1, 0, 0, 0, 0}},
        {FromUnix(1709210096, 7'899'999), {2024, 2, 4, 29, 12, 34, 56, 789}},  // a leap day; ms rounded down
        {{kMaxTicks}, {30828, 9, 4, 14, 2, 48, 5, 477}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.ticks);
        CalendarTime out{};
        ASSERT_TRUE(ToCalendarTime(c.time, out));
        EXPECT_EQ(out.year, c.expected.year);
        EXPECT_EQ(out.month, c.expected.month);
        EXPECT_EQ(out.dayOfWeek, c.expected.dayOfWeek);
        EXPECT_EQ(out.day, c.expected.day);
        EXPECT_EQ(out.hour, c.expected.hour);
        EXPECT_EQ(out.minute, c.expected.minute);
        EXPECT_EQ(out.second, c.expected.second);
        EXPECT_EQ(out.milliseconds, c.expected.milliseconds);
    }
    CalendarTime untouched{};
    untouched.year = 7;
    EXPECT_FALSE(ToCalendarTime({kMaxTicks + 1}, untouched));
    EXPECT_EQ(untouched.year, 7);
}

TEST(FileTime, LocalTimeTakesTheZonesOffsetAtThatInstant) {
    const TimeZone zone("XST-1XDT,M3.5.0,M10.5.0/3");  // UTC+1, daylight saving UTC+2 from March to October
    struct Case {
        FileTime utc;
        int64_t hours;
    };
    for (const Case& c : {Case{FromUnix(1709210096, 123), 1}, Case{FromUnix(1719835200), 2}}) {
        SCOPED_TRACE(c.utc.ticks);
        FileTime local{};
        ASSERT_TRUE(ToLocalFileTime(c.utc, local));
        EXPECT_EQ(static_cast<int64_t>(local.ticks - c.utc.ticks), c.hours * 3600 * 10'000'000);
    }
    // Read back through the calendar: 12:00 UTC on 1 July is 14:00 local.
    FileTime local{};
    ASSERT_TRUE(ToLocalFileTime(FromUnix(1719835200), local));
    CalendarTime fields{};
    ASSERT_TRUE(ToCalendarTime(local, fields));
    EXPECT_EQ(fields.hour, 14);
    EXPECT_EQ(fields.day, 1);
}

TEST(FileTime, LocalTimeOutsideTheRangeIsRefused) {
    FileTime out{42};
    {
        const TimeZone west("XST+5");  // UTC-5: the epoch itself has no local time
        EXPECT_FALSE(ToLocalFileTime({0}, out));
        EXPECT_TRUE(ToLocalFileTime({5ull * 3600 * kTicksPerSecondU}, out));
        EXPECT_EQ(out.ticks, 0u);
    }
    out.ticks = 42;
    const TimeZone east("XST-2");
    EXPECT_FALSE(ToLocalFileTime({kMaxTicks}, out));
    EXPECT_FALSE(ToLocalFileTime({kMaxTicks + 1}, out));
    EXPECT_EQ(out.ticks, 42u);
}

}  // namespace
