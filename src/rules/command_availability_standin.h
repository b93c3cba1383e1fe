// Test control of the command-availability stand-in.
#pragma once
#include "rules/command_availability.h"

namespace standin {

struct CommandAvailabilityControl {
    int32_t record[kAvailabilityWords] = {};  // what every query answers
    int32_t lastMenuRow = -1;                 // the row of the last query (-1: none)
    int32_t queries = 0;
    bool sideFlag10 = false;
    int32_t appliedSpecialCommand = -1;
    int32_t systemCommands = 0;
};
CommandAvailabilityControl& CommandAvailability();
void ResetCommandAvailability();

}  // namespace standin
