// Stand-in: no unit rules, so no command is available and none changes a unit; tests set the record the query
// answers and the map icon set, and see which command was applied.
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

int32_t GetMapIconSpecialCommandKind(int32_t slot) {
    return slot >= 0 && slot < 4 ? standin::CommandAvailability().specialCommandKinds[slot] : 0;
}
int32_t GetMapIconSpecialCommandState() { return standin::CommandAvailability().specialCommandState; }
void ApplySpecialCommand(rask::mt::TagDun*, int32_t command) {
    standin::CommandAvailability().appliedSpecialCommand = command;
}
void ApplySystemCommand(rask::mt::TagDun*) { ++standin::CommandAvailability().systemCommands; }
