// Stand-in: the menu's availability record is not filled from the unit rules yet, and no command changes a unit;
// tests set the record the query answers and see which command was applied.
#include "rules/command_availability_standin.h"

#include <algorithm>
#include <iterator>

standin::CommandAvailabilityControl& standin::CommandAvailability() {
    static CommandAvailabilityControl control;
    return control;
}

void standin::ResetCommandAvailability() { CommandAvailability() = CommandAvailabilityControl{}; }

void QueryCommandAvailability(rask::mt::TagDun*, int32_t menuRow, int32_t* record, void*) {
    standin::CommandAvailabilityControl& control = standin::CommandAvailability();
    control.lastMenuRow = menuRow;
    ++control.queries;
    if (record != nullptr) std::copy(std::begin(control.record), std::end(control.record), record);
}

bool IsCurrentSideFlag10Set() { return standin::CommandAvailability().sideFlag10; }

void ApplySpecialCommand(rask::mt::TagDun*, int32_t command) {
    standin::CommandAvailability().appliedSpecialCommand = command;
}
void ApplySystemCommand(rask::mt::TagDun*) { ++standin::CommandAvailability().systemCommands; }
