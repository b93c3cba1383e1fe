// A unit's crew and robot cleared of ailments.
#pragma once

namespace vela::mt {
class Coordinator;
}

// Every crew member's ailments cleared and its three lock timers reset, the robot's ailments cleared, linked units
// refreshed.
void ClearUnitAilmentsAndStatus(vela::mt::Coordinator* unit);
