// The status screen as the top menu's phases reach it: opened from a list (phase 37) or from a scene (phase 38),
// stepped until it hands the unit back, and its requests for the scene of its page (parts equipment, skill
// program, upgrade), which phase 37 and the pilot transfer's status screen grant or refuse.
#pragma once
#include <cstdint>

class CoordinatorListMng;
namespace vela::mt {
class Coordinator;
}

// Push `from`, change to `to` and open the status screen on the unit in the mode with the flags (phase 38 also
// dims the background); a refused change takes the entry off again and plays the refusal. True when opened.
bool OpenStatusPhase(int32_t from, int32_t to, bool skipLeave, vela::mt::Coordinator* unit, int32_t mode,
                     uint32_t flags);
// The frames of phases 37 and 38.
int32_t StatusFromListFrame();
int32_t StatusFromSceneFrame();
// The scene reached from the status screen hands its unit back to it.
void ReturnUnitToStatusScreen(vela::mt::Coordinator* unit);
