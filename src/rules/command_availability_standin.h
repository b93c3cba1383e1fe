// Test control of the special- and system-command stand-in.
#pragma once
#include "rules/command_availability.h"

namespace standin {

struct CommandAvailabilityControl {
    bool sideFlag10 = false;
    int32_t appliedSpecialCommand = -1;
    int32_t systemCommands = 0;  // ApplySystemCommand calls; any sets the system-command-used flag
};
CommandAvailabilityControl& CommandAvailability();
void ResetCommandAvailability();

}  // namespace standin
