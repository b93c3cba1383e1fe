// The HP and EN a squad's unit regains at the start of a phase of its side (terrain, carriers and effects).
#pragma once

namespace rask::mt {
class TagDun;
}

void StartPhaseRecovery(rask::mt::TagDun* tag);
