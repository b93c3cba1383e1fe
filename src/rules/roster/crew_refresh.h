// The crew of a unit back to a clean state after it leaves play.
#pragma once

namespace vela::mt {
class Coordinator;
}

// Clears the crew's and the robot's ailments and lock timers and the crew's spirit flags, then recomputes the
// robot.
void RefreshCrew(vela::mt::Coordinator* unit);
