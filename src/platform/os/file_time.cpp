/*
 * Converts between the system clock, 100 ns file times and calendar fields. Both conversions first
 * refuse ticks above INT64_MAX, then go through UnixSeconds to the C library. They write to the
 * output only after the last check has passed.
 */
#include "platform/os/file_time.h"

#include "platform/os/clock.h"

#include <ctime>
#include <limits>

namespace plat::os {

namespace {

constexpr uint64_t kMaxFileTicks = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());

// The Unix time of a file time in range (whole seconds, rounded down).
time_t UnixSeconds(FileTime time) {
    // Dividing before subtracting the epoch keeps the rounding downward for times before 1970 too:
    // 5,000,000 ticks short of 1970 gives -1, not 0.
    return static_cast<time_t>(static_cast<int64_t>(time.ticks / kTicksPerSecond) - kFileTimeUnixEpochSeconds);
}

}  // namespace

FileTime CurrentFileTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const int64_t seconds = static_cast<int64_t>(now.tv_sec) + kFileTimeUnixEpochSeconds;
    return FileTime{static_cast<uint64_t>(seconds) * static_cast<uint64_t>(kTicksPerSecond) +
                    static_cast<uint64_t>(now.tv_nsec) / 100u};
}

bool ToCalendarTime(FileTime time, CalendarTime& out) {
    if (time.ticks > kMaxFileTicks) return false;
    const time_t seconds = UnixSeconds(time);
    std::tm fields{};
    if (gmtime_r(&seconds, &fields) == nullptr) return false;
    out.year = static_cast<uint16_t>(fields.tm_year + 1900);
    out.month = static_cast<uint16_t>(fields.tm_mon + 1);
    out.dayOfWeek = static_cast<uint16_t>(fields.tm_wday);
    out.day = static_cast<uint16_t>(fields.tm_mday);
    out.hour = static_cast<uint16_t>(fields.tm_hour);
    out.minute = static_cast<uint16_t>(fields.tm_min);
    out.second = static_cast<uint16_t>(fields.tm_sec);
    // The part below one second, in units of 10,000 ticks: a remainder of 1,234,567 ticks gives
    // 123 ms.
    out.milliseconds = static_cast<uint16_t>(time.ticks % kTicksPerSecond / (kTicksPerSecond / 1000));
    return true;
}

bool ToLocalFileTime(FileTime utc, FileTime& out) {
    if (utc.ticks > kMaxFileTicks) return false;
    const time_t seconds = UnixSeconds(utc);
    std::tm fields{};
    if (localtime_r(&seconds, &fields) == nullptr) return false;
    const int64_t shift = static_cast<int64_t>(fields.tm_gmtoff) * kTicksPerSecond;
    const auto ticks = static_cast<int64_t>(utc.ticks);
    // The range is tested before the addition, because signed overflow is undefined. At UTC-5 the
    // shift is -180,000,000,000 ticks, so a smaller time than 180,000,000,000 is refused.
    if (shift < 0 ? ticks < -shift : ticks > std::numeric_limits<int64_t>::max() - shift) return false;
    out.ticks = static_cast<uint64_t>(ticks + shift);
    return true;
}

}  // namespace plat::os
