// The end-of-action update of a squad, as the map task manager calls it when a target's turn ends.
#pragma once

namespace rask::mt {
class TagDun;
}

// The end-of-action update of a squad's action bits.
void UpdateTagActionBits(rask::mt::TagDun* tag);
