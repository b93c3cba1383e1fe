// Stand-in: no event scripts; the tested command is kept for tests, no motion is available.
#include "script/command_events.h"
#include "script/command_events_standin.h"

standin::CommandEventControl& standin::CommandEvents() {
    static CommandEventControl control;
    return control;
}

void standin::ResetCommandEvents() { CommandEvents() = CommandEventControl{}; }

void ArmSpecialCommandEvents(int command) { standin::CommandEvents().armedCommand = command; }
bool IsAnyMotionAvailable() { return standin::CommandEvents().motionAvailable; }
