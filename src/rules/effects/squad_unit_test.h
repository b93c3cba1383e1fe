// The effect engine's test of a unit against a squad, as the status screen's squad-unit mark asks it.
#pragma once

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

bool SquadUnitTest(const vela::mt::Coordinator* unit, const rask::mt::TagDun* tag);
