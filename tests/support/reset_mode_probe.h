// The set-up mode (1 to 3) that the event manager's last stage reset ran with, read from what the reset left in the
// event view state: mode 3 carries the stage over, mode 2 keeps the second stage flag word, mode 1 clears it.
// ArmResetModeProbe marks the word first (and clears the stage flags word); 0 when no reset ran since.
#pragma once
#include "map/providers/event_stage_record.h"
#include "script/event_view_record.h"
#include "rules/providers/operation_display.h"

namespace testsupport {

inline void ArmResetModeProbe() {
    GetEventViewRecord().saved.secondStageFlags = 1;
    GetEventStageRecord().stageFlags = 0x1;
}

inline int ObservedResetMode() {
    const uint32_t flags = GetEventStageRecord().stageFlags;
    if (flags == 0x1) return 0;
    if ((flags & kStageFlagGameOverReplay) != 0) return 3;
    return GetEventViewRecord().saved.secondStageFlags == 1 ? 2 : 1;
}

}  // namespace testsupport
