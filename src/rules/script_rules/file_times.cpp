/*
 * Forwards both conversions to the platform layer and hands back its success answer and output
 * unchanged.
 */
#include "rules/script_rules/file_times.h"

bool FileTimeToSystemTimeOk(const plat::os::FileTime& time, plat::os::CalendarTime& out) {
    return plat::os::ToCalendarTime(time, out);
}

bool FileTimeToLocalFileTimeOk(const plat::os::FileTime& time, plat::os::FileTime& out) {
    return plat::os::ToLocalFileTime(time, out);
}
