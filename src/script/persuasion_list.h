// The persuasion list of the event layer: the squads that a squad may persuade, as the unit rules read it.
#pragma once
#include <cstdint>
#include <span>

namespace rask::mt {
class TagDun;
}

// The squads the squad may persuade, into `out` while there is room; the count.
int32_t GetPersuasionList(const rask::mt::TagDun* tag, std::span<rask::mt::TagDun*> out);
