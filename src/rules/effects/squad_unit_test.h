// The effect engine's test of a unit against a squad, as the status screen's squad-unit mark asks it.
#pragma once

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

// The squad is deployed and an aura of the units around it gives the unit an effect that carries the mark flag
// (HasFlaggedEffectOnMap).
bool SquadUnitTest(vela::mt::Coordinator* unit, rask::mt::TagDun* tag);
