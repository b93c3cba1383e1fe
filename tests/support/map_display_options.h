// The event view's three map display options back to 0, as at the program's start, for cases that leave them set.
#pragma once
#include "script/event_view_services.h"

namespace testsupport {

inline void ClearMapDisplayOptions() {
    for (const MapDisplayOption option : {MapDisplayOption::A0, MapDisplayOption::A1, MapDisplayOption::B0}) {
        SetMapDisplayOption(option, 0);
    }
}

}  // namespace testsupport
