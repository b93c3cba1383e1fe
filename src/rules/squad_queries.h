// Squad queries of the unit rules that the pilot and robot values read.
#pragma once

namespace rask::mt {
class TagDun;
}

// Side 0 and not AI-controlled (bit 0 of the map state's AI bits); false for null.
bool IsActivePlayerTag(const rask::mt::TagDun* tag);
