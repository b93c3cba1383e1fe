// Stand-in: the current side's record, the game state's system-command-used flag and the special and system
// commands' effects on a unit are not built yet; no space map, and tests see which command was applied.
#include "rules/command_availability_standin.h"

standin::CommandAvailabilityControl& standin::CommandAvailability() {
    static CommandAvailabilityControl control;
    return control;
}

void standin::ResetCommandAvailability() { CommandAvailability() = CommandAvailabilityControl{}; }

bool IsCurrentSideFlag10Set() { return standin::CommandAvailability().sideFlag10; }

bool IsSystemCommandUsed() { return standin::CommandAvailability().systemCommands > 0; }

void ApplySpecialCommand(rask::mt::TagDun*, int32_t command) {
    standin::CommandAvailability().appliedSpecialCommand = command;
}
void ApplySystemCommand(rask::mt::TagDun*) { ++standin::CommandAvailability().systemCommands; }
