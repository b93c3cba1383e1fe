// File times (the last-write times the save slots keep and compare) and their conversion to calendar fields and to
// local time, over the C library's time conversions.
#pragma once
#include <cstdint>

namespace plat::os {

// Ticks of 100 ns (kTicksPerSecond a second) since 1 January 1601, 00:00:00 UTC, or the same count in local time
// after ToLocalFileTime. Only values up to INT64_MAX are times.
struct FileTime {
    uint64_t ticks;
};

// Seconds from the file-time epoch to 1 January 1970 UTC.
inline constexpr int64_t kFileTimeUnixEpochSeconds = 11'644'473'600;

// A file time broken into calendar fields: month 1..12, day of the week 0 (Sunday) to 6, day 1..31.
struct CalendarTime {
    uint16_t year;
    uint16_t month;
    uint16_t dayOfWeek;
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint16_t milliseconds;
};

// The system clock's current UTC time.
FileTime CurrentFileTime();
// The calendar fields of the time as it stands (no zone applied). False, `out` untouched, above INT64_MAX.
bool ToCalendarTime(FileTime time, CalendarTime& out);
// The UTC time moved into the local time zone by the zone's offset at that instant (daylight saving included).
// False, `out` untouched, when the time or the result leaves the range or the C library cannot place it.
bool ToLocalFileTime(FileTime utc, FileTime& out);

}  // namespace plat::os
