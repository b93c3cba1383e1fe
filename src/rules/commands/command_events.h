// What the event scripts take from the map's commands: the unit acting now, the event checks a special command
// arms, and whether a special unit motion may run.
#pragma once

namespace vela::mt {
class Coordinator;
}

void SetScriptActingUnit(vela::mt::Coordinator* unit);
// Tests special command n's (0..5) event conditions and arms event check 5 when one is met.
void ArmSpecialCommandEvents(int command);
bool IsAnyMotionAvailable();
