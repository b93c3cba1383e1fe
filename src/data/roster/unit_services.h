// The services of a unit (its robot's and its pilot's derived values), set up anew after its form or crew changed.
#pragma once

namespace vela::mt {

class Coordinator;

// Sets up the robot and pilot services of the unit anew; nothing for null.
void RefreshUnitServices(Coordinator* unit);

}  // namespace vela::mt
