// The save slot screens' time conversions as the rule layer hands them out: a slot's file time into local time and
// into calendar fields. Each answers true when the platform could convert the time, false (output untouched)
// otherwise.
#pragma once
#include "platform/os/file_time.h"

bool FileTimeToSystemTimeOk(const plat::os::FileTime& time, plat::os::CalendarTime& out);
bool FileTimeToLocalFileTimeOk(const plat::os::FileTime& time, plat::os::FileTime& out);
